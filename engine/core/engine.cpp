// Contents:
//   construction, the current engine, the back end
//   objects: creation, awake, destruction (marked and immediate), persistence, finding by tag,
//   name and path
//   routines: start, stop, resuming those whose wait is over, compaction
//   frame: fixed steps, the component passes, starts, pause, the frame itself, end of frame

#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/backend.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/quit_request.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// One current engine per thread. Each engine keeps the one it replaced in previous_ and puts it
// back when destroyed, so nested engines must go in the reverse order of their creation.
thread_local Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;      // beyond this a slow frame slows the game instead
constexpr double kMaximumDeltaTime = 1.0 / 3;  // seconds; a long stall counts as this much
}  // namespace

// The clock, input and quit request are not members of the engine, so they are cleared here of
// whatever an earlier engine left in them.
Engine::Engine() : previous_(g_current) {
    g_current = this;
    Time::Reset();
    Input::Reset();
    QuitRequest::Clear();
    SetBackend(nullptr);
}

// Becomes the current engine but leaves the clock, input and quit request as they are, and gives
// its null back end no lifecycle handler.
Engine::Engine(Inert) : previous_(g_current) {
    g_current = this;
    backend_ = std::make_unique<NullBackend>();
}

// The order matters. OnDisable and OnDestroy are sent while every object and system still exists,
// the lists of raw pointers are emptied before the objects that own the components, and g_current
// is restored last, so destructors can still reach this engine through current().
Engine::~Engine() {
    if (scenes_) scenes_->Shutdown();
    // Routines first: their frames may refer to components.
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
    for (GameObject* root : RootsInSearchOrder()) SendLifecycleOnDestroy(root);
    components_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    unstarted_.clear();
    objects_.clear();
    systems_.clear();
    scenes_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no engine");
    return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

void Engine::SetSceneHook(std::unique_ptr<SceneHook> hook) {
    if (scenes_) scenes_->Shutdown();
    scenes_ = std::move(hook);
}

void Engine::SetBackend(std::unique_ptr<PlatformBackend> backend) {
    // Null selects the null back end, so backend_ can be used without a check from here on.
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    backend_->SetLifecycleHandler([this](bool background) { SetApplicationPaused(background); });
}

// ---- objects -------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    // slot_ is the object's index in objects_; DeleteMarked updates it when it moves an object
    // into a freed place.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // A child of a tree under construction inherits built_ as false, which makes RunStarts
        // hold its components back until AwakeTree has reached it.
        raw->built_ = p.built_;
        raw->activeInHierarchy_ = p.activeInHierarchy_;
    } else {
        sceneRoots_.push_back(raw);
    }
    return raw;
}

// Flags only the root. Objects created under it afterwards inherit the flag, so this comes before
// adding children, and AwakeTree ends the build.
void Engine::BeginBuild(GameObject* root) { root->built_ = false; }

void Engine::AwakeTree(GameObject* root) {
    // Pre-order: mark built and compute activity, waking each object as it is reached.
    struct Walker {
        static void Run(GameObject* o, bool parentActive) {
            o->built_ = true;
            o->activeInHierarchy_ = false;  // RefreshActive sends the calls on the way to true
            if (parentActive && o->activeSelf_) {
                // Reuse the activation path for this object only, children handled below.
                o->activeInHierarchy_ = true;
                // The size is read anew each time round because an Awake may add components to
                // this object. Those already awake are skipped, so none is woken twice.
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (o->destroyed_) break;
                    if (c->destroyed_ || c->awoken_) continue;
                    c->awoken_ = true;
                    c->Awake();
                    // Awake may have switched the component off, or deactivated or destroyed its
                    // object, so all of it is tested again before OnEnable.
                    if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed_ && o->activeInHierarchy_ &&
                        !o->destroyed_) {
                        c->onEnableCalled_ = true;
                        c->OnEnable();
                    }
                }
            }
            // A copy, since the handlers run below may add or remove children. The object's
            // activity is read after its own handlers, so one that deactivated itself in Awake
            // keeps its children asleep.
            const std::vector<Transform*> kids = o->transform_.children();
            for (Transform* k : kids) Run(&k->gameObject(), o->activeInHierarchy_);
        }
    };
    NoteActivation();
    const Transform* p = root->transform_.parent();
    Walker::Run(root, p ? p->gameObject().activeInHierarchy_ : true);
}

