// Contents:
//   authored fields, clip event checks, lifecycle
//   pose buffers
//   binding: the controller's clips to the object's bones
//   parameters
//   layers and queries: weights, override sets, controllers, the state being played
//   state machine: transitions and their conditions, advancing a layer
//   pose: sampling states and layers, blending them onto the bones
//   frame: advancing and dispatching clip events

#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"

namespace engine {

void Animator::Describe(Schema<Animator>& s) {
    // Only the two asset fields carry the check hook, since they alone decide which clips, and so
    // which events, the object can receive. rigRoot moves where bones are looked up, not where
    // events are sent.
    s.Field("controller", &Animator::controller, &Animator::QueueEventCheck)
        .Field("overrideSet", &Animator::overrideSet, &Animator::QueueEventCheck)
        .Field("rigRoot", &Animator::rigRoot)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed);
}

void Animator::QueueEventCheck(Animator& a, ReadContext& ctx) {
    // Both asset fields land here; one check per object sees the final values of both.
    if (a.eventCheckQueued_) return;
    // Cleared again when the deferred check runs, so a later read of the same object can queue a
    // new one.
    a.eventCheckQueued_ = true;
    // The lambda holds a Ref rather than a plain pointer because the animator may be gone by the
    // time the deferred checks run.
    ctx.DeferCheck([ref = Ref<Animator>(&a)](ReadContext& c) {
        if (!ref) return;
        ref->eventCheckQueued_ = false;
        CheckClipEventReceivers(ref->gameObject(), ref->controller.get(), ref->overrideSet.get(), c);
    });
}

// Walks every state of every layer, so one clip used by several states would repeat its errors.
// Each clip and method pair is therefore reported once, naming the first state that uses it.
void CheckClipEventReceivers(const GameObject& obj, const AnimatorController* controller,
                             const AnimatorOverrideSet* overrides, ReadContext& ctx) {
    if (!controller) return;
    std::vector<std::string> reported;
    for (const AnimatorLayer& layer : controller->layers)
        for (const AnimatorState& s : layer.states) {
            // An override entry wins over the state's own clip even when the entry is null. The
            // state then has no events to check, which matches what ResolveClip plays.
            const AnimationClip* clip = s.clip.get();
            if (overrides)
                if (auto* r = overrides->Find(s.clipName)) clip = r->get();
            if (!clip) continue;
            for (const ClipEvent& e : clip->events) {
                if (HasMethod(obj, e.method)) continue;
                const std::string key = clip->name + "/" + e.method;
                if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
                reported.push_back(key);
                ctx.Error("clip '" + clip->name + "' (state '" + s.name + "') has an event " + e.method +
                          " but no component of '" + obj.name + "' has that method");
            }
        }
}

Animator::~Animator() {
    // Reached with a system only when OnDestroy did not run first, as OnDestroy clears the
    // pointer. The system's list of plain pointers must not outlive this object.
    if (system_) system_->Remove(this);
}

void Animator::Awake() {
    system_ = AnimationSystem::Of(gameObject().engine());
    system_->Add(this);
    // Binding here records the bones' rest pose from the transforms as they stand at wake-up,
    // before the first Advance writes to them.
    EnsureReady();
}

void Animator::OnDestroy() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// ---- pose buffers --------------------------------------------------------------------------

void Animator::Pose::Resize(size_t n) {
    // Weights of 0 mean the pose covers no bone yet. The identity rotations and zero positions are
    // only fillers until a weight is raised.
    rot.assign(n, Quaternion(1, 0, 0, 0));
    pos.assign(n, Vector3(0));
    rotW.assign(n, 0.f);
    posW.assign(n, 0.f);
}

// Only the weights are reset. Old rotations and positions stay in the arrays, so a reader has to
// look at the weight before using a value.
void Animator::Pose::Clear() {
    std::fill(rotW.begin(), rotW.end(), 0.f);
    std::fill(posW.begin(), posW.end(), 0.f);
}

// ---- binding -------------------------------------------------------------------------------

