#pragma once
// Names of the game's sounds, as scenes and templates write them ("clip": "walker_idle_a"):
//
//   weapon<N>_shot, weapon<N>_reload_a, weapon<N>_reload_b   N = weapon number 0-7
//   weapon_switch, melee_swing, player_hit, medkit
//   <kind>_idle_a, <kind>_idle_b, <kind>_attack_a, <kind>_attack_b, <kind>_charge
//       kind = walker, runner, leaper, spitter, brute, bloater
//   blood_hit, area_hit, vomit, explosion, grenade_tick, bloater_burst, pickup, ui_click
//   heartbeat, head_shot, sting_wave, sting_victory, sting_defeat
//   music_menu, music_level1, music_level2, music_level3   (made to loop)
//   ambience_level1, ambience_level2, ambience_level3   (made to loop)
//
// Every name is synthesised by the sound library; a name not listed here is a content error.
#include <string>
#include <vector>

namespace engine {

// All names, in the library's order.
const std::vector<std::string>& SoundNames();

}  // namespace engine