// Enters the component in all three per-frame lists, since only calling it shows which passes it
// overrides. RunPass takes it out of a list once the base version has answered.
void Engine::RegisterComponent(Component* c) {
    components_.push_back(c);
    fixedUpdaters_.push_back(c);
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
    unstarted_.push_back({c, 0});
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed_) return;
    if (delaySeconds > 0) {
        // The delay counts in scaled game time: asked at 10 with a delay of 2.5, the object is
        // marked at the end of the first frame whose time reaches 12.5. With timeScale at 0 it
        // waits.
        delayedDestroys_.push_back({Ref<GameObject>(obj), Time::timeAsDouble + delaySeconds});
        return;
    }
    MarkDestroyed(obj);
}

// Marks the object and its whole subtree but frees nothing: pointers stay good until DeleteMarked
// runs, which lets a component destroy its own object from inside a callback.
void Engine::MarkDestroyed(GameObject* obj) {
    if (obj->destroyed_) return;
    obj->destroyed_ = true;
    anyDestroyed_ = true;
    CancelRoutinesOf(*obj);
    // Its renderers stop being drawn now, not at the end of the frame.
    obj->transform_.NotifyWatchers();
    for (Transform* k : obj->transform_.children()) MarkDestroyed(&k->gameObject());
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    anyDestroyed_ = true;
    c->owner_->transform_.NotifyWatchers();
    // Only cancelled here, because the caller may be one of these routines, and a coroutine's
    // frame must not be destroyed while it runs. CompactRoutines frees them later.
    for (auto& r : routines_)
        if (r.owner == c) r.cancelled = true;
    routinesDirty_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Persistence belongs to whole trees: naming a child keeps its root and everything under it.
    GameObject* root = &obj->transform_.root().gameObject();
    if (root->persistent_) return;
    // Must come before the flag is set, since RemoveRoot picks the list to erase from by
    // persistent_.
    RemoveRoot(root);
    root->persistent_ = true;
    persistentRoots_.push_back(root);
}

void Engine::RemoveRoot(GameObject* obj) {
    // An object with a parent is in neither root list, so there is nothing to remove.
    if (obj->transform_.parent()) return;
    std::erase(obj->persistent_ ? persistentRoots_ : sceneRoots_, obj);
}

// Persistent roots come first, so they win when names or tags are shared. The result is a copy,
// which lets the destructor run handlers while walking it.
std::vector<GameObject*> Engine::RootsInSearchOrder() const {
    std::vector<GameObject*> roots;
    roots.reserve(persistentRoots_.size() + sceneRoots_.size());
    roots.insert(roots.end(), persistentRoots_.begin(), persistentRoots_.end());
    roots.insert(roots.end(), sceneRoots_.begin(), sceneRoots_.end());
    return roots;
}

namespace {
// Depth first, an object before its children. An inactive or marked object hides its whole subtree
// from the search.
GameObject* FindTagIn(GameObject* o, std::string_view tag) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) return nullptr;
    if (o->tag == tag) return o;
    for (Transform* k : o->transform().children())
        if (GameObject* f = FindTagIn(&k->gameObject(), tag)) return f;
    return nullptr;
}
void FindAllTagIn(GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) return;
    if (o->tag == tag) out.push_back(o);
    for (Transform* k : o->transform().children()) FindAllTagIn(&k->gameObject(), tag, out);
}
GameObject* FindNameIn(GameObject* o, std::string_view name) {
    if (!o->activeInHierarchy() || o->markedForDestroy()) return nullptr;
    if (o->name == name) return o;
    for (Transform* k : o->transform().children())
        if (GameObject* f = FindNameIn(&k->gameObject(), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* r : persistentRoots_)
        if (GameObject* f = FindTagIn(r, tag)) return f;
    for (GameObject* r : sceneRoots_)
        if (GameObject* f = FindTagIn(r, tag)) return f;
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : RootsInSearchOrder()) FindAllTagIn(r, tag, out);
    return out;
}

