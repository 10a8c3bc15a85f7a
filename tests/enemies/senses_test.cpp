// The hit volumes' blows on the player and the sight and hearing volumes that give a zombie its
// target.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_hear_detection.h"

namespace enemytest {
namespace {

using engine::Ref;

class Blows : public ZombieWorld {
protected:
    void SetUp() override {
        Load();
        PlacePlayer({0, 0, 6});  // near enough for the hips (and the arms' volumes) to be on
        zombie = Spawn({0, 0, 0});
        world.Step(2);
        ASSERT_TRUE(Hips(zombie.get())->activeInHierarchy());
        playerCollider = player()->GetComponent<engine::Collider>();
    }
    // The blow test as the physics step runs it when the player's collider enters the volume.
    void Enter(int volume) { weapon(zombie.get(), volume).OnTriggerEnter(*playerCollider); }
    // The zombie would see the player, walk up and strike on its own; here the test is its arms.
    void HoldStill() {
        agent(zombie.get()).SetEnabled(false);
        enemy(zombie.get()).SetEnabled(false);
    }

    Ref<GameObject> zombie;
    engine::Collider* playerCollider = nullptr;
};

TEST_F(Blows, LandOnlyInTheOpenHitWindowOfTheActiveVolume) {
    struct Case {
        const char* what;
        bool canHit, active, playerDead;
        float health;
    };
    const Case cases[] = {
        {"open window, active volume", true, true, false, 90},
        {"window closed", false, true, false, 100},
        {"volume not in this attack", true, false, false, 100},
        {"player already dead", true, true, true, 100},
    };
    for (const Case& c : cases) {
        health().curHealth = 100;
        health().death = c.playerDead;
        wc().takeHit = false;
        enemy(zombie.get()).canHit = c.canHit;
        weapon(zombie.get(), 1).weaponIsActive = c.active;
        weapon(zombie.get(), 1).canDamage = true;
        Enter(1);
        EXPECT_EQ(health().curHealth, c.health) << c.what;
        EXPECT_EQ(wc().takeHit, c.health < 100) << c.what << ": the player's hit reaction";
        EXPECT_EQ(weapon(zombie.get(), 1).canDamage, c.health == 100) << c.what << ": cooling down after a blow";
    }
}

TEST_F(Blows, EachVolumeCoolsDownOnItsOwn) {
    enemy(zombie.get()).canHit = true;
    weapon(zombie.get(), 1).weaponIsActive = true;
    weapon(zombie.get(), 2).weaponIsActive = true;
    Enter(1);
    Enter(2);
    EXPECT_EQ(health().curHealth, 80) << "both arms land one blow in the same attack";
    Enter(1);
    EXPECT_EQ(health().curHealth, 80) << "cooling down";
    Seconds(1.05);  // threshold 1 s
    Enter(1);
    EXPECT_EQ(health().curHealth, 70);
}

TEST_F(Blows, TheKnockBackWindowAlsoThrowsThePlayer) {
    auto* body = player()->GetComponent<engine::Rigidbody>();
    body->isKinematic = false;
    world.Step(30);  // settled on the ground
    struct Case {
        bool canThrow;
        bool thrown;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        health().curHealth = 100;
        enemy(zombie.get()).canHit = true;
        enemy(zombie.get()).canThrowTarget = c.canThrow;
        weapon(zombie.get(), 1).weaponIsActive = true;
        weapon(zombie.get(), 1).canDamage = true;
        Enter(1);
        world.Step(2);
        EXPECT_EQ(health().curHealth, 90) << c.canThrow;
        EXPECT_EQ(glm::length(body->velocity()) > 2, c.thrown) << c.canThrow;
        world.Step(90);
    }
}

TEST_F(Blows, TheRealAttackHurtsThePlayerThroughTheVolume) {
    // The zombie's own attack clip: hit window, volume activation and the arm's swing into the player.
    PlacePlayer({0, 0, 3});
    enemy(zombie.get()).target = player();
    ASSERT_GE(StepUntil([&] { return health().curHealth < 100; }, 600), 0) << "a blow lands within 10 s";
    EXPECT_EQ(health().curHealth, 90);
    EXPECT_TRUE(wc().takeHit);
}

// At point blank the fist meets the player early in the swing, before the window opens, and then
// stays inside him: the trigger has no second enter to report, so the opening itself lands the blow.
TEST_F(Blows, AVolumeAlreadyInsideThePlayerStrikesWhenTheWindowOpens) {
    HoldStill();
    struct Case {
        const char* what;
        bool leavesFirst;  // the player's collider exits before the window opens
        bool coolingDown;  // a blow of this volume landed less than threshold ago
        float health;
    };
    const Case cases[] = {
        {"inside at the opening", false, false, 90},
        {"left before the opening", true, false, 100},
        {"inside, but the volume is cooling down", false, true, 100},
    };
    for (const Case& c : cases) {
        health().curHealth = 100;
        auto& w = weapon(zombie.get(), 1);
        enemy(zombie.get()).canHit = false;
        w.weaponIsActive = true;
        w.canDamage = !c.coolingDown;
        world.Step();
        Enter(1);  // enters while the window is still closed: nothing yet
        EXPECT_EQ(health().curHealth, 100) << c.what;
        if (c.leavesFirst) w.OnTriggerExit(*playerCollider);
        enemy(zombie.get()).canHit = true;
        world.Step();
        EXPECT_EQ(health().curHealth, c.health) << c.what;
        world.Step(5);
        EXPECT_EQ(health().curHealth, c.health) << c.what << ": one blow per opening";
        w.OnTriggerExit(*playerCollider);
        Seconds(1.05);
    }
}

TEST_F(Blows, EveryOpeningWithThePlayerInsideIsOneBlow) {
    HoldStill();
    auto& w = weapon(zombie.get(), 1);
    w.weaponIsActive = true;
    enemy(zombie.get()).canHit = false;
    world.Step();
    Enter(1);
    for (int attack = 1; attack <= 3; ++attack) {
        enemy(zombie.get()).canHit = true;
        world.Step(20);
        enemy(zombie.get()).canHit = false;
        Seconds(1.05);
        EXPECT_EQ(health().curHealth, 100 - 10 * attack) << "attack " << attack;
    }
}

class Senses : public ZombieWorld {};

TEST_F(Senses, ThePlayerEnteringTheSightVolumeBecomesTheTarget) {
    Load();
    PlacePlayer({0, 0, 15});
    Ref<GameObject> z = Spawn({0, 0, 0});
    world.Step(10);
    EXPECT_FALSE(enemy(z.get()).target.get());
    PlacePlayer({0, 0, 11});  // inside the 12 m sphere
    world.Step(3);
    EXPECT_EQ(enemy(z.get()).target.get(), player());
}

TEST_F(Senses, HearingNeedsThePlayerInsideAndFiring) {
    Load();
    PlacePlayer({0, 0, 18});  // inside the 25 m hearing sphere, outside the sight
    Ref<GameObject> z = Spawn({0, 0, -2});
    world.Step(10);
    auto& ear = *z->transform().Find("Hearing")->gameObject().GetComponent<game::EnemyHearDetection>();
    EXPECT_TRUE(ear.canHear);
    EXPECT_FALSE(enemy(z.get()).target.get()) << "standing quietly inside";
    // Leaving first, then firing: not heard.
    PlacePlayer({20, 0, 18});
    world.Step(3);
    EXPECT_FALSE(ear.canHear);
    wc().fireing = true;
    world.Step(3);
    EXPECT_FALSE(enemy(z.get()).target.get());
    // Back inside, still firing: heard at once.
    PlacePlayer({0, 0, 18});
    world.Step(3);
    EXPECT_EQ(enemy(z.get()).target.get(), player());
}

}  // namespace
}  // namespace enemytest
