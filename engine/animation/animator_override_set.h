#pragma once
// An override set (assets/overrides/<name>.json) replaces clips of a controller by name: one set per
// weapon, swapped at run time, so every weapon keeps the same states and transitions with clips of
// its own.
//
//   {"controller": "player", "clips": {"player_fire": "shotgun_fire", "player_reload": "shotgun_reload_shell"}}
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"

namespace engine {

class AnimatorOverrideSet {
public:
    std::string name;
    std::string file;
    std::string controllerName;
    std::shared_ptr<const AnimatorController> controller;
    // Original clip name -> replacement.
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips;

    // The replacement of a clip of the controller, or null when this set keeps it.
    const std::shared_ptr<const AnimationClip>* Find(std::string_view original) const;
};

// Reads a parsed override set file, loading its controller and clips; every content error goes to
// ctx. Null when the set is unusable.
std::shared_ptr<AnimatorOverrideSet> ReadAnimatorOverrideSet(const Json& j, const std::string& name, ReadContext& ctx);

}  // namespace engine
