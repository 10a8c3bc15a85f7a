// A grenade in a real game: arena 1 chosen in the main menu, the player in Level1, a group of
// walkers standing on the ground ahead, and a throw through the HUD's grenade button.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "game/weapons/grenade.h"
#include "game/weapons/weapon_controller.h"
#include "support/real_game.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

class GrenadeInALevel : public ::testing::Test, protected test::RealGame {
protected:
    GrenadeInALevel() : RealGame(9) {}
};

TEST_F(GrenadeInALevel, AThrowKillsAGroupOfWalkersAndSparesThePlayer) {
    ASSERT_TRUE(StartArenaFromMenu(1));

    GameObject* player = engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* wc = player->GetComponent<game::WeaponController>();
    auto* health = player->GetComponent<game::PlayerHealth>();
    wc->grenadeKitCount = 1;  // a new record owns none
    for (GameObject* z : engine::FindObjectsWithTag("Enemy")) engine::Destroy(z);
    world.Step();

    // Five walkers on the walkable ground round the spot a level throw reaches, beyond the reach
    // of their sight, so they stand and wait.
    const Vector3 ahead = glm::normalize(Vector3(player->transform().forward().x, 0, player->transform().forward().z));
    const Vector3 feet = player->transform().position() - Vector3(0, 1, 0);
    const Vector3 spot = feet + ahead * 15.f;
    std::vector<engine::Ref<GameObject>> walkers;
    for (int i = 0; i < 5; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / 5.f;
        engine::NavMeshHit hit;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(spot + Vector3(std::cos(a), 0, std::sin(a)) * 1.5f, hit, 2.f,
                                                    engine::NavMesh::AllAreas));
        walkers.emplace_back(
            engine::Instantiate(std::string("enemies/Walker"), hit.position, engine::math::LookRotation(-ahead)));
        ASSERT_TRUE(walkers.back());
    }
    world.Step(2);

    const auto button = Centre("Player/HUD/GrenadeButton");
    engine::Input::QueueTouchDown(3, button);
    world.Step();
    engine::Input::QueueTouchUp(3, button);
    GameObject* thrown = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        for (GameObject* o : world.engine().RootsInSearchOrder())
            if (o->GetComponent<game::Grenade>()) thrown = o;
        return thrown != nullptr;
    }));
    EXPECT_EQ(wc->grenadeKitCount, 0);
    engine::Ref<GameObject> grenade(thrown);
    const float before = health->curHealth;
    world.Step(60 * 4);  // the fuse, and one frame per zombie
    EXPECT_FALSE(grenade) << "the grenade removed itself";
    int dead = 0;
    for (const auto& w : walkers)
        if (!w || w->GetComponent<game::Enemy>()->curHealth <= 0) ++dead;
    EXPECT_EQ(dead, 5);
    EXPECT_EQ(health->curHealth, before) << "grenades never hurt the player";
}

}  // namespace
