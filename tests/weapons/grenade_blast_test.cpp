// The grenade's blast in a tiny world: zombies of a root and a few kinematic body parts set at
// chosen distances, a player standing in the blast, and a grenade template with a short fuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/object_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/base.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "game/weapons/grenade.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// These repeat the numbers in the grenade template below; change both together or the expected
// damage no longer matches.
constexpr int kPowerful = 250, kWeak = 100;
constexpr float kInner = 3.5f, kOuter = 7.f;

class Blast : public ::testing::Test {
protected:
    Blast() {
        engine::PhysicsSystem::Of(world.engine());
        // The grenade template refers to this effect by its path, while UntilBlast finds the
        // spawned object by its name, "Blast". Both must stay as they are for the blast to be
        // noticed.
        world.WriteTemplate("fx/Blast", R"({"name": "Blast"})");
        world.WriteTemplate("weapons/TestGrenade", R"({"name": "TestGrenade", "components": [
            {"type": "Grenade", "powerfulDamage": 250, "weakDamage": 100, "powerfulDamageRange": 3.5,
             "weakDamageRange": 7, "explodeTimer": 0.1, "explodeForce": 300, "explosionParticle": "fx/Blast",
             "explosionSound": "explosion"}]})");
        world.WriteScene("Empty", R"({"objects": []})");
        EXPECT_TRUE(world.LoadScene("Empty"));
    }

    // The Refs turn false once their object is gone, but enemy and die are plain pointers and may
    // be read only while the root lives.
    struct Zombie {
        Ref<GameObject> root;
        game::Enemy* enemy = nullptr;
        game::Die* die = nullptr;
        std::vector<Ref<GameObject>> parts;
    };
    // A zombie standing at `at` with a body part at each of `parts` (world positions).
    Zombie AddZombie(const Vector3& at, const std::vector<Vector3>& parts = {}) {
        Zombie z;
        GameObject* root = engine::CreateObject("Zombie");
        root->tag = "Enemy";
        root->transform().SetPosition(at);
        z.root = root;
        z.enemy = root->AddComponent<game::Enemy>();
        z.enemy->SetEnabled(false);  // its health and hit reaction only: no chase
        GameObject* hips = engine::CreateObject("Hips", &root->transform());
        z.die = root->AddComponent<game::Die>();
        z.die->characterHips = hips;
        for (const Vector3& p : parts) {
            GameObject* part = engine::CreateObject("Part", &hips->transform());
            part->tag = "EnemyPart";
            part->layer = 12;
            // Set after parenting and in world space, so a part's distance from the grenade is
            // what the test wrote, wherever the root stands.
            part->transform().SetPosition(p);
            auto* box = part->AddComponent<engine::BoxCollider>();
            box->size = {0.3f, 0.3f, 0.3f};
            box->isTrigger = true;
            auto* rb = part->AddComponent<engine::Rigidbody>();
            // Kinematic, so gravity and contacts leave the part at its chosen distance.
            rb->isKinematic = true;
            // Ties the part to its zombie's root, so hits on several parts can be counted on one
            // Enemy.
            part->AddComponent<game::Base>()->baseParent = root;
            z.parts.emplace_back(part);
        }
        return z;
    }
    Ref<GameObject> Throw(const Vector3& at = {0, 0, 0}) {
        return Ref<GameObject>(engine::Instantiate("weapons/TestGrenade", at, engine::math::Identity()));
    }
    // Frames until the grenade has gone off (its blast effect is out), at most a second.
    void UntilBlast() {
        // Finds the effect by name, so it suits one blast per test: an effect left from an earlier
        // one would end the wait at once. The ASSERT below leaves only this helper, not the
        // calling test.
        for (int i = 0; i < 60 && !world.engine().Find("Blast"); ++i) world.Step();
        ASSERT_TRUE(world.engine().Find("Blast")) << "the blast effect is spawned";
    }
    test::World world;
};

