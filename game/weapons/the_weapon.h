#pragma once
// TheWeapon: one weapon's shop record, eight of them in WeaponUpgrades.weapon (weapon numbers 0-7).
// The per-level tables are indexed by weaponLevel and always have four entries (levels 0-3).
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/state/player_data.h"

namespace game {

// kWeaponLevels (4) and kWeaponCount (8) come with the player record.

struct TheWeapon {
    int weaponLevel = 0;                              // 0..3; set by loading the save file, raised by upgrades
    engine::Ref<engine::GameObject> showcaseObject;   // the model in the shop display
    std::string name;                                 // display name in the shop
    bool unlocked = false;                            // bought
    std::array<int, kWeaponLevels> cost{};            // [0] price to buy; [k] upgrade from level k-1 to k; cash >= 0
    std::array<int, kWeaponLevels> damage{};          // body hit, health points >= 0
    std::array<int, kWeaponLevels> headshotDamage{};  // head hit, health points >= 0
    std::array<float, kWeaponLevels> rateOfFire{};    // shop display only (100 / entry); > 0
    std::array<float, kWeaponLevels> rateOfFireAnimation{};  // fire clip playback speed, > 0
    std::array<int, kWeaponLevels> range{};                  // metres, > 0
    std::array<int, kWeaponLevels> clipSize{};               // rounds, >= 1
    std::array<int, kWeaponLevels> maxAmmo{};                // reserve rounds, >= 0
    std::array<float, kWeaponLevels> recoilPower{};          // degrees per shot, >= 0
    std::array<float, kWeaponLevels> maxRecoil{};            // degrees, >= 0

    static void Describe(engine::Schema<TheWeapon>& s);
};

}  // namespace game
