#pragma once
// Recipes for the zombies' voices: a rough throat (a pitched buzz with breath and a growl) shaped
// by the formants of a vowel, one voice per kind of zombie.
#include <array>
#include <string_view>

#include "engine/audio/synth/signal.h"

namespace engine::recipes {

inline constexpr std::array<std::string_view, 6> kZombieKinds = {"walker",  "runner", "leaper",
                                                                 "spitter", "brute",  "bloater"};
inline constexpr float kVoiceRate = 22050.f;  // voices live below 5 kHz

enum class ZombieCall { IdleA, IdleB, AttackA, AttackB, Charge };

// kind: index into kZombieKinds.
synth::Signal ZombieVoice(int kind, ZombieCall call);

}  // namespace engine::recipes
