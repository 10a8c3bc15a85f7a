// The area hit and the vomit stream, and the aim volume's mark on a zombie.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/data/component_registry.h"
#include "engine/physics/box_collider.h"
#include "game/enemies/vomit.h"
#include "game/player/aim_enemy_detector.h"

namespace enemytest {
namespace {

using engine::Ref;

class AttackEffects : public ZombieWorld {};

TEST_F(AttackEffects, TheAreaHitWeakensWithDistance) {
    Load();  // areaAttackPower 30
    Ref<GameObject> z = Spawn({0, 0, 0});
    world.Step();
    enemy(z.get()).target = player();
    struct Case {
        float distance, loss;
    };
    // The loss is 30 divided by the distance, with distances under 1 m counted as 1: 30 / 2 = 15,
    // 30 / 3 = 10, and 0.5 m gives 30, not 60. At 4 m it is cut to nothing instead of 7.5.
    for (const Case& c : {Case{0.5f, 30}, Case{1, 30}, Case{2, 15}, Case{3, 10}, Case{4, 0}, Case{6, 0}}) {
        PlacePlayer({0, 0, c.distance});
        health().curHealth = 100;
        enemy(z.get()).AreaHit();
        EXPECT_FLOAT_EQ(health().curHealth, 100 - c.loss) << c.distance;
    }
}

TEST_F(AttackEffects, AVomitStreamHurtsTenPerSecondNearby) {
    Load();
    GameObject* stream = world.engine().CreateObject("Vomit");
    stream->transform().SetPosition({0, 0, 0});
    stream->AddComponent<game::Vomit>();
    // Two seconds at 10 per second take 100 down to 80 at 3 m; at 5 m nothing is lost. The 0.2
    // allowed is just over one frame's share, 10 / 60.
    for (float distance : {3.f, 5.f}) {
        PlacePlayer({0, 0, distance});
        health().curHealth = 100;
        Seconds(2);
        EXPECT_NEAR(health().curHealth, distance < 4 ? 80 : 100, 0.2) << distance;
    }
}

TEST_F(AttackEffects, TheVomitAttackFollowsTheMouthForThreeSeconds) {
    Load();
    world.WriteTemplate("effects/TestVomit", R"({"name": "TestVomit", "components": [{"type": "Vomit"}]})");
    PlacePlayer({0, 0, 8});
    Ref<GameObject> z = Spawn({0, 0, 0}, 30);
    world.Step();
    enemy(z.get()).vomitParticle = engine::Assets::Get<engine::Template>("effects/TestVomit");
    ASSERT_EQ(engine::CallMethod(*z, "VomitAttack"), 1) << "clips start it by name";
    engine::Transform* mouth = &enemy(z.get()).vomitSpawnPoint->transform();
    ASSERT_EQ(mouth->childCount(), 1);
    engine::Transform& copy = mouth->GetChild(0);
    EXPECT_NEAR(engine::math::Angle(copy.localRotation(), engine::math::Euler(0, 180, 0)), 0, 0.1);
    // 2.9 s and then 0.2 s more put the two checks on either side of the 3 s mark. The stream
    // object has to outlive its release from the mouth, since copy is still read afterwards.
    Seconds(2.9);
    EXPECT_EQ(copy.parent(), mouth);
    const Vector3 at = copy.position();
    Seconds(0.2);
    EXPECT_EQ(copy.parent(), nullptr) << "left where it fell";
    EXPECT_LT(glm::length(copy.position() - at), 0.2f);
}

TEST_F(AttackEffects, TheAimVolumeMarksTheZombiesInsideIt) {
    Load();
    // Far from the zombie, so that the player's nearness is not what switches its parts on.
    PlacePlayer({-15, 0, -15});
    GameObject* aim = world.engine().CreateObject("AimVolume");
    aim->layer = 9;
    aim->transform().SetPosition({0, 1, 0});
    auto* box = aim->AddComponent<engine::BoxCollider>();
    // Around its centre this spans x -0.5 to 0.5 and z -10 to 10, so the zombie at z 5 is inside;
    // once moved to x 8 the volume is well clear of it.
    box->size = {1, 2, 20};
    box->isTrigger = true;
    auto* body = aim->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    aim->AddComponent<game::AimEnemyDetector>();
    Ref<GameObject> z = Spawn({0, 0, 5});
    world.Step(3);
    EXPECT_TRUE(die(z.get()).aimed);
    EXPECT_TRUE(Hips(z.get())->activeSelf()) << "its parts can be shot";
    aim->transform().SetPosition({8, 1, 0});
    world.Step(3);
    EXPECT_FALSE(die(z.get()).aimed);
    EXPECT_FALSE(Hips(z.get())->activeSelf());
}

}  // namespace
}  // namespace enemytest