TEST_F(Blast, EachZombieTakesTheDamageOfItsBandOnlyAndThePlayerNone) {
    struct Case {
        float distance;
        int damage;
    };
    // Each band excludes its outer edge: 3.49 takes 250, exactly 3.5 takes 100, 6.99 still takes
    // 100 and exactly 7 takes nothing.
    const Case cases[] = {
        {0.5f, kPowerful}, {kInner - 0.01f, kPowerful}, {kInner, kWeak}, {kOuter - 0.01f, kWeak}, {kOuter, 0},
        {kOuter + 3, 0},
    };
    std::vector<Zombie> zs;
    // Same order as the cases, since the checks pair them by index. These zombies have no body
    // parts, so the blast has none of theirs to tell.
    for (const Case& c : cases) zs.push_back(AddZombie({c.distance, 0, 0}));
    GameObject* player = engine::CreateObject("Player");
    player->tag = "Player";
    // About 1.41 from the grenade, well inside the inner range, so unchanged health cannot be put
    // down to distance.
    player->transform().SetPosition({1, 0, 1});
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.35f;
    // There is no ground in this scene; with gravity on, the player would fall away from the
    // blast.
    player->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* health = player->AddComponent<game::PlayerHealth>();
    world.Step();
    const float before = health->curHealth;
    Ref<GameObject> g = Throw();
    UntilBlast();
    // One frame per zombie and two to spare: 6 + 2 = 8 steps.
    world.Step(static_cast<int>(std::size(cases)) + 2);
    EXPECT_FALSE(g) << "the grenade removed itself";
    for (size_t i = 0; i < zs.size(); ++i) {
        // Health is not stopped at zero: 250 damage leaves -150, and 100 - (-150) gives the 250
        // expected.
        EXPECT_EQ(100 - zs[i].enemy->curHealth, cases[i].damage) << cases[i].distance << " m";
        EXPECT_EQ(zs[i].die->activateHips, cases[i].damage > 0)
            << cases[i].distance << " m: the parts come out for good";
        EXPECT_EQ(zs[i].enemy->hitsTaken(), 0) << "the damage pass tells nobody";
    }
    EXPECT_EQ(health->curHealth, before) << "grenades never hurt the player";
}

TEST_F(Blast, EveryZombiePartInTheSphereIsToldOnce) {
    // Three parts inside; one inside and two beyond the outer radius; a zombie that came after the
    // grenade was thrown, all of its parts inside.
    Zombie three = AddZombie({2, 0, 0}, {{2, 1, 0}, {2, 1.5f, 0}, {2, 0.5f, 0}});
    // The parts lie about 5.1, 9.1 and 10.05 from the grenade. With boxes only 0.3 wide, the last
    // two stay clear of the outer radius of 7.
    Zombie split = AddZombie({-5, 0, 0}, {{-5, 1, 0}, {-9, 1, 0}, {-10, 1, 0}});
    for (Zombie* z : {&three, &split}) z->die->activateHips = true;  // parts in the world from the start
    world.Step();
    Ref<GameObject> g = Throw();
    // This step lets the grenade draw up its list of zombies before the late one exists. It must
    // stay shorter than the 0.1 second fuse, or the late zombie would miss the blast altogether.
    world.Step();
    Zombie late = AddZombie({0, 0, 2}, {{0, 1, 2}, {0, 0.5f, 2}});
    late.die->activateHips = true;
    UntilBlast();
    world.Step(4);
    ASSERT_FALSE(g);
    EXPECT_EQ(three.enemy->hitsTaken(), 3);
    EXPECT_EQ(split.enemy->hitsTaken(), 1);
    EXPECT_EQ(late.enemy->hitsTaken(), 2) << "told by the overlap pass";
    EXPECT_EQ(late.enemy->curHealth, 100) << "not in the grenade's list: no damage";
}

TEST_F(Blast, TenZombiesTakeTenFramesOneAFrame) {
    std::vector<Zombie> zs;
    // Distances run from 1.0 to 2.8, all inside the inner range, so every zombie is due damage and
    // the count can reach ten.
    for (int i = 0; i < 10; ++i) zs.push_back(AddZombie({1.f + 0.2f * static_cast<float>(i), 0, 0}));
    world.Step();
    Ref<GameObject> g = Throw();
    UntilBlast();
    std::vector<int> damagedByFrame;
    for (int frame = 0; frame < 12; ++frame) {
        int damaged = 0;
        // Counted before the step at the end of the loop, so entry 0 shows the frame in which the
        // blast appeared, with one zombie already hurt. The entries then run 1, 2, 3 up to 10.
        for (const Zombie& z : zs) damaged += z.enemy->curHealth < 100;
        damagedByFrame.push_back(damaged);
        // The tenth zombie has just been damaged here and the grenade must still exist. The three
        // steps that follow give it time to go before the last check.
        if (frame == 9) {
            EXPECT_TRUE(g) << "still there while the list is being worked through";
        }
        world.Step();
    }
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(damagedByFrame[frame], frame + 1) << "frame " << frame;
    EXPECT_FALSE(g) << "gone once the list is done";
}

}  // namespace
