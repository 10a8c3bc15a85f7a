// The arena's waves: the start, the advance on the quota, spawning over time at the wave's level,
// the end after wave 20, and the spawner's retreat in a mission game.
#include <gtest/gtest.h>

#include <set>

#include "modes_fixture.h"

namespace modestest {
namespace {

using engine::Vector3;

int Health(GameObject* z) { return z->GetComponent<game::Enemy>()->curHealth; }

TEST_F(ModesWorld, WaveOneStartsAtOnceAndSpawnsOverTimeAtItsLevel) {
    Tables t;
    t.count[0] = 3;
    t.level[0] = 4;
    t.bosses[0] = {"enemies/TinyBoss"};
    Load(t);
    world.Step();
    // The boss comes first, without a target and at its template's level for 0.1-0.2 s.
    ASSERT_EQ(zombies().size(), 1u);
    GameObject* boss = zombies()[0];
    EXPECT_EQ(boss->name, "TinyBoss");
    EXPECT_FALSE(boss->GetComponent<game::Enemy>()->target);
    EXPECT_EQ(Health(boss), 5010);
    EXPECT_EQ(text("Canvas/GameMenu/WavePanel/WaveText"), "Wave 1/20");

    // One spawn every 0.1 to 0.2 s: four zombies take between 0.3 and 0.8 s to come out.
    RealSeconds(0.28);
    EXPECT_LE(zombies().size(), 3u);
    RealSeconds(0.6);
    ASSERT_EQ(zombies().size(), 4u);
    RealSeconds(0.25);

    const std::set<std::pair<float, float>> points{{10, 0}, {-10, 0}, {0, 10}, {0, -10}};
    GameObject* player = Find("Player");
    for (GameObject* z : zombies()) {
        const Vector3 p = z->transform().position();
        EXPECT_TRUE(points.count({p.x, p.z})) << z->name << " at " << p.x << "," << p.z;
        EXPECT_EQ(z->GetComponent<game::Enemy>()->target.get(), player) << z->name;
        EXPECT_EQ(z->GetComponent<game::EnemyLevel>()->zombieLevel, 4);
        const int base = z->name == "TinyBoss" ? 5000 : z->name == "TinyB" ? 2000 : 1000;
        EXPECT_EQ(Health(z), base + 40) << z->name << ": full health of level 4";
        EXPECT_EQ(z->GetComponent<game::Enemy>()->maxHealth, base + 40);
    }
}

TEST_F(ModesWorld, EachSpawnDrawsTheKindThenThePoint) {
    Tables t;
    t.count[0] = 6;
    t.bosses[0] = {"enemies/TinyBoss"};
    Load(t);
    // The draws the spawner will make, in order: boss point and wait; then kind, point and wait
    // for each ordinary zombie.
    engine::Random::InitState(99);
    const Vector3 at[] = {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}};
    std::vector<std::pair<std::string, Vector3>> expected;
    expected.push_back({"TinyBoss", at[engine::Random::Range(0, 4)]});
    engine::Random::Range(0.1f, 0.2f);
    for (int i = 0; i < 6; ++i) {
        const int kind = engine::Random::Range(0, 2);
        const int point = engine::Random::Range(0, 4);
        engine::Random::Range(0.1f, 0.2f);
        expected.push_back({kind == 0 ? "TinyA" : "TinyB", at[point]});
    }
    engine::Random::InitState(99);
    RealSeconds(2);
    const auto spawned = zombies();
    ASSERT_EQ(spawned.size(), expected.size());
    for (size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_EQ(spawned[i]->name, expected[i].first) << i;
        EXPECT_EQ(spawned[i]->transform().position(), expected[i].second) << i;
    }
}

TEST_F(ModesWorld, TheNextWaveStartsInTheFrameTheQuotaIsMetAndSurplusKillsAreLost) {
    Tables t;
    t.quota[0] = 3;
    t.quota[1] = 5;
    t.count[0] = 0;
    t.count[1] = 1;
    t.level[1] = 9;
    Load(t);
    world.Step();
    spawner().curKillCount = 2;
    world.Step();
    EXPECT_EQ(spawner().wave, 1);

    // Seven kills in one frame: one wave on, and the four beyond the quota do not carry over.
    spawner().curKillCount = 7;
    world.Step();
    EXPECT_EQ(spawner().wave, 2);
    EXPECT_EQ(spawner().curKillCount, 0);
    EXPECT_EQ(text("Canvas/GameMenu/WavePanel/WaveText"), "Wave 2/20");
    ASSERT_EQ(zombies().size(), 1u) << "wave 2's first zombie comes out in the same frame";
    RealSeconds(0.3);
    EXPECT_EQ(zombies()[0]->GetComponent<game::EnemyLevel>()->zombieLevel, 9);
}

TEST_F(ModesWorld, ZombiesLeftFromAnEarlierWaveCountTowardTheCurrentOne) {
    Tables t;
    t.quota[0] = 1;
    t.count[0] = 4;  // three more than wave 1 needs
    t.quota[1] = 3;
    t.count[1] = 0;  // wave 2 brings no one: the leftovers must do
    Load(t);
    RealSeconds(1);
    ASSERT_EQ(zombies().size(), 4u);
    auto kill = [&](GameObject* z) {
        z->GetComponent<game::Enemy>()->curHealth = 0;
        world.Step();
    };
    auto all = zombies();
    kill(all[0]);  // Die counts it: wave 1 is done
    world.Step();
    ASSERT_EQ(spawner().wave, 2);
    for (int i = 1; i < 4; ++i) kill(all[i]);
    world.Step();
    EXPECT_EQ(spawner().wave, 3);
    EXPECT_EQ(pm().totalKillCount, 4);
}

TEST_F(ModesWorld, AfterWaveTwentyTheArenaEndsAndNothingIsSpawned) {
    Tables t;
    t.wave = 20;
    t.quota[19] = 2;
    t.count.assign(20, 0);
    Load(t);
    world.Step();
    spawner().curKillCount = 2;
    world.Step();
    EXPECT_EQ(spawner().wave, 21);
    EXPECT_EQ(text("Canvas/GameMenu/WavePanel/WaveText"), "Wave 20/20") << "no wave 21 on the HUD";
    EXPECT_FALSE(pm().ended()) << "the end call comes in the following frame";
    world.Step();
    EXPECT_TRUE(pm().ended());
    EXPECT_EQ(engine::Time::timeScale, 0.3f);
    RealSeconds(7);
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), "ALL WAVES COMPLETED");
    EXPECT_EQ(stats().cash, 100 + 882);
    EXPECT_TRUE(zombies().empty());
    EXPECT_EQ(spawner().wave, 21);
}

