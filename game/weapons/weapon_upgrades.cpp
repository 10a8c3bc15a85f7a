#include "game/weapons/weapon_upgrades.h"

namespace game {

namespace {
void CheckSlot(const int& v, engine::ReadContext& c) {
    if (v < 0 || v >= kWeaponRecords) c.Error("a weapon slot holds a weapon number 0 to 7, found " + std::to_string(v));
}
}  // namespace

void WeaponUpgrades::Describe(engine::Schema<WeaponUpgrades>& s) {
    s.Field("weapon", &WeaponUpgrades::weapon)
        .Field("weapon1", &WeaponUpgrades::weapon1, CheckSlot)
        .Field("weapon2", &WeaponUpgrades::weapon2, CheckSlot);
}

}  // namespace game
