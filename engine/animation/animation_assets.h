#pragma once
// The animation module's asset kinds and their content check:
//   "clip"         assets/clips/<name>.json        (clip_reader.h)
//   "controller"   assets/controllers/<name>.json  (animator_controller.h)
//   "override set" assets/overrides/<name>.json    (animator_override_set.h)
// `shamble --validate` reads every file of the three folders and reports each error with file and
// JSON path; animators in scenes and templates check their clip events against their object.
#include <memory>
#include <string>

#include "engine/data/read_context.h"

namespace engine {

class AnimationClip;
class AnimatorController;
class AnimatorOverrideSet;

// Registers the three loaders and the content check (called by RegisterEngine).
void RegisterAnimationAssets();

// Reads one file now, every error into ctx (the loaders and the content check use these).
std::shared_ptr<AnimationClip> ReadClipFile(const std::string& name, ReadContext& ctx);
std::shared_ptr<AnimatorController> ReadControllerFile(const std::string& name, ReadContext& ctx);
std::shared_ptr<AnimatorOverrideSet> ReadOverrideSetFile(const std::string& name, ReadContext& ctx);

}  // namespace engine