// A plain name is looked for at any depth among active objects. A path must begin at a root:
// "World/Door/Handle" takes the root "World" and asks its transform for "Door/Handle". If that
// root lacks the rest, later roots of the same name are tried. The path form does not test whether
// the root is active.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* r : RootsInSearchOrder())
            if (GameObject* f = FindNameIn(r, nameOrPath)) return f;
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* r : RootsInSearchOrder()) {
        if (r->name != rootName || r->markedForDestroy()) continue;
        if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Frees at once rather than at the end of the frame, so it must not be called while a pass is
// walking the component lists.
void Engine::DestroyAllExceptPersistent() {
    for (GameObject* r : std::vector<GameObject*>(sceneRoots_)) MarkDestroyed(r);
    DeleteMarked();
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    MarkDestroyed(obj);
    // Frees everything marked so far, not just this object.
    DeleteMarked();
}

// Each flag is cleared before its call, so a component reached a second time is not told again.
// One that never woke hears nothing. Parents are told before their children.
void Engine::SendLifecycleOnDestroy(GameObject* obj) {
    for (auto& c : obj->components_) {
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    const std::vector<Transform*> kids = obj->transform_.children();
    for (Transform* k : kids) SendLifecycleOnDestroy(&k->gameObject());
}

void Engine::DeleteMarked() {
    if (!anyDestroyed_) return;
    // Cleared before the callbacks run, so a destruction made by one of them sets it again.
    anyDestroyed_ = false;
    // Routines go first: their frames may refer to the components about to be freed, and
    // compaction still writes to the owner's object.
    CompactRoutines();

    // Lifecycle calls first, while every object of the trees still exists.
    std::vector<GameObject*> doomedRoots;
    for (auto& o : objects_) {
        GameObject* g = o.get();
        if (!g->destroyed_) continue;
        const Transform* p = g->transform_.parent();
        // Keeps only the top of each marked tree. With A marked and B its child, the list holds A
        // alone, and the walk down from A reaches B once.
        if (!p || !p->gameObject().destroyed_) doomedRoots.push_back(g);
    }
    for (GameObject* g : doomedRoots) SendLifecycleOnDestroy(g);
    // Destroyed components on surviving objects.
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        for (auto& c : o->components_)
            if (c->destroyed_ && c->awoken_) {
                c->awoken_ = false;
                if (c->onEnableCalled_) {
                    c->onEnableCalled_ = false;
                    c->OnDisable();
                }
                c->OnDestroy();
            }
    }
    // A callback above may have destroyed more; those go in the next frame's pass.

    const auto gone = [](Component* c) { return c->destroyed_ || c->owner_->destroyed_; };
    // The raw pointers leave these lists before the components are freed; otherwise the next pass
    // would follow dangling ones.
    std::erase_if(components_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(unstarted_, [&](const Unstarted& u) { return gone(u.component); });
    for (auto& o : objects_)
        if (!o->destroyed_) std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });

    for (GameObject* g : doomedRoots) {
        // Only the tops are unlinked from what survives; links inside a doomed tree vanish with
        // it.
        if (Transform* p = g->transform_.parent()) {
            std::erase(p->children_, &g->transform_);
            g->transform_.parent_ = nullptr;
        } else {
            RemoveRoot(g);
        }
    }
    // Free the objects (a swap-remove keeps the list dense).
    for (size_t i = 0; i < objects_.size();) {
        if (objects_[i]->destroyed_) {
            // Assigning over slot i frees its object. The index is not advanced, as the object
            // moved in may be doomed too: with B and C doomed in A, B, C, slot 1 is handled twice.
            // For the last slot the pointer is moved onto itself, which unique_ptr survives, and
            // pop_back frees it.
            objects_[i] = std::move(objects_.back());
            objects_[i]->slot_ = i;
            objects_.pop_back();
        } else {
            ++i;
        }
    }
}

