// The save records a bot game can start from (shamble --autoplay --record new|veteran).
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "game/autoplay/autoplay_record.h"
#include "game/state/atomic_file.h"
#include "game/state/save_data.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

// Both records are built in one test because some veteran expectations are relative: cash and
// passed missions must equal the new player's, while weapons, kits and unlocked missions differ.
TEST(AutoplayRecord, NewIsTheAuthoredNewPlayerAndVeteranHasEverythingAtLevelThree) {
    test::World world;
    test::UseShippedAssets();
    std::string error;
    const auto fresh = game::AutoplayRecord("new", error);
    ASSERT_TRUE(fresh) << error;
    // The new player owns the two starters at level 0 and no grenades or medkits beyond the authored.
    EXPECT_TRUE(fresh->unlocked[0]);
    EXPECT_TRUE(fresh->unlocked[1]);
    EXPECT_FALSE(fresh->unlocked[7]);
    EXPECT_EQ(fresh->weaponLevel[3], 0);

    const auto vet = game::AutoplayRecord("veteran", error);
    ASSERT_TRUE(vet) << error;
    for (int i = 0; i < game::kWeaponCount; ++i) {
        EXPECT_TRUE(vet->unlocked[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(vet->weaponLevel[static_cast<size_t>(i)], 3) << i;
    }
    EXPECT_EQ(vet->grenadeCount, 5);
    EXPECT_EQ(vet->medkitCount, 5);
    EXPECT_EQ(vet->cash, fresh->cash);
    for (bool open : vet->unlockedLevel) EXPECT_TRUE(open) << "a veteran may start any mission";
    EXPECT_EQ(vet->passedLevel, fresh->passedLevel) << "but has passed none";
    // The raised record also has to pass the game's own check of player data, so a level or count
    // set for the veteran must stay within what that check accepts.
    EXPECT_TRUE(game::CheckPlayerData(*vet, error)) << error;

    // An unknown name yields an empty result, and the message must repeat the rejected word.
    EXPECT_FALSE(game::AutoplayRecord("expert", error));
    EXPECT_NE(error.find("expert"), std::string::npos);
}

TEST(AutoplayRecord, IsWrittenAsTheSaveFileOfTheDataFolder) {
    test::World world;
    test::UseShippedAssets();
    std::string error;
    ASSERT_TRUE(game::WriteAutoplayRecord("veteran", error)) << error;
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0;
    ASSERT_EQ(game::ReadFileStart(game::SaveData::FilePath(), 1 << 16, bytes, fileSize, error), game::ReadResult::Ok)
        << error;
    game::PlayerData d;
    ASSERT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
    // Whole records are compared, and the expected one is built afresh here, so building the same
    // name twice must give equal records.
    EXPECT_EQ(d, *game::AutoplayRecord("veteran", error));
}

}  // namespace