std::shared_ptr<const AnimationClip> Animator::ResolveClip(const AnimatorState& s) const {
    // Finding an entry is enough: a null clip in it is returned as it is and does not fall back to
    // the state's own clip.
    if (boundOverride_)
        if (auto* r = boundOverride_->Find(s.clipName)) return *r;
    return s.clip;
}

// Compares the public fields with what is bound and rebuilds only on a difference, so callers may
// assign the fields directly and every query can afford to call this. Returns false when there is
// no controller.
bool Animator::EnsureReady() {
    const bool controllerChanged = controller.ptr != boundController_;
    if (controllerChanged) {
        boundController_ = controller.ptr;
        boundOverride_ = overrideSet.ptr;
        // Parameter values and layer weights belong to the old controller and are dropped. Values
        // set before a controller change do not carry over.
        params_.clear();
        layers_.clear();
        if (boundController_) {
            for (const AnimatorParameter& p : boundController_->parameters) {
                ParamValue v;
                v.i = p.defaultInt;
                v.f = p.defaultFloat;
                v.b = p.defaultBool;
                // Kept in the controller's order, so an index from FindParameter, a condition or
                // speedParameter fits params_ directly.
                params_.push_back(v);
            }
            for (const AnimatorLayer& l : boundController_->layers) {
                LayerRun run;
                run.weight = l.weight;
                // Must be the index of a state in this layer, because binding and playback use it
                // to index the per-state arrays.
                run.cur.state = l.defaultState;
                layers_.push_back(std::move(run));
            }
        }
        // Also runs when the new controller is null. Bind then lets go of all bones and puts them
        // back to rest.
        Bind(false);
    } else if (overrideSet.ptr != boundOverride_ || rigRoot.get() != boundRig_) {
        // The controller is the same, so the states and their indices still hold and playback can
        // go on with new clips or bones.
        boundOverride_ = overrideSet.ptr;
        Bind(true);
    }
    return boundController_ != nullptr;
}

void Animator::RestoreUndriven(const std::vector<Bone>& old) {
    // Bones no longer driven go back to their rest pose once, instead of keeping the last frame.
    for (const Bone& o : old) {
        // Bones are matched by path, so call this after bones_ holds the new set. With old {hip,
        // arm} and new {hip}, only arm is restored.
        if (std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.path == o.path; })) continue;
        if (GameObject* g = o.object.get()) {
            // Only channels that a clip keyed are restored. A channel the animator never wrote may
            // have been moved by other code.
            if (o.rotation) g->transform().SetLocalRotation(o.restRotation);
            if (o.position) g->transform().SetLocalPosition(o.restPosition);
        }
    }
}

void Animator::Rebind() {
    // Needed after a change in the hierarchy, because EnsureReady compares only the controller,
    // override set and rig root and cannot notice moved or replaced bones.
    if (boundController_) Bind(true);
}

