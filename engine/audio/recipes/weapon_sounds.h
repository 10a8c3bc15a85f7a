#pragma once
// Recipes for the player's weapons: shots of the eight firearms, their two reload sounds, the
// weapon switch and the machete swing.
#include "engine/audio/synth/signal.h"

namespace engine::recipes {

inline constexpr int kWeaponCount = 8;
inline constexpr float kWeaponRate = 44100.f;  // shots need the top octave for their crack

// How heavy a weapon's shot sounds, 0..1: its length and low end grow with it. Weapon numbers 0-7.
float ShotWeight(int weapon);
synth::Signal WeaponShot(int weapon);
// part 0: the first reload sound (magazine or shell out, cylinder open), part 1: the second
// (magazine in and the action worked, pump racked, cylinder closed).
synth::Signal WeaponReload(int weapon, int part);
synth::Signal WeaponSwitch();
synth::Signal MeleeSwing();

}  // namespace engine::recipes
