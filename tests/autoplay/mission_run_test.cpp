// The campaign on the real scenes, headless, played with fingers only: a new player's record taps
// "MISSION 1" in the main menu, the bot wins the mission in Level1, and the save file then holds
// mission 1 passed and mission 2 unlocked, with the reward credited; the next mission then starts
// from the same menu. And the bot's word when a mission cannot be started.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/scene_manager.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/modes/mission_controller.h"
#include "game/state/player_data.h"
#include "support/real_game.h"

namespace {

using Bot = game::AutoplayBot;

class MissionGame : public test::RealGame {
public:
    MissionGame() : RealGame(1) { EXPECT_TRUE(world.LoadScene("FirstScene")); }

    void Run(Bot& bot, long maxFrames) {
        for (long i = 0; i < maxFrames && !bot.finished(); ++i) {
            bot.BeforeFrame();
            world.Step();
            if (bot.phase() == Bot::Phase::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    game::PlayerData FileRecord() {
        std::ifstream in(world.dataDir() / "playerInfo.dat", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        game::PlayerData d;
        std::string error;
        EXPECT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
        return d;
    }
};

TEST(MissionRun, ANewPlayerWinsMissionOneFromTheMenuAndFindsMissionTwoUnlockedInTheSaveFile) {
    MissionGame game;
    game::AutoplayOptions o;
    o.mission = 1;
    o.gameTimeLimit = 300;
    Bot bot(game.world.engine(), o);
    game.Run(bot, 60L * 400);
    ASSERT_EQ(bot.phase(), Bot::Phase::Ended) << bot.failure();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Level1");
    ASSERT_GE(bot.resultTexts().size(), 3u);
    EXPECT_EQ(bot.resultTexts()[0], "VICTORY");
    auto* mc = game.world.engine().FindWithTag("MissionController")->GetComponent<game::MissionController>();
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->missionNumber, 1);
    EXPECT_GE(bot.kills(), mc->missionEnemyCount[0]);
    const int reward = mc->missionCashCount[0];
    EXPECT_EQ(bot.resultTexts()[2], std::to_string(reward) + " CASH EARNED");

    const game::PlayerData d = game.FileRecord();
    EXPECT_TRUE(d.passedLevel[0]);
    EXPECT_TRUE(d.unlockedLevel[1]) << "mission 2 unlocked";
    EXPECT_FALSE(d.unlockedLevel[2]);
    EXPECT_FALSE(d.firstTime);
    // A new player's 500, the reward and whatever cash the fallen dropped and the bot picked up.
    EXPECT_GE(d.cash, 500 + reward);
}

TEST(MissionRun, ALockedMissionIsNotStartedAndTheBotSaysSo) {
    for (int mission : {2, 30}) {
        SCOPED_TRACE(mission);
        MissionGame game;
        game::AutoplayOptions o;
        o.mission = mission;
        Bot bot(game.world.engine(), o);
        game.Run(bot, 2000);
        EXPECT_EQ(bot.phase(), Bot::Phase::Failed);
        EXPECT_NE(bot.failure().find("is locked in this record"), std::string::npos) << bot.failure();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    }
}

}  // namespace