// ---- routines ------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    GameObject& obj = *owner.owner_;
    if (!obj.activeInHierarchy() || obj.destroyed_ || owner.destroyed_) {
        Log::Warning("routine", "cannot start a routine on inactive object '" + obj.name + "'");
        return {};
    }
    const uint64_t id = nextRoutineId_++;
    Routine::Handle h = routine.release();
    // Listed before its first step, so that code run by that step can already find and stop it.
    // The step may also start others and make the vector reallocate, hence the separate handle
    // `h`.
    routines_.push_back({h, &owner, id, false});
    ++obj.routineCount_;
    h.resume();  // runs at once up to its first co_await
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error("routine", std::string("uncaught exception on '") + obj.name + "': " + e.what());
        } catch (...) {
            Log::Error("routine", "uncaught exception on '" + obj.name + "'");
        }
    }
    // A routine that finished in its first step is only noted, not removed: this call may come
    // from inside RunRoutines, whose index loop needs the entries to stay in place.
    if (h.done()) routinesDirty_ = true;
    return {id};
}

// Takes effect at the next compaction, which lets a routine stop itself. Ids are handed out in
// rising order, so an old id matches nothing that started later.
void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id.value) {
            r.cancelled = true;
            routinesDirty_ = true;
        }
}

void Engine::StopAllRoutines(Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) {
            r.cancelled = true;
            routinesDirty_ = true;
        }
}

void Engine::CancelRoutinesOf(GameObject& obj) {
    // The count spares a scan of all routines for each object when a large tree is marked.
    if (obj.routineCount_ == 0) return;
    for (auto& r : routines_)
        if (r.owner->owner_ == &obj) r.cancelled = true;
    routinesDirty_ = true;
}

// Timed waits also need a later frame, so a wait of zero seconds still lasts until the next one.
// kEps absorbs rounding in the summed clock: a wait until 2.0 is over at 1.99999995. A routine
// waiting on a child is not resumed from here.
static bool WaitOver(const Routine::promise_type& p) {
    constexpr double kEps = 1e-7;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return Time::frameCount > p.frame;
        case WaitKind::Scaled: return Time::frameCount > p.frame && Time::timeAsDouble + kEps >= p.until;
        case WaitKind::Real: return Time::frameCount > p.frame && Time::unscaledTimeAsDouble + kEps >= p.until;
        case WaitKind::Child: return false;
    }
    return false;
}

void Engine::RunRoutines() {
    // Index loop: routines started while resuming are appended and are not ready this frame.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].cancelled) continue;
        // Copied out, since resuming may append to routines_ and move its entries; later uses
        // index the vector again for the same reason.
        Routine::Handle root = routines_[i].handle;
        if (root.done()) continue;
        // Routines waiting on one another form a chain. Only the innermost unfinished one is
        // tested and resumed: if A waits on B and B on C, that is C.
        Routine::Handle leaf = root;
        while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
        if (!WaitOver(leaf.promise())) continue;
        leaf.promise().wait = WaitKind::None;
        leaf.resume();
        // An exception may be held anywhere along the chain, so it is searched from the root down.
        // The error is cleared once logged, and the whole routine is cancelled, not just the part
        // that threw.
        for (Routine::Handle h = root; h; h = h.promise().child) {
            if (h.promise().error) {
                std::string who = routines_[i].owner->owner_->name;
                try {
                    std::rethrow_exception(h.promise().error);
                } catch (const std::exception& e) {
                    Log::Error("routine", "uncaught exception on '" + who + "': " + e.what());
                } catch (...) {
                    Log::Error("routine", "uncaught exception on '" + who + "'");
                }
                h.promise().error = nullptr;
                routines_[i].cancelled = true;
            }
            if (h.done()) break;
        }
        if (root.done()) routinesDirty_ = true;
    }
    CompactRoutines();
}

