// A walker that stands in arm's reach of the player, anywhere inside its stopping distance, strikes
// him within one attack cycle and is kept from standing inside him.
#include <gtest/gtest.h>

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
#include "engine/render/render_system.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;

class PointBlank : public ::testing::Test {
protected:
    PointBlank() {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        engine::Random::InitState(5);
        engine::PhysicsSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine()));
        engine::AnimationSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>()));
    }
    test::World world;
};

TEST_F(PointBlank, AWalkerInsideItsStoppingDistanceStrikesWithinItsCycle) {
    for (float ahead : {0.6f, 0.9f, 1.15f}) {
        SCOPED_TRACE(ahead);
        ASSERT_TRUE(world.LoadScene("PlayerTest"));
        world.Step();
        GameObject* player = engine::FindWithTag("Player");
        ASSERT_TRUE(player);
        auto& health = *player->GetComponent<game::PlayerHealth>();
        const engine::Vector3 p = player->transform().position();
        GameObject* z = engine::Instantiate("enemies/Walker", {p.x, 0, p.z + ahead}, engine::math::Euler(0, 180, 0));
        ASSERT_TRUE(z);
        auto& enemy = *z->GetComponent<game::Enemy>();
        ASSERT_LT(ahead, enemy.stopDistance);
        enemy.target = engine::Ref<GameObject>(player);
        // Attack A and attack B last 2.5 s together: one of them must land.
        int frames = 0;
        bool attacked = false;
        while (health.curHealth >= health.maxHealth && frames < 150) {
            world.Step();
            attacked = attacked || enemy.attacking;
            ++frames;
        }
        EXPECT_TRUE(attacked);
        EXPECT_LT(health.curHealth, health.maxHealth) << "no blow within 2.5 s";
        // And it goes on striking while it stands there (4 more seconds: at least one more blow).
        const float after = health.curHealth;
        world.Step(240);
        EXPECT_LT(health.curHealth, after);
        engine::Vector3 d = player->transform().position() - z->transform().position();
        d.y = 0;
        EXPECT_GT(glm::length(d), 0.6f) << "the two bodies keep apart";
    }
}

}  // namespace
