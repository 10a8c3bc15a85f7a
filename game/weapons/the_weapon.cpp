/*
 * Binds the fields of a weapon's shop record to their names in the data, and attaches range checks
 * to the level, the fire clip speeds and the clip sizes. Each check receives the value read and
 * reports through the ReadContext.
 */
#include "game/weapons/the_weapon.h"

namespace game {

void TheWeapon::Describe(engine::Schema<TheWeapon>& s) {
    s.Field("weaponLevel", &TheWeapon::weaponLevel,
            [](const int& v, engine::ReadContext& c) {
                // The level indexes the four-entry tables, so 4 would read past their end. The
                // text spells out 0 to 3 and must change along with kWeaponLevels.
                if (v < 0 || v >= kWeaponLevels) c.Error("weaponLevel must be 0 to 3, found " + std::to_string(v));
            })
        .Field("showcaseObject", &TheWeapon::showcaseObject)
        .Field("name", &TheWeapon::name)
        .Field("unlocked", &TheWeapon::unlocked)
        .Field("cost", &TheWeapon::cost)
        .Field("damage", &TheWeapon::damage)
        .Field("headshotDamage", &TheWeapon::headshotDamage)
        .Field("rateOfFire", &TheWeapon::rateOfFire)
        .Field("rateOfFireAnimation", &TheWeapon::rateOfFireAnimation,
               [](const std::array<float, kWeaponLevels>& v, engine::ReadContext& c) {
                   // Written as !(f > 0) so that NaN is refused too; f <= 0 would let it through.
                   for (float f : v)
                       if (!(f > 0)) c.Error("rateOfFireAnimation entries must be above 0 (a clip speed)");
               })
        .Field("range", &TheWeapon::range)
        .Field("clipSize", &TheWeapon::clipSize,
               [](const std::array<int, kWeaponLevels>& v, engine::ReadContext& c) {
                   // Each bad entry is reported separately: {6, 0, 8, 0} calls Error twice.
                   for (int n : v)
                       if (n < 1) c.Error("clipSize entries must be at least 1");
               })
        .Field("maxAmmo", &TheWeapon::maxAmmo)
        .Field("recoilPower", &TheWeapon::recoilPower)
        .Field("maxRecoil", &TheWeapon::maxRecoil);
}

}  // namespace game