// Gives every keyed bone path one slot in bones_, then links each state's curves to those slots
// and sizes all per-slot buffers to match. With keepPlayback the layers keep state, time and fade;
// without it they start over.
void Animator::Bind(bool keepPlayback) {
    GameObject* rig = rigRoot.get() ? rigRoot.get() : &gameObject();
    boundRig_ = rigRoot.get();
    // The old list is kept until the end: it supplies known rest poses, shows which bones were
    // dropped and tells whether the slots stayed the same.
    std::vector<Bone> old = std::move(bones_);
    bones_.clear();
    if (!boundController_) {
        RestoreUndriven(old);
        return;
    }
    const AnimatorController& ctl = *boundController_;

    // Returns the slot for a path, adding one on first sight, so all layers and states that key
    // the same bone share a slot. Slots are numbered in the order the paths are met.
    auto slotOf = [&](const std::string& path) -> int {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].path == path) return static_cast<int>(i);
        Transform* t = rig->transform().Find(path);
        if (!t) return -1;  // rigs vary: a bone this object lacks is skipped
        Bone b;
        b.path = path;
        b.object = Ref<GameObject>(&t->gameObject());
        // The rest pose is the pose before the animator first drove the bone.
        auto known = std::find_if(old.begin(), old.end(), [&](const Bone& o) { return o.path == path; });
        // The transform already holds an animated pose on a rebind, so reading it again would turn
        // that pose into the rest pose. A different object under the same path has its own rest
        // pose and is read fresh.
        if (known != old.end() && known->object.get() == &t->gameObject()) {
            b.restPosition = known->restPosition;
            b.restRotation = known->restRotation;
        } else {
            b.restPosition = t->localPosition();
            b.restRotation = t->localRotation();
        }
        bones_.push_back(std::move(b));
        return static_cast<int>(bones_.size() - 1);
    };

    for (size_t li = 0; li < ctl.layers.size(); ++li) {
        const AnimatorLayer& layer = ctl.layers[li];
        LayerRun& run = layers_[li];
        // One entry per state, with or without a clip, so a state index is valid here at all
        // times.
        run.bindings.assign(layer.states.size(), Binding{});
        for (size_t si = 0; si < layer.states.size(); ++si) {
            Binding& b = run.bindings[si];
            b.clip = ResolveClip(layer.states[si]);
            if (!b.clip) continue;
            for (size_t ci = 0; ci < b.clip->bones.size(); ++ci) {
                const BoneCurve& curve = b.clip->bones[ci];
                const int slot = slotOf(curve.path);
                if (slot < 0) continue;
                if (curve.hasRotation()) {
                    // The pair and its reference value are pushed together, so index k means the
                    // same channel in both lists. Curve 3 of the clip driving slot 5 is stored as
                    // (5, 3).
                    b.rotations.emplace_back(slot, static_cast<int>(ci));
                    // The value at time 0 is what additive layers measure their difference from.
                    b.refRotations.push_back(curve.SampleRotation(0));
                    bones_[static_cast<size_t>(slot)].rotation = true;
                }
                if (curve.hasPosition()) {
                    b.positions.emplace_back(slot, static_cast<int>(ci));
                    b.refPositions.push_back(curve.SamplePosition(0));
                    bones_[static_cast<size_t>(slot)].position = true;
                }
            }
        }
    }
    // Has to wait until all layers are bound: a bone dropped by one clip may still be keyed by
    // another.
    RestoreUndriven(old);

    const size_t n = bones_.size();
    layerPose_.Resize(n);
    scratch_.Resize(n);
    outRot_.assign(n, Quaternion(1, 0, 0, 0));
    outPos_.assign(n, Vector3(0));
    bool sameSlots = old.size() == n;
    // Poses are stored by slot number, so an equal count is not enough. {hip, arm} and {arm, hip}
    // would swap the two bones' values.
    for (size_t s = 0; sameSlots && s < n; ++s) sameSlots = old[s].path == bones_[s].path;
    for (size_t li = 0; li < ctl.layers.size(); ++li) {
        LayerRun& run = layers_[li];
        run.inMask.assign(n, 0);
        // Worked out once here so the per-frame blend tests a byte instead of comparing paths.
        for (size_t s = 0; s < n; ++s) run.inMask[s] = ctl.layers[li].InMask(bones_[s].path) ? 1 : 0;
        if (!keepPlayback) {
            run.cur.time = 0;
            run.startPending = true;
            run.fading = false;
            run.srcFrozen = false;
        } else if (run.srcFrozen && !sameSlots) {
            // Ending the fade makes the layer show its current state in full from the next frame
            // on.
            run.fading = false;  // the frozen pose belongs to the old bones
            run.srcFrozen = false;
        }
        // Resized only when the count differs, since Resize wipes the pose and a running fade from
        // a frozen source still needs it.
        if (run.frozen.rot.size() != n) run.frozen.Resize(n);
        // A one-shot state keeps its time, within the new clip.
        if (const AnimationClip* c = run.bindings[static_cast<size_t>(run.cur.state)].clip.get())
            if (!c->loop) run.cur.time = std::min<double>(run.cur.time, c->length);
    }
}

