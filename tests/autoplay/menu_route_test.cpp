// The bot's way through the menu on the real scenes: an arena through the arena page, a mission
// through the campaign map and the campaign's mission list, and what it says when the menu refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/data/scene_manager.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/state/menu_buttons.h"
#include "game/state/save_data.h"
#include "support/real_game.h"

namespace {

using Bot = game::AutoplayBot;

struct MenuGame : test::RealGame {
    MenuGame() : RealGame(3) { EXPECT_TRUE(world.LoadScene("FirstScene")); }
    // Frames until the bot plays or gives up.
    void RunUntilPlaying(Bot& bot) {
        for (long i = 0; i < 60L * 120 && bot.phase() != Bot::Phase::Playing && !bot.finished(); ++i) {
            bot.BeforeFrame();
            world.Step();
            if (bot.phase() == Bot::Phase::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(MenuRoute, TheChoiceReachesItsLevelThroughThePages) {
    struct Case {
        const char* what;
        int arena, mission;
        bool unlockFirst;  // the mission is opened in the record before the bot starts
        const char* level;
        int levelNum, arenaNum, sceneNum;
    } cases[] = {
        {"arena 2 through the arena page", 2, 0, false, "Level2", 0, 2, 2},
        {"mission 1 through the campaign map", 1, 1, false, "Level1", 1, 0, 1},
        {"mission 45 of the third campaign", 1, 45, true, "Level3", 45, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuGame game;
        game::AutoplayOptions o;
        o.arena = c.arena;
        o.mission = c.mission;
        Bot bot(game.world.engine(), o);
        if (c.unlockFirst) {
            // The controller exists from the main menu's first frame on.
            while (engine::SceneManager::ActiveSceneName() != "MainMenu") {
                bot.BeforeFrame();
                game.world.Step();
            }
            game::SaveData::instance->unlockedLevel[static_cast<size_t>(c.mission - 1)] = true;
        }
        game.RunUntilPlaying(bot);
        ASSERT_EQ(bot.phase(), Bot::Phase::Playing) << bot.failure();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.level);
        const game::MenuButtons* menu = game::MenuButtons::instance.get();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->loadedLevelNum, c.levelNum);
        EXPECT_EQ(menu->loadedArenaNum, c.arenaNum);
        EXPECT_EQ(menu->loadedSceneNum, c.sceneNum);
    }
}

TEST(MenuRoute, ALockedMissionIsReportedNotWaitedFor) {
    MenuGame game;
    game::AutoplayOptions o;
    o.mission = 7;
    Bot bot(game.world.engine(), o);
    game.RunUntilPlaying(bot);
    ASSERT_EQ(bot.phase(), Bot::Phase::Failed);
    EXPECT_NE(bot.failure().find("mission 7 is locked"), std::string::npos) << bot.failure();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

}  // namespace
