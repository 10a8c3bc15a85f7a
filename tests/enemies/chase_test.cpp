// The zombie's state machine on the yard: waiting, walking, standing, attacking in turn, charging
// once per approach, hurrying from afar, substitute points near an unreachable player, leaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemy_fixture.h"

namespace enemytest {
namespace {

class Chase : public ZombieWorld {};

// The player's spot on the island, which no path reaches.
const Vector3 kIsland{32, 0, 0};

TEST_F(Chase, WalksToThePlayerAndAttacks) {
    Load();
    PlacePlayer({-15, 0, 8});
    GameObject* z = SpawnChasing({-15, 0, -10});
    bool walked = false;
    const int frames = StepUntil(
        [&] {
            walked = walked || (enemy(z).walking && State(z) == ZombieState::Walk);
            return enemy(z).attacking;
        },
        900);
    ASSERT_GE(frames, 0) << "attacks within 15 s";
    EXPECT_TRUE(walked);
    EXPECT_TRUE(enemy(z).pathAvailable);
    EXPECT_FALSE(enemy(z).repositioning());
    EXPECT_LE(agent(z).remainingDistance(), enemy(z).attackDistance);
    world.Step();  // the flags act on the agent from the next frame on
    EXPECT_TRUE(agent(z).isStopped) << "an attacking zombie holds still";
}

// A wave spawns its zombies in one frame. Each still looks for a new path every half second, but
// at its own phase: were they all to re-plan together, every 30th frame would carry the whole
// horde's path searches.
TEST_F(Chase, ZombiesSpawnedTogetherRePlanAtTheirOwnPhases) {
    Load();
    PlacePlayer({-15, 0, 15});
    std::vector<GameObject*> horde;
    for (int i = 0; i < 12; ++i)
        horde.push_back(
            SpawnChasing({-18 + 2.5f * static_cast<float>(i % 6), 0, -16 + 2.5f * static_cast<float>(i / 6)}));
    world.Step();
    std::vector<Vector3> last;
    for (GameObject* z : horde) last.push_back(agent(z).destination());
    std::vector<int> plans(horde.size(), 0);
    int busiest = 0;
    constexpr int kFrames = 120;
    for (int f = 0; f < kFrames; ++f) {
        // A player on the move, so every new plan has a new destination.
        PlacePlayer({-15 + 0.02f * static_cast<float>(f), 0, 15});
        world.Step();
        int now = 0;
        for (size_t i = 0; i < horde.size(); ++i) {
            const Vector3 d = agent(horde[i]).destination();
            if (glm::distance(d, last[i]) > 1e-4f) {
                ++now;
                ++plans[i];
                last[i] = d;
            }
        }
        busiest = std::max(busiest, now);
    }
    for (size_t i = 0; i < horde.size(); ++i)
        EXPECT_TRUE(plans[i] >= 3 && plans[i] <= 5) << "zombie " << i << " re-planned " << plans[i] << " times in 2 s";
    EXPECT_LE(busiest, 4) << "of " << horde.size() << " zombies re-planned in one frame";
}

TEST_F(Chase, WithoutATargetTheZombieStaysIdle) {
    Load();
    PlacePlayer({-15, 0, 14});  // outside its 12 m detection sphere
    GameObject* z = Spawn({-15, 0, -10});
    Seconds(3);
    EXPECT_FALSE(enemy(z).target.get());
    EXPECT_FALSE(enemy(z).walking);
    EXPECT_FALSE(enemy(z).pathAvailable);
    EXPECT_EQ(State(z), ZombieState::Idle);
    EXPECT_NEAR(z->transform().position().z, -10, 0.05);
}

TEST_F(Chase, APlayerNeverReachedLeavesTheZombieWaiting) {
    Load();
    PlacePlayer(kIsland);
    GameObject* z = SpawnChasing({10, 0, 0});
    for (int i = 0; i < 600; ++i) {
        world.Step();
        ASSERT_FALSE(enemy(z).pathAvailable) << "frame " << i;
        ASSERT_FALSE(enemy(z).walking) << "frame " << i;
        ASSERT_FALSE(enemy(z).attacking) << "frame " << i;
        ASSERT_NE(State(z), ZombieState::Walk) << "frame " << i;
    }
    EXPECT_TRUE(enemy(z).repositioning()) << "heads for points near the player";
}

TEST_F(Chase, APartialPathSendsTheZombieToSubstitutePointsWhereItStillAttacks) {
    Load();
    PlacePlayer({15, 0, 0});
    GameObject* z = SpawnChasing({10, 0, -12});
    Seconds(1);
    ASSERT_TRUE(enemy(z).pathAvailable);
    PlacePlayer(kIsland);
    // A chase step looks for a substitute point by random samples near the player, which on this
    // small island may all miss; the next step (half a second on) tries again.
    ASSERT_GE(StepUntil([&] { return enemy(z).repositioning(); }, 300), 0) << "a substitute point within 5 s";
    EXPECT_LE(glm::length(agent(z).destination() - kIsland), 10 + 1.01f) << "within 10 m of the player, on the mesh";
    EXPECT_TRUE(enemy(z).pathAvailable) << "kept once found";
    EXPECT_TRUE(enemy(z).walking);
    EXPECT_EQ(State(z), ZombieState::Walk);
    // It stops at the edge nearest the player and, facing him, swings at the air.
    EXPECT_GE(StepUntil([&] { return enemy(z).attacking; }, 1200), 0);
    EXPECT_GT(glm::length(z->transform().position() - kIsland), 5);
}

TEST_F(Chase, OrdinaryAttacksAlternate) {
    zombiefix::ZombieDesc d;
    d.weaponDamage = 0;
    Load(d);
    PlacePlayer({-15, 0, 0});
    GameObject* z = SpawnChasing({-15, 0, -4});
    std::vector<ZombieState> states;
    bool was = false;
    for (int i = 0; i < 1200 && states.size() < 3; ++i) {
        world.Step();
        if (enemy(z).attacking && !was) states.push_back(State(z));
        was = enemy(z).attacking;
    }
    EXPECT_EQ(states, (std::vector<ZombieState>{ZombieState::AttackA, ZombieState::AttackB, ZombieState::AttackA}));
}

TEST_F(Chase, ChargesOncePerApproachFromBeyondTenMetres) {
    zombiefix::ZombieDesc d;
    d.hasCharge = true;
    d.chargeSpeed = 6;
    d.weaponDamage = 0;
    Load(d);
    PlacePlayer({-15, 0, 10});
    GameObject* z = SpawnChasing({-15, 0, -10});
    int charges = 0;
    bool was = false;
    bool sawChargeState = false;
    auto step = [&] {
        world.Step();
        if (enemy(z).charging && !was) {
            ++charges;
            EXPECT_EQ(agent(z).speed, 6);
            EXPECT_LE(agent(z).remainingDistance(), 10.01f);
        }
        if (enemy(z).charging) sawChargeState = sawChargeState || State(z) == ZombieState::Charge;
        was = enemy(z).charging;
    };
    // The approach: one charge, kept up to the first attack.
    for (int i = 0; i < 900 && !enemy(z).attacking; ++i) step();
    ASSERT_TRUE(enemy(z).attacking);
    EXPECT_EQ(charges, 1);
    EXPECT_TRUE(sawChargeState);
    step();
    EXPECT_FALSE(enemy(z).charging) << "an attack ends the charge";
    // Stepping back a few metres (never 10) does not arm another charge.
    PlacePlayer(player()->transform().position() + Vector3(0, 0, 5));
    for (int i = 0; i < 240; ++i) step();
    EXPECT_EQ(charges, 1);
    // From 10 m or more away the next approach charges again.
    PlacePlayer({-15, 0, -12});
    for (int i = 0; i < 900 && charges < 2; ++i) step();
    EXPECT_EQ(charges, 2);
}

TEST_F(Chase, AFarPlayerMakesZombiesHurry) {
    Load();
    struct Case {
        Vector3 player;
        float speed;
    };
    // From the south-west corner: 53 m (beyond 50) and 30 m.
    const Case cases[] = {{{19, 0, 19}, 5}, {{-19, 0, 11}, 2.5f}};
    for (const Case& c : cases) {
        PlacePlayer(c.player);
        GameObject* z = SpawnChasing({-18.5f, 0, -18.5f});
        Seconds(0.5);
        EXPECT_FLOAT_EQ(enemy(z).normalSpeed, c.speed) << c.player.x;
        EXPECT_FLOAT_EQ(agent(z).speed, c.speed) << c.player.x;
        engine::Destroy(z);
        world.Step();
    }
}

TEST_F(Chase, DeadAtZeroHoldsStillAndNegativeHealthReadsZero) {
    Load();
    PlacePlayer({-15, 0, 10});
    GameObject* z = SpawnChasing({-15, 0, -10});
    Seconds(1);
    enemy(z).curHealth = -40;
    world.Step();
    EXPECT_EQ(enemy(z).curHealth, 0);
    EXPECT_TRUE(agent(z).isStopped);
    EXPECT_FALSE(enemy(z).characterCollider.get()->enabled());
    EXPECT_EQ(enemy(z).aSource.get()->volume, 0);
    EXPECT_FALSE(enemy(z).minimapIcon.get()->activeSelf());
    const Vector3 at = z->transform().position();
    Seconds(1);
    EXPECT_LT(glm::length(z->transform().position() - at), 0.05f);
}

class Leap : public ZombieWorld {
protected:
    void SetUp() override {
        zombiefix::ZombieDesc d;
        d.kind = "leaper";
        d.overrideSet = "zombie_leaper";
        d.hasJumpAttack = true;
        d.canJumpAttack = true;
        d.jumpAttackTimeLimit = 4;
        d.weaponDamage = 0;
        Load(d);
    }
};

TEST_F(Leap, JumpsFromTheWindowThenCoolsDownWithAttackB) {
    PlacePlayer({-15, 0, 10});
    GameObject* z = SpawnChasing({-15, 0, -10});
    ASSERT_GE(StepUntil([&] { return enemy(z).attacking; }, 900), 0);
    EXPECT_EQ(State(z), ZombieState::AttackA) << "the jump";
    const float d = agent(z).remainingDistance();
    EXPECT_GE(d, 3.3f);
    EXPECT_LE(d, 6.f);
    EXPECT_TRUE(anim(z).applyRootMotion);
    EXPECT_FALSE(enemy(z).canJumpAttack);
    EXPECT_EQ(enemy(z).facingAngle, 70);
    Seconds(0.35);
    EXPECT_TRUE(enemy(z).moveForward);
    Seconds(1.0);
    EXPECT_FALSE(enemy(z).moveForward);
    // Attacks during the cool-down are attack B.
    bool was = enemy(z).attacking;
    std::vector<ZombieState> during;
    for (int i = 0; i < 60 * 2; ++i) {
        world.Step();
        if (enemy(z).attacking && !was) during.push_back(State(z));
        was = enemy(z).attacking;
    }
    ASSERT_FALSE(during.empty());
    for (ZombieState s : during) EXPECT_EQ(s, ZombieState::AttackB);
    EXPECT_EQ(enemy(z).stopDistance, 3.3f);
    Seconds(2.0);  // 4 s after the jump
    EXPECT_TRUE(enemy(z).canJumpAttack);
    EXPECT_EQ(enemy(z).facingAngle, 40);
    EXPECT_EQ(enemy(z).stopDistance, 5);
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

TEST_F(Chase, IdleVoicesComeEverySixToFifteenSecondsWhileAlive) {
    Load();
    PlacePlayer({-15, 0, 14});
    engine::Ref<GameObject> living = Spawn({-15, 0, -10});
    engine::Ref<GameObject> dead = Spawn({-10, 0, 0});  // in view: it lies there for 10 s
    world.Step();
    enemy(dead.get()).curHealth = 0;
    int firstVoice = -1;
    bool deadSpoke = false;
    for (int i = 0; i < 60 * 16; ++i) {
        world.Step();
        if (firstVoice < 0 && enemy(living.get()).aSource->isPlaying()) firstVoice = i;
        if (dead.get()) deadSpoke = deadSpoke || enemy(dead.get()).aSource->isPlaying();
    }
    EXPECT_GE(firstVoice, 6 * 60 - 2);
    EXPECT_LE(firstVoice, 15 * 60 + 2);
    EXPECT_FALSE(deadSpoke);
}

}  // namespace
}  // namespace enemytest
