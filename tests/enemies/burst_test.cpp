// Zombies that burst some seconds after death: damage bands for zombies and the player, and no
// burst from a body removed before its time.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace enemytest {
namespace {

using engine::Ref;

class Burst : public ZombieWorld {
protected:
    void SetUp() override {
        zombiefix::ZombieDesc d;
        d.kind = "bloater";
        d.useExplode = true;  // 80 within 2 m, 30 within 5 m, after 3 s
        Load(d);
    }
    static void Kill(GameObject* z) { enemy(z).TakeDamage(1000); }
};

TEST_F(Burst, HurtsThePlayerByDistanceBand) {
    struct Case {
        float distance;
        float loss;
    };
    for (const Case& c : {Case{1, 25}, Case{3.5f, 10}, Case{7, 0}}) {
        PlacePlayer({0, 0, 5 + c.distance});
        health().curHealth = 100;
        Ref<GameObject> z = Spawn({0, 0, 5});
        world.Step(2);
        Kill(z.get());
        Seconds(2.9);
        EXPECT_EQ(health().curHealth, 100) << "nothing before the burst";
        Seconds(0.5);
        EXPECT_FLOAT_EQ(health().curHealth, 100 - c.loss) << c.distance;
        engine::Destroy(z.get());
        world.Step();
    }
}

TEST_F(Burst, DamagesEveryZombieInRangeItselfIncluded) {
    PlacePlayer({-15, 0, -15});
    Ref<GameObject> bloater = Spawn({0, 0, 5});
    struct Case {
        Vector3 at;
        int health;
    };
    const Case cases[] = {{{1.5f, 0, 5}, 100 - 80}, {{-4, 0, 5}, 100 - 30}, {{0, 0, 13}, 100}};
    std::vector<Ref<GameObject>> others;
    for (const Case& c : cases) others.emplace_back(Spawn(c.at));
    die(others[0].get()).activateHips = true;  // its parts are out, as after a grenade
    world.Step(2);
    Kill(bloater.get());
    world.Step();
    const int dead = enemy(bloater.get()).curHealth;
    Seconds(3.3);
    for (size_t i = 0; i < others.size(); ++i) {
        ASSERT_TRUE(others[i].get());
        EXPECT_EQ(enemy(others[i].get()).curHealth, cases[i].health) << i;
    }
    ASSERT_TRUE(bloater.get());
    EXPECT_EQ(enemy(bloater.get()).curHealth, 0) << "hit by its own burst, and read as 0 again";
    EXPECT_EQ(dead, 0);
    EXPECT_FALSE(die(bloater.get()).explodePart->activeSelf());
    // The blast's hit reaction reaches zombies through their parts: the one with its parts out
    // wakes, the other, parts off far from the player, only loses health.
    EXPECT_EQ(enemy(others[0].get()).target.get(), player());
    EXPECT_FALSE(enemy(others[1].get()).target.get());
}

TEST_F(Burst, ABodyRemovedEarlyNeverBursts) {
    engine::FindWithTag("MainCamera")->transform().SetRotation(engine::math::Euler(0, 0, 0));  // looking away
    PlacePlayer({0, 0, 6});
    Ref<GameObject> bystander = Spawn({1, 0, 5.5f});
    Ref<GameObject> z = Spawn({0, 0, 5});
    world.Step(2);
    Kill(z.get());
    world.Step(2);
    EXPECT_FALSE(z.get()) << "out of sight and 14.5 m from the camera";
    Seconds(4);
    EXPECT_EQ(health().curHealth, 100);
    EXPECT_EQ(enemy(bystander.get()).curHealth, 100);
}

}  // namespace
}  // namespace enemytest