// ---- parameters ----------------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& message) const {
    // Keys stay for the life of the animator, also across a change of controller, so a call made
    // each frame logs a single line.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("animation", "'" + gameObject().name + "': " + message);
}

// Turns a name into an index valid for both the controller's parameters and params_, or -1 after a
// warning. Syncing first matters: a controller just assigned would otherwise be searched with the
// old values in place.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
    Sync();
    if (!boundController_) {
        Warn("nocontroller", "no controller for parameter '" + std::string(name) + "'");
        return -1;
    }
    const int i = boundController_->FindParameter(name);
    if (i < 0) {
        Warn("param/" + std::string(name),
             "controller '" + boundController_->name + "' has no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual = boundController_->parameters[static_cast<size_t>(i)].type;
    // Triggers and bools share the same storage, so a trigger can be read or set through the bool
    // calls. The trigger calls do not accept a plain bool.
    const bool ok = actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!ok) {
        Warn("type/" + std::string(name),
             "parameter '" + std::string(name) + "' of controller '" + boundController_->name + "' is of another type");
        return -1;
    }
    return i;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0) params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
    // The flag stays up over any number of frames until EvaluateTransitions takes a transition
    // that tests it, or ResetTrigger lowers it.
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}
// Asks the controller field itself and logs nothing, so it suits code that must cope with several
// controllers.
bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }

// ---- layers and queries --------------------------------------------------------------------

void Animator::SetLayerWeight(int layer, float weight) {
    // Must come before the write: a pending controller change would rebuild the layers later and
    // replace the weight with the controller's own.
    EnsureReady();
    if (layer < 0 || layer >= layerCount()) {
        Warn("layer/" + std::to_string(layer), "no layer " + std::to_string(layer));
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
    Sync();
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

int Animator::GetLayerIndex(std::string_view name) const {
    Sync();
    return boundController_ ? boundController_->FindLayer(name) : -1;
}

int Animator::layerCount() const {
    Sync();
    return static_cast<int>(layers_.size());
}

void Animator::SetOverrideSet(const Asset<AnimatorOverrideSet>& set) {
    if (set.ptr == overrideSet.ptr) return;
    overrideSet = set;
    // A mismatch is only reported. The set is still used, and its entries apply wherever the clip
    // names agree.
    if (set && controller && set->controllerName != controller->name)
        Warn("override/" + set->name, "override set '" + set->name + "' is made for controller '" +
                                          set->controllerName + "', not '" + controller->name + "'");
    EnsureReady();
}

void Animator::SetOverrideSet(const std::string& name) {
    // Skips the asset lookup when the named set is already loaded and in use.
    if (name == overrideSet.name && overrideSet) return;
    if (name.empty()) {
        SetOverrideSet(Asset<AnimatorOverrideSet>{});
        return;
    }
    Asset<AnimatorOverrideSet> set = Assets::Get<AnimatorOverrideSet>(name);
    if (!set) {
        Warn("override/" + name, "no override set '" + name + "'");
        // An unknown name leaves the present set in place; only an empty name removes it.
        return;
    }
    SetOverrideSet(set);
}

void Animator::SetController(const Asset<AnimatorController>& c) {
    if (c.ptr == controller.ptr) return;
    controller = c;
    EnsureReady();
}

// The view points into the controller's data, so copy it if it must outlive a change of
// controller.
std::string_view Animator::CurrentStateName(int layer) const {
    Sync();
    if (!boundController_ || layer < 0 || layer >= layerCount()) return {};
    return boundController_->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].cur.state)]
        .name;
}

double Animator::StateTime(int layer) const {
    Sync();
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<size_t>(layer)].cur.time;
}

const AnimationClip* Animator::CurrentClip(int layer) const {
    Sync();
    if (layer < 0 || layer >= layerCount()) return nullptr;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    // The binding owns the clip. A later rebind may release it, so the pointer should not be kept.
    return run.bindings.empty() ? nullptr : run.bindings[static_cast<size_t>(run.cur.state)].clip.get();
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const AnimationClip* c = CurrentClip(layer);
    // A state without a clip counts one second as its length.
    const double len = c ? c->length : 1.0;
    // A looping clip of 0.8 s at time 1.2 gives 1.5. A one-shot clip stops at 1, because
    // AdvanceLayer caps its time at the length.
    return static_cast<float>(layers_[static_cast<size_t>(layer)].cur.time / len);
}