void Engine::CompactRoutines() {
    if (!routinesDirty_) return;
    // Cleared before any frame is destroyed, so a routine stopped by a destructor raises it again
    // for the next call.
    routinesDirty_ = false;
    // Pull the finished ones out before destroying their frames: a frame's destructors may start
    // or stop routines.
    std::vector<RoutineEntry> finished;
    std::erase_if(routines_, [&](const RoutineEntry& r) {
        if (r.cancelled || r.handle.done()) {
            finished.push_back(r);
            return true;
        }
        return false;
    });
    for (auto& r : finished) {
        --r.owner->owner_->routineCount_;
        r.handle.destroy();
    }
}

// ---- frame ---------------------------------------------------------------------------------

void Engine::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    // A step of zero or less turns fixed steps off.
    if (step <= 0) return;
    // Time left over carries into later frames: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01. The small tolerance in the loop stops rounding from putting a due
    // step off by a frame.
    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    const float frameDelta = Time::deltaTime;
    while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::inFixedStep = true;
        // Code in the step that reads deltaTime gets the fixed step; the frame's value is put back
        // afterwards for Update and the rest.
        Time::deltaTime = static_cast<float>(step);
        RunPass(fixedUpdaters_, &Component::FixedUpdate, Component::kNoFixedUpdate);
        ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(static_cast<float>(step)); });
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    // Drops the backlog after a slow frame. With a step of 0.02 and 0.30 gathered, eight steps use
    // 0.16 and the remaining 0.14 is cut to 0.02, so the next frame does not have to catch up as
    // well.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::RunPass(std::vector<Component*>& list, void (Component::*call)(), unsigned char noPassBit) {
    bool anyBase = false;
    // Index loop over the length at the start: components created during the pass wait for the next.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // A component that has not started is skipped, so one created this frame gets no
        // FixedUpdate before its Start.
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_ && !c->owner_->destroyed_) {
            (c->*call)();
            anyBase |= (c->noPass_ & noPassBit) != 0;
        }
    }
    // Done after the loop, so the indices hold during it. A component that overrides only
    // LateUpdate leaves the update list after its first pass.
    if (anyBase) std::erase_if(list, [noPassBit](Component* c) { return (c->noPass_ & noPassBit) != 0; });
}

void Engine::RunStarts() {
    if (unstarted_.empty()) return;
    bool anyStarted = false;
    // Index loop: components created by a Start are started in the same pass.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        // An entry found not ready is passed over until activationEpoch_ changes, so many inactive
        // components cost one comparison each per frame.
        if (unstarted_[i].idleSince == activationEpoch_) continue;
        // Copied out, as Start may create components and move the entries.
        Component* c = unstarted_[i].component;
        if (c->started_) {
            anyStarted = true;
            continue;
        }
        if (c->destroyed_ || c->owner_->destroyed_) continue;  // leaves at the end of the frame
        if (!c->awoken_ || !c->enabled_ || !c->owner_->activeInHierarchy_ || !c->owner_->built_) {
            unstarted_[i].idleSince = activationEpoch_;
            continue;
        }
        c->started_ = true;
        anyStarted = true;
        c->Start();
    }
    if (anyStarted)
        std::erase_if(unstarted_,
                      [this](const Unstarted& u) { return u.idleSince != activationEpoch_ && u.component->started_; });
}

