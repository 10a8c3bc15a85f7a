// Every shipped zombie kind, set on the player in the walled test yard, reaches him and hurts him
// with its own attacks: the whole chain of the template (agent, facing, hips switched on near the
// player, the clips' events, the hit volumes on the forearms, the area hit, the vomit stream).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;

class ZombieBlows : public ::testing::Test {
protected:
    ZombieBlows() {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        engine::Random::InitState(3);
        engine::PhysicsSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine()));
        engine::AnimationSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>()));
    }
    test::World world;
};

TEST_F(ZombieBlows, EveryKindReachesThePlayerAndHurtsHim) {
    for (const char* kind :
         {"Walker", "Runner", "Leaper", "Spitter", "Brute", "Bloater", "BossBrute", "BossRunner", "BossBloater"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(world.LoadScene("PlayerTest"));
        world.Step();
        GameObject* player = engine::FindWithTag("Player");
        ASSERT_TRUE(player);
        auto& health = *player->GetComponent<game::PlayerHealth>();
        const float before = health.curHealth;
        // Eight metres off, facing him, already after him (as a wave's zombie is).
        GameObject* z = engine::Instantiate(std::string("enemies/") + kind, {0, 0, 8}, engine::math::Euler(0, 180, 0));
        ASSERT_TRUE(z);
        z->GetComponent<game::Enemy>()->target = engine::Ref<GameObject>(player);
        int frames = 0;
        while (health.curHealth >= before && frames < 15 * 60) {
            world.Step();
            ++frames;
        }
        EXPECT_LT(health.curHealth, before) << "no harm done in 15 s";
        EXPECT_GT(z->GetComponent<game::Enemy>()->curHealth, 0);
    }
}

// Nearest point of a box to a point.
float DistanceTo(const engine::Bounds& b, engine::Vector3 p) {
    const engine::Vector3 q = glm::clamp(p, b.min, b.max);
    return glm::distance(p, q);
}

TEST_F(ZombieBlows, NoKindReachesIntoTheView) {
    // While it strikes at him for a few seconds, no piece of any zombie (its bounding box, which is
    // larger than the piece) comes near enough to the camera to cut through the near plane and fill
    // the screen with the inside of an arm.
    constexpr float kClearance = 0.06f;  // metres; twice the camera's near plane
    for (const char* kind :
         {"Walker", "Runner", "Leaper", "Spitter", "Brute", "Bloater", "BossBrute", "BossRunner", "BossBloater"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(world.LoadScene("PlayerTest"));
        world.Step();
        GameObject* player = engine::FindWithTag("Player");
        GameObject* camera = engine::FindWithTag("MainCamera");
        ASSERT_TRUE(player && camera);
        auto& health = *player->GetComponent<game::PlayerHealth>();
        health.maxHealth = health.curHealth = 1e6f;  // he must live through it
        GameObject* z = engine::Instantiate(std::string("enemies/") + kind, {0, 0, 4}, engine::math::Euler(0, 180, 0));
        ASSERT_TRUE(z);
        z->GetComponent<game::Enemy>()->target = engine::Ref<GameObject>(player);
        float nearest = 1e9f;
        int hits = 0;
        float last = health.curHealth;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            world.Step();
            if (health.curHealth < last) ++hits;
            last = health.curHealth;
            const engine::Vector3 eye = camera->transform().position();
            for (engine::MeshRenderer* r : z->GetComponentsInChildren<engine::MeshRenderer>())
                if (r->gameObject().activeInHierarchy()) nearest = std::min(nearest, DistanceTo(r->worldBounds(), eye));
        }
        EXPECT_GT(hits, 0) << "it did strike";
        EXPECT_GT(nearest, kClearance);
    }
}

}  // namespace