bool Animator::IsInTransition(int layer) const {
    Sync();
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fading;
}

// ---- state machine -------------------------------------------------------------------------

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = boundController_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float v = s.speed * speed;
    if (s.speedParameter >= 0) v *= params_[static_cast<size_t>(s.speedParameter)].f;
    // Clips never run backwards: state speed 1.5, animator speed 2 and a parameter of -1 give -3,
    // which becomes 0 and holds the state still.
    return std::max(0.f, v);
}

bool Animator::CanFire(const AnimatorTransition& t, int layer) const {
    // A negative exitTime means no time limit. The time is not wrapped, so on a looping clip 0.9
    // holds from 90% of the first loop onwards, not once per loop. The small margin absorbs float
    // rounding.
    if (t.exitTime >= 0 && NormalizedTime(layer) + 1e-6f < t.exitTime) return false;
    // All conditions must hold. With none, the transition fires as soon as its exit time allows,
    // or at once if it has none.
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        const AnimatorParameterType type = boundController_->parameters[static_cast<size_t>(c.parameter)].type;
        bool ok = false;
        switch (c.mode) {
            // Only looked at here. Lowering it now would lose the trigger whenever another
            // condition of the same transition fails.
            case ConditionMode::Trigger: ok = v.b; break;
            case ConditionMode::Equals:
                ok = type == AnimatorParameterType::Bool ? v.b == c.boolValue : v.i == c.intValue;
                break;
            case ConditionMode::NotEquals: ok = v.i != c.intValue; break;
            case ConditionMode::Greater:
                ok = type == AnimatorParameterType::Float ? v.f > c.floatValue : v.i > c.intValue;
                break;
            case ConditionMode::Less:
                ok = type == AnimatorParameterType::Float ? v.f < c.floatValue : v.i < c.intValue;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per layer and call. The any-state list goes before the state's own
// list, and within a list the first that can fire wins.
void Animator::EvaluateTransitions(int li) {
    const AnimatorLayer& layer = boundController_->layers[static_cast<size_t>(li)];
    LayerRun& run = layers_[static_cast<size_t>(li)];
    const AnimatorTransition* fire = nullptr;
    for (const AnimatorTransition& t : layer.anyState) {
        // Without this, a condition that stays true would restart its own target state every
        // frame.
        if (t.to == run.cur.state && !t.canTransitionToSelf) continue;
        if (CanFire(t, li)) {
            fire = &t;
            break;
        }
    }
    if (!fire)
        for (const AnimatorTransition& t : layer.states[static_cast<size_t>(run.cur.state)].transitions)
            if (CanFire(t, li)) {
                fire = &t;
                break;
            }
    if (!fire) return;
    // Only the triggers of the chosen transition are used up. Parameters are shared by all layers,
    // so a trigger taken by layer 0 is already down when layer 1 is evaluated in the same frame.
    for (const AnimatorCondition& c : fire->conditions)
        if (c.mode == ConditionMode::Trigger) params_[static_cast<size_t>(c.parameter)].b = false;
    StartTransition(li, *fire);
}

void Animator::StartTransition(int li, const AnimatorTransition& t) {
    LayerRun& run = layers_[static_cast<size_t>(li)];
    // A zero duration is a hard cut and also drops any fade still running.
    if (t.duration <= 0) {
        run.fading = false;
        run.srcFrozen = false;
    } else {
        // SampleLayer reads the current state and the old fade values, so it has to run before
        // they are overwritten below. It may write to run.frozen even when that pose is already
        // its source.
        if (run.fading) {
            // Interrupted blend: start the new one from the pose on screen now.
            SampleLayer(li, run.frozen);
            run.srcFrozen = true;
        } else {
            // The old state is copied with its time and keeps playing during the fade, unlike a
            // frozen source.
            run.src = run.cur;
            run.srcFrozen = false;
        }
        run.fading = true;
        run.fadeElapsed = 0;
        run.fadeDuration = t.duration;
    }
    run.cur.state = t.to;
    run.cur.time = 0;
    run.startPending = true;
}

// Moves one layer on by dt: the current state, the fade, the state being left, root motion and
// crossed events. Poses are not touched; ComposeAndApply samples them afterwards from the times
// set here.
void Animator::AdvanceLayer(int li, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(li)];
    const Binding& b = run.bindings[static_cast<size_t>(run.cur.state)];
    const AnimationClip* clip = b.clip.get();
    const double d = static_cast<double>(dt) * StateSpeed(li, run.cur.state);
    const double prev = run.cur.time;
    double next = prev + d;
    // A one-shot clip holds its last frame. Looping states and states without a clip count on
    // without limit.
    if (clip && !clip->loop) next = std::min<double>(next, clip->length);

    float fade = 1;
    if (run.fading) {
        // The fade follows the animator's speed but not the state's, so a state with speed 0 still
        // blends in, while an animator speed of 0 halts the fade.
        run.fadeElapsed += dt * std::max(0.f, speed);
        // With a duration of 0.2 s and 0.15 s elapsed, fade is 0.75. The duration is above 0 here
        // because StartTransition sets fading only then.
        fade = std::min(1.f, run.fadeElapsed / run.fadeDuration);
    }
    // Root motion is shared like the pose: at fade 0.75 the new state gives three quarters of its
    // movement and the old one a quarter. A frozen source gives none.
    if (li == 0 && d > 0 && clip && !clip->root.empty()) {
        Vector3 p;
        float y;
        clip->RootDelta(prev, next, p, y);
        deltaPosition_ += p * fade;
        deltaYaw_ += y * fade;
    }
    if (run.fading && !run.srcFrozen) {
        const AnimationClip* sc = run.bindings[static_cast<size_t>(run.src.state)].clip.get();
        const double sd = static_cast<double>(dt) * StateSpeed(li, run.src.state);
        double snext = run.src.time + sd;
        if (sc && !sc->loop) snext = std::min<double>(snext, sc->length);
        if (li == 0 && sd > 0 && sc && !sc->root.empty()) {
            Vector3 p;
            float y;
            sc->RootDelta(run.src.time, snext, p, y);
            deltaPosition_ += p * (1 - fade);
            deltaYaw_ += y * (1 - fade);
        }
        run.src.time = snext;
    }
    // A frame without progress crosses no events and leaves startPending up for the first step
    // that does move.
    if (d > 0) {
        // Events passed while the weight is 0 are lost, not saved: time and startPending move on
        // below all the same.
        if (clip && run.weight > 0)
            clip->ForEachEventCrossed(prev, next, run.startPending, [&](const ClipEvent& e) {
                // The event pointer lies inside the clip, so the clip is held with it. A handler
                // may swap the override set before this event is sent.
                pending_.push_back({b.clip, &e});
            });
        run.startPending = false;
        run.cur.time = next;
    }
    // Checked last so that the final step still splits root motion by the full fade. The pose of
    // this frame then comes from the current state alone.
    if (run.fading && run.fadeElapsed >= run.fadeDuration) {
        run.fading = false;
        run.srcFrozen = false;
    }
}

// ---- pose ----------------------------------------------------------------------------------

void Animator::SampleState(int li, const Playing& p, Pose& out) const {
    const LayerRun& run = layers_[static_cast<size_t>(li)];
    const Binding& b = run.bindings[static_cast<size_t>(p.state)];
    // Leaving the weights at 0 lets lower layers, or the rest pose, show through for a state
    // without a clip.
    if (!b.clip) return;
    const AnimationClip& clip = *b.clip;
    const float t = clip.LocalTime(p.time);
    const bool additive = boundController_->layers[static_cast<size_t>(li)].blending == LayerBlending::Additive;
    for (size_t k = 0; k < b.rotations.size(); ++k) {
        const auto [slot, curve] = b.rotations[k];
        Quaternion q = clip.bones[static_cast<size_t>(curve)].SampleRotation(t);
        // Stores the turn from the first frame to now, so reference times difference gives back
        // the sampled rotation. Positions work alike: 1.2 against a reference of 1.0 leaves 0.2.
        if (additive) q = glm::inverse(b.refRotations[k]) * q;
        out.rot[static_cast<size_t>(slot)] = q;
        // Only keyed channels are written and marked, so the caller clears the pose first.
        out.rotW[static_cast<size_t>(slot)] = 1;
    }
    for (size_t k = 0; k < b.positions.size(); ++k) {
        const auto [slot, curve] = b.positions[k];
        Vector3 v = clip.bones[static_cast<size_t>(curve)].SamplePosition(t);
        if (additive) v -= b.refPositions[k];
        out.pos[static_cast<size_t>(slot)] = v;
        out.posW[static_cast<size_t>(slot)] = 1;
    }
}

void Animator::SampleLayer(int li, Pose& out) {
    LayerRun& run = layers_[static_cast<size_t>(li)];
    // Without a fade, one state is the whole pose. Otherwise scratch_ is used for the destination,
    // so out must never be scratch_ itself.
    if (!run.fading) {
        out.Clear();
        SampleState(li, run.cur, out);
        return;
    }
    // out = source, scratch = destination; then mixed by the blend fraction.
    if (run.srcFrozen) {
        // The mix below writes into out, so a copy is needed to keep the frozen source unchanged
        // for the next frames. When freezing an interrupted fade, out is the frozen pose and is
        // meant to be overwritten.
        if (&out != &run.frozen) {
            out.rot = run.frozen.rot;
            out.pos = run.frozen.pos;
            out.rotW = run.frozen.rotW;
            out.posW = run.frozen.posW;
        }
    } else {
        out.Clear();
        SampleState(li, run.src, out);
    }
    scratch_.Clear();
    SampleState(li, run.cur, scratch_);
    const float f = run.fadeDuration > 0 ? std::min(1.f, run.fadeElapsed / run.fadeDuration) : 1.f;
    for (size_t s = 0; s < bones_.size(); ++s) {
        // At f = 0.25 a bone keyed on both sides gets weights 0.75 and 0.25, total 1, and turns a
        // quarter of the way. Keyed only in the destination, it takes that rotation unmixed with a
        // total of 0.25, so the layers below keep the rest.
        const float ws = out.rotW[s] * (1 - f), wd = scratch_.rotW[s] * f;
        const float w = ws + wd;
        if (w > 0)
            out.rot[s] = ws <= 0 ? scratch_.rot[s]
                                 : (wd <= 0 ? out.rot[s] : glm::slerp(out.rot[s], scratch_.rot[s], wd / w));
        out.rotW[s] = w;
        const float ps = out.posW[s] * (1 - f), pd = scratch_.posW[s] * f;
        const float pw = ps + pd;
        // The same rule by ratio: pd / pw is 1 when only the destination has the bone and 0 when
        // only the source has it.
        if (pw > 0) out.pos[s] = glm::mix(out.pos[s], scratch_.pos[s], pd / pw);
        out.posW[s] = pw;
    }
}

void Animator::ComposeAndApply() {
    const size_t n = bones_.size();
    if (n == 0) return;
    for (size_t s = 0; s < n; ++s) {
        // Each frame starts from rest, not from the last result; otherwise additive layers would
        // pile up frame after frame.
        outRot_[s] = bones_[s].restRotation;
        outPos_[s] = bones_[s].restPosition;
    }
    const Quaternion identity(1, 0, 0, 0);
    // Order matters: an override layer mixes over the result of the layers before it, and an
    // additive layer adds to that result.
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        if (run.weight <= 0) continue;
        SampleLayer(static_cast<int>(li), layerPose_);
        const bool additive = boundController_->layers[li].blending == LayerBlending::Additive;
        for (size_t s = 0; s < n; ++s) {
            if (!run.inMask[s]) continue;
            const float a = run.weight * layerPose_.rotW[s];
            if (a > 0) {
                // An additive rotation is scaled by turning only part of the way from identity: 30
                // degrees at weight 0.5 adds 15. It multiplies on the right, matching how
                // SampleState took the difference.
                if (additive)
                    outRot_[s] = outRot_[s] * (a >= 1 ? layerPose_.rot[s] : glm::slerp(identity, layerPose_.rot[s], a));
                else outRot_[s] = a >= 1 ? layerPose_.rot[s] : glm::slerp(outRot_[s], layerPose_.rot[s], a);
            }
            const float p = run.weight * layerPose_.posW[s];
            if (p > 0) {
                if (additive) outPos_[s] += layerPose_.pos[s] * p;
                else outPos_[s] = glm::mix(outPos_[s], layerPose_.pos[s], std::min(1.f, p));
            }
        }
    }
    for (size_t s = 0; s < n; ++s) {
        GameObject* g = bones_[s].object.get();
        // The bone's object may have been destroyed since binding; its slot stays so the numbering
        // holds.
        if (!g) continue;
        // Repeated products and blends drift from unit length, hence the normalize. Channels no
        // clip keys are left to other code.
        if (bones_[s].rotation) g->transform().SetLocalRotation(glm::normalize(outRot_[s]));
        if (bones_[s].position) g->transform().SetLocalPosition(outPos_[s]);
    }
}

