// The weapon records: loading the save file sets levels, unlocks and slots, and each weapon takes the
// values of its level when the level starts.
#include "player/player_fixture.h"

namespace playertest {
namespace {

class WeaponRecords : public PlayerWorld {};

TEST_F(WeaponRecords, LoadingTheSaveFileSetsLevelsUnlocksAndSlots) {
    save().weaponLevel = {0, 1, 0, 3, 0, 0, 2, 0};
    save().unlocked = {true, true, false, true, false, false, true, false};
    save().weapon1 = 6;
    save().weapon2 = 3;
    ASSERT_TRUE(save().Save());
    save().weaponLevel = {};
    save().weapon1 = 0;
    world.Step(2);  // SaveData reads the file as it starts, before the player's weapons start
    EXPECT_EQ(upgrades().weapon[3].weaponLevel, 3);
    EXPECT_EQ(upgrades().weapon[6].weaponLevel, 2);
    EXPECT_TRUE(upgrades().weapon[6].unlocked);
    EXPECT_FALSE(upgrades().weapon[5].unlocked);
    EXPECT_EQ(upgrades().weapon1, 6);
    EXPECT_EQ(upgrades().weapon2, 3);
    EXPECT_EQ(wc().curWeapon.get(), weaponObject(6));
    const game::TheWeapon& w = upgrades().weapon[6];
    EXPECT_EQ(weapon(6).maxClipAmmo, w.clipSize[2]);
    EXPECT_EQ(weapon(6).curAmmo, w.maxAmmo[2]);
    EXPECT_EQ(weapon(6).weaponRange, w.range[2]);
    EXPECT_FLOAT_EQ(weapon(6).recoilPower, w.recoilPower[2]);
    EXPECT_FLOAT_EQ(weapon(6).fireSpeedMultiplier, w.rateOfFireAnimation[2]);
}

TEST_F(WeaponRecords, AReserveAboveItsCapacityIsCutOnTheNextFrame) {
    world.Step(2);
    const int max = weapon(0).maxAmmo;
    weapon(0).curAmmo += weapon(0).maxClipAmmo * 3;  // an ammunition pickup
    world.Step();
    EXPECT_EQ(weapon(0).curAmmo, max);
    EXPECT_EQ(wc().curAmmo, max);
    EXPECT_EQ(text(kAmmoText), std::to_string(max));
}

TEST_F(WeaponRecords, EveryWeaponHasItsOwnBalance) {
    // Distinct records: no two weapons share their damage, clip and range at level 0.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            const game::TheWeapon& x = upgrades().weapon[a];
            const game::TheWeapon& y = upgrades().weapon[b];
            EXPECT_FALSE(x.damage[0] == y.damage[0] && x.clipSize[0] == y.clipSize[0] && x.range[0] == y.range[0])
                << a << " " << b;
        }
    // Each upgrade makes a weapon stronger and steadier.
    for (int i = 0; i < 8; ++i)
        for (int l = 1; l < 4; ++l) {
            const game::TheWeapon& w = upgrades().weapon[i];
            EXPECT_GT(w.damage[l], w.damage[l - 1]) << i << " level " << l;
            EXPECT_LE(w.recoilPower[l], w.recoilPower[l - 1]) << i << " level " << l;
            EXPECT_GE(w.clipSize[l], w.clipSize[l - 1]) << i << " level " << l;
        }
}

}  // namespace
}  // namespace playertest
