// The player's loop through real input on the real scenes: a game of arena 1 that ends and pays,
// the way back to the main menu, a grenade bought with the cash, and the next game taking it along.
#include "frontend/menu_fixture.h"

#include "game/autoplay/autoplay_bot.h"
#include "game/player/player_health.h"
#include "game/weapons/weapon_controller.h"

namespace {

using test::MenuTest;
using Bot = game::AutoplayBot;

class Loop : public MenuTest {
protected:
    // Frames until `done`, with a little real time for the loader's thread; at most ~40 s.
    template <class F>
    bool StepUntil(F done, Bot* bot = nullptr) {
        return StepWithBot(done, bot, 8000);
    }
};

TEST_F(Loop, PlayEarnBuyAndPlayWithIt) {
    const int cashBefore = stats->cash, grenadesBefore = stats->grenadeCount;
    {
        game::AutoplayOptions o;
        o.arena = 1;
        Bot bot(world.engine(), o);
        ASSERT_TRUE(StepUntil([&] { return bot.phase() == Bot::Phase::Playing || bot.finished(); }, &bot))
            << bot.failure();
        ASSERT_EQ(bot.phase(), Bot::Phase::Playing) << bot.failure();
        // The game ends the way a player's does when the zombies win.
        engine::FindWithTag("Player")->GetComponent<game::PlayerHealth>()->curHealth = -1;
        ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, &bot));
        ASSERT_EQ(bot.phase(), Bot::Phase::Ended) << bot.failure();
    }
    const int earned = stats->cash - cashBefore;
    EXPECT_GT(earned, 0) << "the end of a game pays";
    EXPECT_EQ(FileRecord().cash, stats->cash);

    TapAt("Canvas/GameEndMenu/MainMenuButton");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::ActiveSceneName() == "MainMenu"; }));
    world.Step(2);
    ASSERT_TRUE(Shown("MainMenu")) << "back on the main page";
    EXPECT_EQ(TextOf("TopBar/CashPill/Value"), std::to_string(stats->cash));

    Tap("MainMenu/ItemsButton");
    Tap("ItemsMenu/Grenades/BuyButton");
    EXPECT_EQ(stats->grenadeCount, grenadesBefore + 1);
    EXPECT_EQ(FileRecord().grenadeCount, grenadesBefore + 1);
    Tap("ItemsMenu/BackButton");

    Tap("MainMenu/ArenaButton");
    Tap("ArenaMenu/ArenaButton1");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::ActiveSceneName() == "Level1"; }));
    world.Step(3);
    auto* wc = engine::FindWithTag("Player")->GetComponent<game::WeaponController>();
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->grenadeKitCount, std::min(grenadesBefore + 1, 5));
}

}  // namespace