void Engine::SetApplicationPaused(bool paused) {
    // Repeated reports of the same state send nothing twice.
    if (paused == background_) return;
    background_ = paused;
    // Nothing stays held down while away, when the matching release may never arrive.
    if (paused) Input::ReleaseAll();
    // Components before systems on the way out (the record is saved while everything still
    // works), systems first on the way back (sound and GL are there again for the game).
    auto components = [this, paused] {
        const std::vector<Component*> list = components_;  // a copy: handlers may create objects
        for (Component* c : list)
            if (c->awoken_ && !c->destroyed_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy_)
                c->OnApplicationPause(paused);
    };
    auto systems = [this, paused] { ForEachSystem([paused](EngineSystem& s) { s.OnApplicationPause(paused); }); };
    if (paused) {
        components();
        systems();
    } else {
        systems();
        components();
    }
}

// Events are still polled, as that is how the application learns it is back. The real time goes
// only to OnHeldFrame. No end of frame runs, so marked objects stay until a normal frame.
void Engine::HeldFrame(double realDelta) {
    // The game sees no time pass; its frame count stands too, so per-frame caches stay valid.
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    if (!backend_->PollEvents()) QuitRequest::Raise();
    Input::BeginFrame();
    if (background_) return;  // nothing to draw on, nobody to see it
    ForEachSystem([realDelta](EngineSystem& s) { s.OnHeldFrame(realDelta); });
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    backend_->Present();
}

void Engine::Frame(double realDelta) {
    // A negative delta becomes 0 and a stall of 2 seconds counts as a third of one.
    realDelta = std::clamp(realDelta, 0.0, kMaximumDeltaTime);
    // A requested hold takes effect only here, so it never stops a frame half way. Systems hear of
    // each change once.
    if ((holdRequested_ || background_) != held_) {
        held_ = holdRequested_ || background_;
        ForEachSystem([this](EngineSystem& s) { s.OnHoldChanged(held_); });
    }
    if (held_) {
        HeldFrame(realDelta);
        return;
    }

    // The platform first: if the application has just gone to the background, this frame is over.
    if (!backend_->PollEvents()) QuitRequest::Raise();
    if (background_) {
        Input::BeginFrame();
        return;
    }

    // Clock.
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    // A negative scale becomes 0, so game time never runs backwards.
    Time::timeScale = std::max(0.f, Time::timeScale);
    const double scaled = realDelta * Time::timeScale;
    Time::deltaTime = static_cast<float>(scaled);
    // The sums are kept in doubles and the floats derived from them. Near 100000 seconds
    // neighbouring floats are about 0.008 apart, so adding short frames in float would drift.
    Time::timeAsDouble += scaled;
    Time::unscaledTimeAsDouble += realDelta;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);

    // 1. Input.
    Input::BeginFrame();
    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    mainThreadQueue_.Drain();

    // 2. Fixed steps.
    RunFixedSteps();

    // 3. Start.
    RunStarts();

    // 4. Update.
    RunPass(updaters_, &Component::Update, Component::kNoUpdate);

    // 5. Routines.
    RunRoutines();

    // 6. Animation.
    ForEachSystem([](EngineSystem& s) { s.OnAnimate(Time::deltaTime); });

    // 7. LateUpdate.
    RunPass(lateUpdaters_, &Component::LateUpdate, Component::kNoLateUpdate);

    // 8. Audio and rendering.
    ForEachSystem([](EngineSystem& s) { s.OnAudio(); });
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    backend_->Present();

    // 9. End of frame.
    EndOfFrame();
}

void Engine::EndOfFrame() {
    if (!delayedDestroys_.empty()) {
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
            // The object was already freed some other way.
            if (!d.target) return true;
            if (Time::timeAsDouble + 1e-7 < d.at) return false;
            d.target->engine().MarkDestroyed(d.target.get());
            return true;
        });
    }
    // Runs after the delayed ones are marked, so those due now go in this same pass.
    DeleteMarked();
    // DeleteMarked returns early when nothing was marked, and its callbacks may have stopped
    // routines, so compaction is repeated.
    CompactRoutines();
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    // Last, when no list is being walked, which makes this a point where whole scenes of objects
    // can be freed at once.
    if (scenes_) scenes_->EndOfFrame();
}

}  // namespace engine