// ---- frame ---------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    // Reset before the early return, so an animator without a controller reports no movement
    // instead of the last frame's.
    deltaPosition_ = Vector3(0);
    deltaYaw_ = 0;
    if (!EnsureReady()) return;
    pending_.clear();
    for (int li = 0; li < layerCount(); ++li) {
        // Transitions come first, so a new state already plays for dt in this frame. Exit times
        // are therefore tested against the time reached in the previous frame.
        EvaluateTransitions(li);
        AdvanceLayer(li, dt);
    }
    ComposeAndApply();

    // Root curve: local to the facing of the object at the frame's start.
    Transform& t = transform();
    const Quaternion facing = t.rotation();
    // Turned into world space even when it is not applied, because deltaPosition() promises world
    // space either way.
    deltaPosition_ = facing * deltaPosition_;
    if (applyRootMotion && (deltaPosition_ != Vector3(0) || deltaYaw_ != 0)) {
        t.SetPosition(t.position() + deltaPosition_);
        t.SetRotation(facing * math::AngleAxis(deltaYaw_, math::kUp));
    }
    // Kept last: a handler may destroy this animator, so nothing after it may touch a member.
    DispatchEvents();
}

void Animator::DispatchEvents() {
    if (pending_.empty()) return;
    // Methods may change this animator (parameters, override set, destruction): work on a copy.
    std::vector<PendingEvent> events;
    // Leaves pending_ empty, so a handler that makes this animator advance again cannot disturb
    // the list being walked.
    events.swap(pending_);
    // Tested before obj in the loop, since obj is a plain reference and may only be used while the
    // animator still exists.
    const Ref<Animator> self(this);
    GameObject& obj = gameObject();
    for (const PendingEvent& e : events) {
        // An event may end the object (destroyed, switched off); the rest of the frame's events go
        // with it.
        if (!self || obj.markedForDestroy() || !obj.activeInHierarchy()) break;
        // A result of 0 means no component took the call. The warning key holds only the method
        // name, so each missing method is logged once even if several clips call it.
        if (CallMethod(obj, e.event->method, e.event->arg) == 0)
            Warn("event/" + e.event->method, "clip '" + e.clip->name + "' has an event " + e.event->method +
                                                 " but no component here has that method");
    }
    // Members may be touched only if the handlers left the animator alive. The buffer is handed
    // back unless new events have been gathered meanwhile.
    if (self) {
        events.clear();
        if (pending_.empty()) pending_.swap(events);  // keep the capacity
    }
}

}  // namespace engine
