// Every shipped zombie kind, killed where it stands on flat ground, falls as a ragdoll and comes to
// rest lying down within a few seconds, its joints holding and its drawn body on its bones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/follow_transform.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Kind {
    const char* name;
    float scale;  // of the template's root, as authored
};

TEST(ZombieRagdolls, EveryKindFallsAndComesToRestLyingDownWithItsJointsHolding) {
    test::World world;  // before the content folder: the world points it at its own
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    engine::Random::InitState(5);
    engine::PhysicsSystem::Of(world.engine());
    engine::AnimationSystem::Of(world.engine());

    // Far enough apart that no bloater's burst reaches another zombie.
    const char* kinds[] = {"Walker",  "Runner",    "Leaper",     "Spitter",    "Brute",
                           "Bloater", "BossBrute", "BossRunner", "BossBloater"};
    const float spacing = 20;
    GameObject* ground = world.engine().CreateObject("Ground");
    ground->tag = "Ground";
    ground->transform().SetLocalPosition({spacing * 4, -0.25f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {spacing * 10, 0.5f, 30};

    std::vector<engine::Ref<GameObject>> zombies;
    for (int i = 0; i < 9; ++i) {
        // Facing every way round, so that each falls its own way.
        GameObject* z = engine::Instantiate(std::string("enemies/") + kinds[i], {spacing * i, 0, 0},
                                            engine::math::Euler(0, 40.0f * i, 0));
        ASSERT_TRUE(z) << kinds[i];
        zombies.emplace_back(z);
    }
    world.Step(30);
    for (auto& z : zombies) z->GetComponent<game::Enemy>()->curHealth = 0;
    // Before the bloaters burst (3 s after death).
    world.Step(static_cast<int>(2.8 * 60));

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(kinds[i]);
        GameObject* z = zombies[static_cast<size_t>(i)].get();
        ASSERT_TRUE(z);
        const float s = z->transform().lossyScale().y;
        const game::Die& die = *z->GetComponent<game::Die>();
        ASSERT_TRUE(die.characterHips->activeInHierarchy());
        float highest = 0;
        std::string top;
        for (auto& ref : die.ragdollRb) {
            engine::Rigidbody* rb = ref.get();
            ASSERT_TRUE(rb);
            const std::string& bone = rb->gameObject().name;
            const Vector3 p = rb->worldCenterOfMass();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bone;
            EXPECT_FALSE(rb->isKinematic) << bone;
            EXPECT_GT(p.y, -0.05f) << bone << " sank into the ground";
            const bool trunk = bone == "Hips" || bone == "Spine" || bone == "Head";
            if (trunk && p.y > highest) {
                highest = p.y;
                top = bone;
            }
            EXPECT_LT(glm::length(p - z->transform().position()), 2.0f * s) << bone << " flew off";
            EXPECT_LT(glm::length(rb->velocity()), 0.3f) << bone << " is still moving";
            if (auto* j = rb->GetComponent<engine::CharacterJoint>()) {
                EXPECT_LT(glm::distance(j->anchorWorld(), j->connectedAnchorWorld()), 0.03f * s)
                    << bone << "'s joint gave";
            }
        }
        // Lying down: hips, chest and head no higher than a body lying on its side (a bloater's
        // belly included), under a third of the standing height; a limb may rest on top.
        EXPECT_LT(highest, 0.5f * s) << top;
        // The drawn body lies where the bones lie.
        const auto pieces = z->GetComponentsInChildren<engine::FollowTransform>();
        EXPECT_FALSE(pieces.empty()) << "no drawn pieces follow the bones";
        for (auto* piece : pieces)
            EXPECT_LT(glm::distance(piece->transform().position(), piece->target->transform().position()), 1e-4f)
                << piece->gameObject().name;
    }
}

}  // namespace
