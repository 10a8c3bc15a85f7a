// Damage and death: the hit reaction, counting a kill once per mode, the hips switch, the ragdoll
// fall, removal of bodies, the burst of exploding zombies, health by level.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "engine/physics/physics.h"
#include "game/enemies/base.h"

namespace enemytest {
namespace {

using engine::Ref;

// Puts zombies in the yard world, damages them and checks what follows. A typical test loads the
// yard, places the player, spawns a zombie and calls TakeDamage; the effects of the hit itself are
// read straight after the call, while death, kill counts and removal are read after the world has
// stepped. Zombies are held by Ref, whose get() turns null once the body is gone, and that is how
// removal is observed. The positions of player and camera matter, since they decide whether a
// zombie notices the player, whether its hips are on and how soon its body goes.
class Death : public ZombieWorld {
protected:
    // Dereferences the lookup unchecked, so it works only in tests that load kModeObjects.
    game::PauseMenu& pause() { return *engine::FindWithTag("Canvas")->GetComponent<game::PauseMenu>(); }
    game::ArenaSpawner* spawner() {
        // Null when the tag lookup finds nothing, which the mission test relies on.
        GameObject* o = engine::FindWithTag("ArenaSpawner");
        return o ? o->GetComponent<game::ArenaSpawner>() : nullptr;
    }
    // A shot's damage: health first, then the hit reaction.
    static void Hit(GameObject* z, int damage) { enemy(z).TakeDamage(damage); }
};

TEST_F(Death, AKillCountsOnceHoweverManyHits) {
    // Must be set before Load, which copies it into MenuButtons ahead of the first step; any later
    // change would not reach the menu.
    arenaNum = 2;
    Load({}, kModeObjects);
    PlacePlayer({0, 0, 12});
    Ref<GameObject> z = Spawn({0, 0, 8});
    world.Step();
    Hit(z.get(), 150);
    Hit(z.get(), 150);  // two lethal hits in one frame
    world.Step();
    EXPECT_TRUE(die(z.get()).death);
    EXPECT_EQ(pause().totalKillCount, 1);
    ASSERT_TRUE(spawner());
    EXPECT_EQ(spawner()->curKillCount, 1);
    for (int i = 0; i < 5; ++i) {
        Hit(z.get(), 40);  // hits on the body lying there
        world.Step();
    }
    EXPECT_EQ(pause().totalKillCount, 1);
    EXPECT_EQ(spawner()->curKillCount, 1);
    EXPECT_EQ(State(z.get()), ZombieState::HitReaction) << "a dead zombie still reacts to hits";
}

TEST_F(Death, AMissionCountsTheTotalOnly) {
    arenaNum = 0;
    // The scene does contain an ArenaSpawner, so the failed lookup below means it was switched
    // off, not that it was never there.
    Load({}, kModeObjects);
    PlacePlayer({0, 0, 12});
    Ref<GameObject> z = Spawn({0, 0, 8});
    world.Step();
    Hit(z.get(), 500);
    world.Step(3);
    EXPECT_EQ(pause().totalKillCount, 1);
    EXPECT_FALSE(spawner()) << "the arena spawner switches itself off in a mission";
}

TEST_F(Death, HitsWakeTheZombieAndToughOnesNeverFlinch) {
    Load();
    zombiefix::ZombieDesc tough;
    tough.toughForBullets = true;
    // Load writes only "enemies/Zombie", so the tough variant needs its own template before it can
    // be instantiated.
    world.WriteTemplate("enemies/Tough", zombiefix::ZombieTemplate(tough));
    // The zombies appear 20 m away, outside the 12 m detection sphere, so they have no target
    // until the hit gives them one.
    PlacePlayer({0, 0, 15});
    for (const char* kind : {"enemies/Zombie", "enemies/Tough"}) {
        SCOPED_TRACE(kind);
        const bool isTough = std::string(kind) == "enemies/Tough";
        Ref<GameObject> z = engine::Instantiate(kind, {0, 0, -5}, engine::math::Identity());
        world.Step(5);
        ASSERT_FALSE(enemy(z.get()).target.get());
        Hit(z.get(), 30);
        EXPECT_EQ(enemy(z.get()).curHealth, 70);
        EXPECT_TRUE(enemy(z.get()).bloodSource->isPlaying()) << "every hit bleeds";
        EXPECT_EQ(enemy(z.get()).target.get(), player()) << "a hit wakes the zombie";
        EXPECT_EQ(enemy(z.get()).takeHit, !isTough);
        if (!isTough) {
            EXPECT_EQ(State(z.get()), ZombieState::HitReaction);
            EXPECT_TRUE(agent(z.get()).isStopped);
            // The hit clip ends with EndTakeHit, and the chase goes on.
            ASSERT_GE(StepUntil([&] { return !enemy(z.get()).takeHit; }, 120), 0);
            EXPECT_FALSE(agent(z.get()).isStopped);
        }
        // It heads for the player in any case.
        Seconds(1.5);
        EXPECT_TRUE(enemy(z.get()).walking || enemy(z.get()).attacking);
        // It started at z -5 and the player stands at z 15, so this asks for at least half a metre
        // of progress towards the player.
        EXPECT_GT(z->transform().position().z, -4.5f);
        engine::Destroy(z.get());
        world.Step();
    }
}

// A blast takes the health in its damage pass and reacts only afterwards, part by part; a shot or
// a blade reacts at once.
TEST_F(Death, DamageReactsAtOnceUnlessABlastReactsLater) {
    using R = game::Enemy::Reaction;
    struct Case {
        const char* name;
        R reaction;
        bool reacts;
    };
    Load();
    PlacePlayer({0, 0, 15});
    for (const Case& c : {Case{"shot", R::Now, true}, Case{"blast", R::AfterBlast, false}}) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> z = Spawn({0, 0, -5});
        world.Step(5);
        // Taken as a baseline, so the check below is on the change: one more for a shot, none for
        // a blast.
        const int hits = enemy(z.get()).hitsTaken();
        enemy(z.get()).TakeDamage(30, c.reaction);
        EXPECT_EQ(enemy(z.get()).curHealth, 70);
        EXPECT_EQ(enemy(z.get()).hitsTaken(), hits + (c.reacts ? 1 : 0));
        EXPECT_EQ(enemy(z.get()).takeHit, c.reacts);
        EXPECT_EQ(enemy(z.get()).target.get() == player(), c.reacts);
        // 70 health is left, so 200 is lethal, and the blast case shows that death does not depend
        // on the hit reaction.
        enemy(z.get()).TakeDamage(200, c.reaction);
        world.Step();
        EXPECT_TRUE(die(z.get()).death) << "either way the loss kills";
        engine::Destroy(z.get());
        world.Step();
    }
}

TEST_F(Death, AHitEndsTheAttackInProgress) {
    Load();
    PlacePlayer({-15, 0, 0});
    Ref<GameObject> z = SpawnChasing({-15, 0, -4});
    // Waits up to 600 frames (10 s) for the moment when the blow can land, so that the hit
    // interrupts a live attack.
    ASSERT_GE(StepUntil([&] { return enemy(z.get()).attacking && enemy(z.get()).canHit; }, 600), 0);
    const int combo = enemy(z.get()).combo;
    // 10 of 100 health is not lethal, and no step follows: TakeDamage itself has to end the
    // attack, switch off both weapons and change the combo.
    Hit(z.get(), 10);
    EXPECT_FALSE(enemy(z.get()).attacking);
    EXPECT_FALSE(enemy(z.get()).canHit);
    EXPECT_FALSE(weapon(z.get(), 1).weaponIsActive);
    EXPECT_FALSE(weapon(z.get(), 2).weaponIsActive);
    EXPECT_NE(enemy(z.get()).combo, combo);
}

TEST_F(Death, TheRemovalTimerTakesTheBodyAfterTenSeconds) {
    Load();
    PlacePlayer({0, 0, 12});
    Ref<GameObject> z = Spawn({0, 0, 8});
    world.Step();
    Hit(z.get(), 500);
    // 570 frames here and 36 more below make 10.1 s, so the two checks bracket the ten-second
    // limit.
    Seconds(9.5);
    EXPECT_TRUE(z.get()) << "seen by the camera: it lies there for now";
    Seconds(0.6);
    EXPECT_FALSE(z.get());
}

TEST_F(Death, ABodyOutOfSightAndAwayFromTheCameraGoesAtOnce) {
    struct Case {
        Vector3 at;
        float cameraYaw;
        bool removedAtOnce;
    };
    const Case cases[] = {
        {{0, 0, 8}, 180, false},  // in view, 11.5 m away
        {{0, 0, 8}, 0, true},     // behind the camera, 11.5 m away
        {{0, 0, 13}, 0, false},   // behind the camera but within 10 m of it
    };
    Load();
    // More than 25 m from each spawn point, beyond even the hearing sphere, so the zombie is not
    // drawn away before the hit.
    PlacePlayer({-15, 0, -15});
    for (const Case& c : cases) {
        GameObject* cam = engine::FindWithTag("MainCamera");
        cam->transform().SetRotation(engine::math::Euler(0, c.cameraYaw, 0));
        Ref<GameObject> z = Spawn(c.at);
        world.Step(2);
        Hit(z.get(), 500);
        // Three frames are far too short for the removal timer, so a body gone by now went because
        // of the camera.
        world.Step(3);
        EXPECT_EQ(!z.get(), c.removedAtOnce) << c.at.z << " yaw " << c.cameraYaw;
        if (z.get()) engine::Destroy(z.get());
        world.Step();
    }
}

TEST_F(Death, TheHipsAreOnOnlyWhereTheyCanBeHit) {
    Load();
    PlacePlayer({-15, 0, -15});
    Ref<GameObject> z = Spawn({10, 0, 10});
    world.Step();
    struct Case {
        const char* what;
        bool aimed;
        Vector3 player;
        bool blast;
        bool on;
    };
    const Case cases[] = {
        {"far, not aimed", false, {-15, 0, -15}, false, false},
        {"aimed at", true, {-15, 0, -15}, false, true},
        {"within 10 m", false, {10, 0, 1}, false, true},
        {"just beyond 10 m", false, {10, 0, -0.5f}, false, false},
        {"after a grenade", false, {-15, 0, -15}, true, true},
    };
    // One zombie serves all the cases, so each sets both flags and the player's place afresh, and
    // the fourth also shows the hips going off again.
    for (const Case& c : cases) {
        die(z.get()).aimed = c.aimed;
        die(z.get()).activateHips = c.blast;
        PlacePlayer(c.player);
        // At 2.5 m/s two frames cover about 0.08 m, so a zombie that sets off after the player
        // does not cross the 10 m limit.
        world.Step(2);
        EXPECT_EQ(Hips(z.get())->activeSelf(), c.on) << c.what;
    }
    // A ragdoll keeps them on far from everyone.
    die(z.get()).aimed = die(z.get()).activateHips = false;
    PlacePlayer({-15, 0, -15});
    // Both flags are clear and the player is about 35 m away, which leaves the ragdoll as the
    // reason for the hips to be on.
    Hit(z.get(), 500);
    world.Step(2);
    EXPECT_TRUE(Hips(z.get())->activeSelf());
}

TEST_F(Death, TheBodyFallsAsARagdoll) {
    Load();
    PlacePlayer({0, 0, 14});
    Ref<GameObject> z = Spawn({0, 0, 8});
    world.Step(10);
    const float headBefore = z->transform().Find("Hips/Spine/Head")->position().y;
    // The template puts the head at 1 + 0.1 + 0.62 = 1.72 m; standing first makes the 0.6 m limit
    // below proof of a fall.
    EXPECT_GT(headBefore, 1.5f);
    Hit(z.get(), 500);
    Seconds(3);
    game::Die& d = die(z.get());
    for (auto& rb : d.ragdollRb) {
        ASSERT_TRUE(rb.get());
        // The template creates the bones kinematic and without gravity, so both values must have
        // been changed on death.
        EXPECT_FALSE(rb->isKinematic);
        EXPECT_TRUE(rb->useGravity);
        const Vector3 p = rb->gameObject().transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // The top of the ground is at y 0; the 0.1 m allows for slight sinking.
        EXPECT_GT(p.y, -0.1f) << rb->gameObject().name << " stays above the ground";
        EXPECT_LT(p.y, 0.6f) << rb->gameObject().name << " lies on the ground";
        EXPECT_LT(glm::length(rb->velocity()), 0.5f) << rb->gameObject().name << " has come to rest";
    }
    for (auto& c : d.ragdollCollider) EXPECT_FALSE(c->isTrigger);
    EXPECT_FALSE(d.mainCollider->enabled());
    EXPECT_FALSE(anim(z.get()).enabled());
    // The bones still hang together: each stays near its parent.
    for (auto& rb : d.ragdollRb) {
        engine::Transform* parent = rb->transform().parent();
        // The parent of the hips is the zombie's root, which is no ragdoll bone, so the distance
        // would mean nothing.
        if (rb->gameObject().name == "Hips") continue;
        // The longest offset in the template is the head's 0.62 m, which leaves about 0.18 m for
        // the joints to give.
        EXPECT_LT(glm::length(rb->transform().position() - parent->position()), 0.8f) << rb->gameObject().name;
    }
}

TEST_F(Death, EnemyLevelHealsToTheLevelsHealth) {
    zombiefix::ZombieDesc d;
    d.health = {100, 250, 400};
    Load(d);
    Ref<GameObject> z = Spawn({0, 0, 0});
    world.Step();
    EXPECT_EQ(enemy(z.get()).maxHealth, 100);
    auto& level = *z->GetComponent<game::EnemyLevel>();
    struct Case {
        int level, health;
    };
    // Beyond the table the last entry holds.
    for (const Case& c : {Case{2, 250}, Case{3, 400}, Case{1, 100}, Case{9, 400}}) {
        // 17 matches no entry in the table, so full health afterwards can only come from
        // SetValues. Level 1 comes just before 9, so the 400 expected for 9 cannot be left over
        // from level 3.
        enemy(z.get()).curHealth = 17;
        level.zombieLevel = c.level;
        level.SetValues();
        EXPECT_EQ(enemy(z.get()).maxHealth, c.health) << c.level;
        EXPECT_EQ(enemy(z.get()).curHealth, c.health) << c.level;
    }
}

}  // namespace
}  // namespace enemytest
