#pragma once
// An animator controller (assets/controllers/<name>.json): parameters, layers of state machines whose
// states play clips, and transitions on parameter conditions with a blend time.
//
//   {
//     "parameters": {"state": "int", "fireRate": {"type": "float", "default": 1},
//                    "weaponChange": "bool", "jump": "trigger"},
//     "layers": [
//       {"name": "Base", "weight": 1, "defaultState": "Idle",
//        "blending": "override",            // or "additive": the clip's change from its first frame
//        "mask": ["Hips/Spine"],            // optional: these bones and everything below them
//        "states": [
//          {"name": "Idle", "clip": "player_idle"},
//          {"name": "Fire", "clip": "player_fire", "speedParameter": "fireRate"},
//          {"name": "Empty"}                // no clip: the layer lets the layers below show
//        ],
//        "transitions": [
//          {"from": "Any", "to": "Fire", "duration": 0.05, "conditions": [{"parameter": "state", "equals": 1}]},
//          {"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0.1}
//        ]}
//     ]
//   }
//
// Conditions: int "equals" / "notEquals" / "greater" / "less"; float "greater" / "less"; bool
// "equals" true or false; a trigger needs no comparison and is used up by the transition it fires.
// All conditions of a transition must hold. "exitTime" (normalized, 1 = the clip's end) makes a
// transition wait until the state has played that far; with no conditions it fires then.
// Each frame a layer takes at most one transition: "Any" transitions first, then those of the
// current state, in file order. An "Any" transition does not restart the state it leads to unless
// it says "canTransitionToSelf": true. A transition may interrupt a blend under way; the blend then
// starts from the pose of that moment.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { Equals, NotEquals, Greater, Less, Trigger };

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::Equals;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = true;
};

struct AnimatorTransition {
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;   // blend seconds, >= 0
    float exitTime = -1;  // normalized time the state must have reached; < 0 for none
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string clipName;  // empty for a state without a clip
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;          // playback multiplier, >= 0
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    std::vector<AnimatorTransition> transitions;
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // 0..1, the starting weight
    LayerBlending blending = LayerBlending::Override;
    std::vector<std::string> mask;  // bone paths (with everything below them); empty for all bones
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    int FindState(std::string_view name) const;
    bool InMask(std::string_view bonePath) const;
};

class AnimatorController {
public:
    std::string name;
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    // Every clip name the states play, once each.
    std::vector<std::string> ClipNames() const;
};

// Reads a parsed controller file, loading its clips; every content error goes to ctx. Null when
// the controller is unusable.
std::shared_ptr<AnimatorController> ReadAnimatorController(const Json& j, const std::string& name, ReadContext& ctx);

}  // namespace engine
