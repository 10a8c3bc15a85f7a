// The arena content: the wave tables' check, and an arena game on the real Level1 with the real
// zombies, the real player and its HUD, and the level canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/data/asset.h"
#include "engine/data/validate.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "modes_fixture.h"
#include "support/shipped_assets.h"

namespace modestest {
namespace {

// Validates the whole content but keeps just the messages that name the scene the cases write, so
// complaints about other content don't count.
std::vector<std::string> ArenaErrors() {
    std::vector<std::string> out;
    for (const std::string& e : engine::ValidateContent())
        if (e.find("scenes/Level.json") != std::string::npos) out.push_back(e);
    return out;
}

struct TableCase {
    const char* what;
    Tables tables;
    const char* error;  // "" for none
};

// Applies f to a fresh set of default tables, so a case spells out just what it changes.
Tables With(std::function<void(Tables&)> f) {
    Tables t;
    f(t);
    return t;
}

TEST(ArenaTables, EveryWavesQuotaMustBeReachable) {
    const TableCase cases[] = {
        {"each wave brings its quota", Tables{}, ""},
        {"leftovers make up for a short wave", With([](Tables& t) {
             // The check adds up zombies and quotas over the waves so far, so wave 1's surplus
             // covers wave 2, which brings none.
             t.count[0] = 5;
             t.count[1] = 0;
         }),
         ""},
        {"a short wave with nothing left over", With([](Tables& t) { t.count[2] = 1; }),
         "wave 3 needs 6 kills in all but only 5 zombies are spawned by then"},
        {"bosses count", With([](Tables& t) {
             // Index 4 is wave 5, where the boss makes up for the missing ordinary zombie.
             t.count[4] = 1;
             t.bosses[4] = {"enemies/TinyBoss"};
         }),
         ""},
        {"no kinds to draw from", With([](Tables& t) { t.kinds.clear(); }), "lists no kinds"},
    };
    for (const auto& c : cases) {
        // Each case writes the same three templates into its own World, so the tables are what
        // differs.
        test::World world;
        world.WriteTemplate("enemies/TinyA", TinyZombie("TinyA", 1000));
        world.WriteTemplate("enemies/TinyB", TinyZombie("TinyB", 2000));
        world.WriteTemplate("enemies/TinyBoss", TinyZombie("TinyBoss", 5000));
        world.WriteScene("Level", Level(c.tables));
        const auto errors = ArenaErrors();
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            // One bad table must give exactly one message, and the assertion also guards the
            // errors[0] below.
            ASSERT_EQ(errors.size(), 1u) << c.what;
            // In the wave 3 case the first two waves bring four zombies and the third just one,
            // five against the six kills needed.
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
        }
    }
}

// The real Level1 as arena 1.
TEST(ArenaContent, Level1SpawnsTheFirstWaveOfRealZombiesAndPauseHidesBothHuds) {
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    test::World world;
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    engine::InstallSystems(world.engine(), engine::EngineOptions{});
    // A fixed seed makes the spawner's draws of kinds and points repeat from run to run.
    engine::Random::InitState(3);
    GameObject* menuObject = world.engine().CreateObject("CanvasMenu");
    menuObject->tag = "CanvasMenu";
    auto* menu = menuObject->AddComponent<game::MenuButtons>();
    ASSERT_TRUE(world.LoadScene("Level1"));
    // The choice has to be in place before the first Step, when the level's components start,
    // because a spawner that finds no arena chosen switches itself off.
    menu->loadedArenaNum = menu->loadedSceneNum = 1;

    // At 60 steps a second this is two seconds, enough for the last zombie's short wait, after
    // which it gets its target and level.
    world.Step(120);
    GameObject* spawnerObject = engine::FindWithTag("ArenaSpawner");
    ASSERT_TRUE(spawnerObject);
    auto* spawner = spawnerObject->GetComponent<game::ArenaSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->wave, 1);
    EXPECT_EQ(world.engine().Find("Canvas/GameMenu/WavePanel/WaveText")->GetComponent<engine::Text>()->text,
              "Wave 1/20");

    std::set<std::pair<float, float>> points;
    for (auto* child : spawnerObject->transform().children()) points.insert({child->position().x, child->position().z});
    const auto zombies = engine::FindObjectsWithTag("Enemy");
    // The tables count from 0, so wave 1 reads index 0.
    ASSERT_EQ(static_cast<int>(zombies.size()), spawner->enemySpawnCount[0]) << "wave 1 is out within 2 s";
    GameObject* player = engine::FindWithTag("Player");
    for (GameObject* z : zombies) {
        auto* e = z->GetComponent<game::Enemy>();
        ASSERT_TRUE(e) << z->name;
        EXPECT_EQ(e->target.get(), player);
        EXPECT_EQ(z->GetComponent<game::EnemyLevel>()->zombieLevel, spawner->zombieLevel[0]);
        EXPECT_GT(e->curHealth, 0);
    }

    // Escape: the level's panel and the player's HUD both go, the pause panel shows.
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    // The press gets a step of its own before the release is queued, so the two fall in different
    // frames.
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    world.Step();
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(world.engine().Find("Canvas/PauseMenu")->activeSelf());
    EXPECT_FALSE(world.engine().Find("Canvas/GameMenu")->activeSelf());
    EXPECT_FALSE(world.engine().Find("Player/HUD")->activeSelf());
    // Input state is shared by the whole process, so it is cleared for the tests that follow.
    engine::Input::Reset();
}

}  // namespace
}  // namespace modestest
