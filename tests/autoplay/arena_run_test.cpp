// The bot on the real scenes, headless: from the first scene through the main menu's arena button
// and the loading screen into the arena, and what it says when it cannot get there.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/autoplay/autoplay_bot.h"
#include "support/world.h"

namespace {

using Bot = game::AutoplayBot;

// A game on the real content with the systems of a headless run.
class ArenaGame {
public:
    ArenaGame() {
        engine::Application::SetAssetsPath(SHAMBLE_ASSETS_DIR);
        engine::Application::SetDataDirOverride(world.dataDir().string());
        engine::Application::SetSystemMemoryOverride(4000);
        engine::Assets::ClearCache();
        engine::Screen::SetActualSize(1280, 720);
        engine::InstallSystems(world.engine(), {});
        engine::Random::InitState(11);
        EXPECT_TRUE(world.LoadScene("FirstScene"));
    }
    ~ArenaGame() { engine::Assets::ClearCache(); }

    // Frames until the bot is done or `maxFrames` have run; the loader works on its own thread, so
    // the loading screen's frames leave it some time.
    void Run(Bot& bot, long maxFrames) {
        for (long i = 0; i < maxFrames && !bot.finished(); ++i) {
            bot.BeforeFrame();
            world.Step();
            if (bot.phase() == Bot::Phase::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    test::World world;
};

TEST(ArenaRun, SaysWhyItCannotReachTheLevel) {
    struct Case {
        const char* what;
        int arena;
        double loadTimeout;
        const char* message;
    } cases[] = {
        {"no such button", 4, 30, "no button CanvasMenu/MainMenu/ArenaButton4 in the main menu"},
        {"too slow to load", 1, 0.0, "no "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaGame game;
        game::AutoplayOptions o;
        o.arena = c.arena;
        o.loadTimeoutSeconds = c.loadTimeout;
        Bot bot(game.world.engine(), o);
        game.Run(bot, 2000);
        EXPECT_EQ(bot.phase(), Bot::Phase::Failed);
        EXPECT_NE(bot.failure().find(c.message), std::string::npos) << bot.failure();
    }
}

}  // namespace
