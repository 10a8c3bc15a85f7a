#pragma once
// Reading clip files, with the authoring helpers expanded at load.
//
//   {
//     "length": 1.2,                 // seconds, > 0
//     "loop": true,                  // default false
//     "bones": {
//       // keys per bone: times (seconds) with Euler degrees [x, y, z] and/or positions [x, y, z]
//       "Hips": {"times": [0, 0.3, 0.6, 0.9], "position": [[0, 1, 0], [0, 0.96, 0], [0, 1, 0], [0, 0.96, 0]]},
//       "Hips/LeftUpperLeg": {"times": [0, 0.6], "rotation": [[-25, 0, 0], [25, 0, 0]]},
//       // a mirrored limb: the keys of another bone reflected left to right (x -> -x), half a
//       // cycle later
//       "Hips/RightUpperLeg": {"mirror": "Hips/LeftUpperLeg", "phase": 0.5},
//       // a held pose: one value, no times
//       "Hips/Spine": {"rotation": [12, 0, 0]}
//     },
//     "root": {"velocity": [0, 0, 0.75]},  // or {"times": [...], "position": [[...]], "yaw": [...]}
//     "events": [{"time": 0.45, "method": "CanHitTrue"}, {"time": "end", "method": "EndAttack"}]
//   }
//
// Cycles: in a looping clip every curve is a cycle unless its bone says "cycle": false. A cycle
// starts with a key at 0 and, when its last key is before the end, closes with the first key's
// value at `length`, so the loop is seamless. "phase" (0..1, cycles only) shifts a curve by that
// fraction of the length: the bone is that far ahead in its cycle.
//
// Root motion: "velocity" (metres per second in the facing frame) and "turn" (degrees per second)
// make a steady curve over the clip; explicit keys give any path. A looping clip repeats its curve's
// displacement every loop.
//
// Bone paths are not checked here (rigs vary); times, shapes and names are.
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"

namespace engine {

// Reads a parsed clip file; every content error goes to ctx. Null when the clip is unusable.
std::shared_ptr<AnimationClip> ReadAnimationClip(const Json& j, const std::string& name, ReadContext& ctx);

}  // namespace engine
