// The bot on the real scenes, headless: from the first scene through the main menu's arena button
// and the loading screen into the arena, and what it says when it cannot get there.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/modes/arena_spawner.h"
#include "game/player/player_health.h"
#include "support/real_game.h"

namespace {

using Bot = game::AutoplayBot;

// A game on the real content with the systems of a headless run.
class ArenaGame : public test::RealGame {
public:
    ArenaGame() : RealGame(11) { EXPECT_TRUE(world.LoadScene("FirstScene")); }

    // Frames until the bot is done or `maxFrames` have run; the loader works on its own thread, so
    // the loading screen's frames leave it some time.
    void Run(Bot& bot, long maxFrames) {
        for (long i = 0; i < maxFrames && !bot.finished(); ++i) {
            bot.BeforeFrame();
            world.Step();
            if (bot.phase() == Bot::Phase::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(ArenaRun, SaysWhyItCannotReachTheLevel) {
    struct Case {
        const char* what;
        int arena;
        double loadTimeout;
        const char* message;
    } cases[] = {
        {"no such button", 4, 30, "no button CanvasMenu/Screen/ArenaMenu/ArenaButton4 in the main menu"},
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

// Arena 1 for a bounded stretch of game time: the waves come one after the other as their quotas
// fall, the bot shoots, and the zombies get at it.
TEST(ArenaRun, TheBotFightsThroughTheFirstWavesOfArenaOne) {
    ArenaGame game;
    game::AutoplayOptions o;
    o.arena = 1;
    o.gameTimeLimit = 480;  // a bot that keeps its distance well may take a few waves to be caught
    Bot bot(game.world.engine(), o);
    // Until the third wave is on and the zombies have drawn blood, within the game-time limit.
    for (long i = 0; i < 60L * 540 && !bot.finished() && !(bot.wave() >= 3 && bot.damageTaken() > 0); ++i) {
        bot.BeforeFrame();
        game.world.Step();
        if (bot.phase() == Bot::Phase::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(bot.phase(), Bot::Phase::Failed) << bot.failure();

    const auto& waves = bot.waves();
    ASSERT_GE(waves.size(), 3u) << "reached wave " << bot.wave() << " with " << bot.kills() << " kills";
    auto* spawner = game.world.engine().FindWithTag("ArenaSpawner")->GetComponent<game::ArenaSpawner>();
    ASSERT_NE(spawner, nullptr);
    int quotas = 0;
    for (size_t i = 0; i < waves.size(); ++i) {
        EXPECT_EQ(waves[i].wave, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GT(waves[i].time, waves[i - 1].time);
            // A wave begins the moment the one before it has its kills.
            quotas += spawner->totalEnemyCount[i - 1];
            EXPECT_GE(waves[i].kills, quotas);
        }
    }
    EXPECT_GT(bot.cartridgesFired(), bot.kills()) << "most zombies take more than one round";
    EXPECT_GT(bot.damageTaken(), 0.f);
}

// The player's death ends the game for the bot too: it waits for the result panel and reads it.
TEST(ArenaRun, ReadsTheResultPanelAfterThePlayerDies) {
    ArenaGame game;
    game::AutoplayOptions o;
    o.arena = 1;
    o.gameTimeLimit = 60;
    Bot bot(game.world.engine(), o);
    for (long i = 0; i < 60L * 120 && bot.phase() != Bot::Phase::Playing && !bot.finished(); ++i) {
        bot.BeforeFrame();
        game.world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(bot.phase(), Bot::Phase::Playing) << bot.failure();
    game.Run(bot, 30);
    game.world.engine().FindWithTag("Player")->GetComponent<game::PlayerHealth>()->curHealth = -10;
    game.Run(bot, 60L * 30);
    ASSERT_EQ(bot.phase(), Bot::Phase::Ended) << bot.failure();
    ASSERT_EQ(bot.resultTexts().size(), 3u);
    EXPECT_EQ(bot.resultTexts()[0], "SURVIVED FOR 1 WAVES");
    EXPECT_EQ(bot.resultTexts()[1], std::to_string(bot.kills()) + " ZOMBIES KILLED");
    EXPECT_EQ(bot.resultTexts()[2], "2 CASH EARNED");
}

// The same seed gives the same game: the loading takes the same frames on any machine, and the
// bot decides from what it sees alone.
TEST(ArenaRun, TheSameSeedPlaysTheSameGame) {
    struct Outcome {
        engine::Vector3 at;
        int kills, cartridges;
        float damage;
    };
    auto play = [] {
        ArenaGame game;
        engine::Random::InitState(23);
        game::AutoplayOptions o;
        o.gameTimeLimit = 45;
        Bot bot(game.world.engine(), o);
        game.Run(bot, 60L * 120);
        EXPECT_TRUE(bot.timeLimitReached()) << bot.failure();
        return Outcome{game.world.engine().FindWithTag("Player")->transform().position(), bot.kills(),
                       bot.cartridgesFired(), bot.damageTaken()};
    };
    const Outcome a = play(), b = play();
    EXPECT_EQ(a.at, b.at);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_EQ(a.cartridges, b.cartridges);
    EXPECT_EQ(a.damage, b.damage);
    EXPECT_GT(a.cartridges, 0);
}

}  // namespace
