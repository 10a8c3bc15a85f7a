#pragma once
// WeaponUpgrades: the weapon records and the two equipped slots, on the persistent object tagged
// "GameController". Loading the save file copies each weapon's level and unlock into the records
// and the slot numbers into weapon1 and weapon2; a level's weapons read their values from here.
#include <array>

#include "engine/core/component.h"
#include "engine/data/schema.h"
#include "game/weapons/the_weapon.h"

namespace game {

inline constexpr int kWeaponRecords = kWeaponCount;

class WeaponUpgrades : public engine::Component {
public:
    std::array<TheWeapon, kWeaponRecords> weapon{};  // by weapon number 0-7
    int weapon1 = 0;  // weapon number 0-7 in slot 1
    int weapon2 = 1;  // weapon number 0-7 in slot 2

    static void Describe(engine::Schema<WeaponUpgrades>& s);
};

}  // namespace game
