#pragma once
// Recipes for the music: slow, low, tense loops under the fighting (one per level and one for the
// menu) and the short stings of a wave's start, a victory and a defeat. Everything is mixed quiet
// (peaks well under the effects) so the shots and the zombies stay in front.
#include "engine/audio/synth/signal.h"

namespace engine::recipes {

inline constexpr float kMusicRate = 22050.f;
inline constexpr float kMusicLoop = 16.f;  // seconds per loop: four chords of four seconds

// level 1: A minor over a drone, a heartbeat pulse; 2: D minor, a ticking pulse and a far high
// bell; 3: F sharp minor, slower and lower, a buoy-like bell. 0: the menu, C minor, calmer.
synth::Signal Music(int level);

synth::Signal StingWave();     // a wave begins: two low swells and a hit
synth::Signal StingVictory();  // a rising major arpeggio over a held chord
synth::Signal StingDefeat();   // a falling minor line into a low drone

}  // namespace engine::recipes
