#pragma once
// Recipes for hits, healing, pickups, explosions and the interface.
#include "engine/audio/synth/signal.h"

namespace engine::recipes {

inline constexpr float kEffectRate = 44100.f;

synth::Signal PlayerHit();     // a blow to the body and a grunt
synth::Signal Medkit();        // a wrapper torn open, a rising chime
synth::Signal BloodHit();      // a bullet or blade into flesh
synth::Signal AreaHit();       // a brute's fists on the ground
synth::Signal Vomit();         // a retch and a splashing stream
synth::Signal Explosion();     // a hand grenade
synth::Signal GrenadeTick();   // a live grenade's fuse: one short metallic tick
synth::Signal BloaterBurst();  // a bloater bursting: a wet blast
synth::Signal Pickup();        // cash, ammunition or a health kit taken
synth::Signal UiClick();       // a menu button
synth::Signal Heartbeat();     // one low double thump of a racing heart (the low-health pulse)
synth::Signal HeadShot();      // a head hit: a bright crack over a wet knock, set apart from body hits

}  // namespace engine::recipes
