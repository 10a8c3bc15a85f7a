#pragma once
// Plays an animator controller on the object's rig: the bones are the objects below `rigRoot` (this
// object when empty) named by the clips' bone paths. The animation system advances every active,
// enabled animator in frame step 6: transitions on the parameters set this frame, playback, the pose
// written to the bones, root motion, then the clip events crossed, which call the named method on
// every component of this object that has it (a method returning a routine starts as one).
//
// Switching the animator off freezes the pose where it is (a ragdoll takes over at death). Bones
// that no clip of the controller keys are never touched; keyed bones start from the pose they had
// when first bound. Events fire only on layers whose weight is above 0 and only for the state a
// layer is in (a state being blended out fires no more events). Root motion comes from the base
// layer (layer 0).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_set.h"
#include "engine/core/component.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {

class AnimationSystem;

class Animator : public Component {
public:
    Asset<AnimatorController> controller;
    Asset<AnimatorOverrideSet> overrideSet;  // clips of the controller replaced by name; may be empty
    Ref<GameObject> rigRoot;                 // where clip bone paths start; empty = this object
    bool applyRootMotion = false;            // the base layer's root curve moves and turns this object
    float speed = 1;                         // playback multiplier of every layer, >= 0

    static void Describe(Schema<Animator>& s);
    ~Animator() override;
    void Awake() override;
    void OnDestroy() override;

    // Parameters by name. An unknown name or a parameter of another type is logged once and ignored.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);  // held until a transition uses it
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Layers by index in the controller (0 = base layer). Weight 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 if none
    int layerCount() const;

    // Swaps the clips; the layers stay in their states at their times (a weapon switch keeps the
    // idle going with the new weapon's clip). Setting the set in use again does nothing.
    void SetOverrideSet(const Asset<AnimatorOverrideSet>& set);
    void SetOverrideSet(const std::string& name);  // "" for none
    // A new controller starts over: parameters at their defaults, every layer in its default state.
    void SetController(const Asset<AnimatorController>& c);

    // Playback state of a layer.
    std::string_view CurrentStateName(int layer = 0) const;  // "" without a controller
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    double StateTime(int layer = 0) const;      // seconds of clip time since the state began
    float NormalizedTime(int layer = 0) const;  // lengths played, unwrapped (2.5 = half of the third loop)
    bool IsInTransition(int layer = 0) const;
    const AnimationClip* CurrentClip(int layer = 0) const;  // after the override set; null for none

    // Root motion of the last frame, in world space, whether applied or not: with applyRootMotion the
    // object moved by it; without, a navigation agent may use it to keep in step with the clip.
    const Vector3& deltaPosition() const { return deltaPosition_; }
    float deltaYaw() const { return deltaYaw_; }  // degrees, positive turns right

    // Looks the bones up again (after the rig below the animator changed).
    void Rebind();
    // One frame of `dt` scaled seconds; called by the animation system.
    void Advance(float dt);

private:
    struct ParamValue {
        int i = 0;
        float f = 0;
        bool b = false;
    };
    struct Bone {
        std::string path;
        Ref<GameObject> object;
        Vector3 restPosition{0};
        Quaternion restRotation{1, 0, 0, 0};
        bool rotation = false;
        bool position = false;
    };
    // A state's clip bound to the bones: (bone slot, curve index) for each keyed channel.
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<std::pair<int, int>> rotations;
        std::vector<std::pair<int, int>> positions;
        std::vector<Quaternion> refRotations;  // additive layers: the clip's first frame
        std::vector<Vector3> refPositions;
    };
    struct Playing {
        int state = -1;
        double time = 0;  // seconds of clip time, unwrapped
    };
    struct Pose {
        std::vector<Quaternion> rot;
        std::vector<Vector3> pos;
        std::vector<float> rotW, posW;  // how much of each bone the pose covers, 0..1
        void Resize(size_t n);
        void Clear();
    };
    struct LayerRun {
        float weight = 1;
        Playing cur;
        bool startPending = true;
        bool fading = false;
        float fadeElapsed = 0, fadeDuration = 0;
        Playing src;
        bool srcFrozen = false;
        Pose frozen;
        std::vector<Binding> bindings;  // per state
        std::vector<uint8_t> inMask;    // per bone slot
    };
    struct PendingEvent {
        std::shared_ptr<const AnimationClip> clip;
        const ClipEvent* event;
    };

    static void QueueEventCheck(Animator& a, ReadContext& ctx);
    bool EnsureReady();
    // Queries see the controller and override set assigned to the fields so far.
    void Sync() const { const_cast<Animator*>(this)->EnsureReady(); }
    void Bind(bool keepPlayback);
    void RestoreUndriven(const std::vector<Bone>& old);
    std::shared_ptr<const AnimationClip> ResolveClip(const AnimatorState& s) const;
    int Param(std::string_view name, AnimatorParameterType type) const;
    void Warn(const std::string& key, const std::string& message) const;
    float StateSpeed(int layer, int state) const;
    bool CanFire(const AnimatorTransition& t, int layer) const;
    void EvaluateTransitions(int layer);
    void StartTransition(int layer, const AnimatorTransition& t);
    void SampleState(int layer, const Playing& p, Pose& out) const;
    void SampleLayer(int layer, Pose& out);
    void AdvanceLayer(int layer, float dt);
    void ComposeAndApply();
    void DispatchEvents();

    std::shared_ptr<const AnimatorController> boundController_;
    std::shared_ptr<const AnimatorOverrideSet> boundOverride_;
    GameObject* boundRig_ = nullptr;  // compared only, never followed
    std::vector<ParamValue> params_;
    std::vector<Bone> bones_;
    std::vector<LayerRun> layers_;
    Pose layerPose_, scratch_;
    std::vector<Quaternion> outRot_;
    std::vector<Vector3> outPos_;
    std::vector<PendingEvent> pending_;
    Vector3 deltaPosition_{0};
    float deltaYaw_ = 0;
    AnimationSystem* system_ = nullptr;
    bool eventCheckQueued_ = false;
    mutable std::vector<std::string> warned_;
};

// Reports every clip event of the controller (after the override set) whose method no component of
// `obj` has. Used by the animator's own check and by components that hand an animator their
// override sets (weapons).
void CheckClipEventReceivers(const GameObject& obj, const AnimatorController* controller,
                             const AnimatorOverrideSet* overrides, ReadContext& ctx);

}  // namespace engine
