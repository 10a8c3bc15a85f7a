#pragma once
// Recipes for the looping background of each level: wind and the distant life of the place.
#include "engine/audio/synth/signal.h"

namespace engine::recipes {

inline constexpr int kLevelCount = 3;
inline constexpr float kAmbienceRate = 16000.f;  // wind and far sounds have no top octaves
inline constexpr float kAmbienceLoop = 12.f;     // seconds per loop

// level 1: farmstead at dusk (wind over fields, crickets, a crow); 2: small town (wind in the
// alleys, a far rumble, a siren, a dog); 3: harbour at night (wind, water on the docks, a foghorn,
// creaking wood, a buoy bell). Seamless loops.
synth::Signal Ambience(int level);

}  // namespace engine::recipes