TEST_F(ModesWorld, AWaveBeingSpawnedWhenTheNextStartsGoesOnWithTheNextWavesLevel) {
    Tables t;
    t.quota[0] = 1;
    t.count[0] = 3;
    t.level[0] = 2;
    t.count[1] = 0;
    t.level[1] = 7;
    Load(t);
    world.Step();
    spawner().curKillCount = 1;  // the quota falls before wave 1 is out
    RealSeconds(1);
    EXPECT_EQ(spawner().wave, 2);
    // Every look-up reads the running wave: the rest of wave 1's routine finds wave 2's count (0)
    // and gives the zombie it had out wave 2's level.
    ASSERT_EQ(zombies().size(), 1u);
    EXPECT_EQ(zombies()[0]->GetComponent<game::EnemyLevel>()->zombieLevel, 7);
}

TEST_F(ModesWorld, InAMissionTheSpawnerAndItsPanelSwitchOff) {
    Tables t;
    t.wave = 21;  // would end the game at once if it ran
    Load(t, 0, 5);
    RealSeconds(1);
    EXPECT_FALSE(spawnerObject->activeSelf());
    EXPECT_FALSE(Find("Canvas/GameMenu/WavePanel")->activeSelf());
    EXPECT_TRUE(zombies().empty());
    EXPECT_FALSE(pm().ended());
}

}  // namespace
}  // namespace modestest
