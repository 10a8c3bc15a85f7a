// The whole road of the shot that wins an arena, on the real content with the systems of a headless
// run: from the first scene through the main menu's ARENA page and its arena 1 card and the loading screen into
// Level1, then one pistol shot through the HUD's fire button into a real walker standing in the
// sights with the last kill of wave 20 left to make. The walker falls, the wave count passes 20,
// the game slows and ends, and the result is shown, credited and written to the save file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/state/player_data.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"
#include "support/real_game.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

class LastShot : public ::testing::Test, protected test::RealGame {
protected:
    LastShot() : RealGame(5) {}

    std::string Text(const char* path) { return world.engine().Find(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(LastShot, TheLastKillOfWaveTwentyEndsTheArenaWithAllWavesCompletedAndPays882) {
    ASSERT_TRUE(StartArenaFromMenu(1));

    GameObject* player = engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* spawner = engine::FindWithTag("ArenaSpawner")->GetComponent<game::ArenaSpawner>();
    auto* pm = engine::FindWithTag("Canvas")->GetComponent<game::PauseMenu>();
    auto* save = engine::FindWithTag("GameController")->GetComponent<game::SaveData>();
    auto* stats = engine::FindWithTag("GameController")->GetComponent<game::PlayerStats>();
    auto* wc = player->GetComponent<game::WeaponController>();
    ASSERT_TRUE(spawner && pm && save && stats && wc);
    ASSERT_EQ(spawner->wave, 1) << "the arena was chosen in the menu";

    // The last wave with one kill to go. The zombies already spawned for earlier waves are sent
    // far away so that none of them walks into the shot.
    spawner->wave = 20;
    spawner->curKillCount = spawner->totalEnemyCount[19] - 1;
    for (GameObject* z : engine::FindObjectsWithTag("Enemy")) engine::Destroy(z);
    world.Step();

    // A walker 4 m ahead on the player's line of sight, nearly dead, not yet chasing.
    const Vector3 ahead = glm::normalize(Vector3(player->transform().forward().x, 0, player->transform().forward().z));
    const Vector3 feet = player->transform().position() - Vector3(0, 1, 0);
    engine::Quaternion facingPlayer = engine::math::LookRotation(-ahead);
    GameObject* walker = engine::Instantiate(std::string("enemies/Walker"), feet + ahead * 4.f, facingPlayer);
    ASSERT_NE(walker, nullptr);
    world.Step(2);
    auto* enemy = walker->GetComponent<game::Enemy>();
    ASSERT_GT(enemy->curHealth, 0);
    enemy->curHealth = 1;
    ASSERT_TRUE(walker->transform().Find("Hips")->gameObject().activeSelf()) << "close enough for its parts to be hit";

    // Look down a little with a finger on the look area, from the line of the eyes to the chest.
    GameObject* eye = wc->bulletSpawnRotateTransform.get();
    ASSERT_NE(eye, nullptr);
    const auto look = Centre("Player/HUD/LookArea");
    auto drag = [&](float dy) {
        engine::Input::QueueTouchDown(1, look);
        world.Step();
        for (int i = 1; i <= 4; ++i) {
            engine::Input::QueueTouchMove(1, look + engine::Vector2(0, dy * i / 4));
            world.Step();
        }
        engine::Input::QueueTouchUp(1, look + engine::Vector2(0, dy));
        world.Step();
    };
    drag(-40);
    if (eye->transform().forward().y > 0) drag(80);
    const float down = -eye->transform().forward().y;
    ASSERT_GT(down, 0.05f) << "the sights are on the walker's chest";
    ASSERT_LT(down, 0.2f);

    const int cashBefore = save->cash;
    ASSERT_EQ(stats->cash, cashBefore);
    const int clipBefore = wc->curClipAmmo;
    const auto fire = Centre("Player/HUD/FireButton");
    engine::Input::QueueTouchDown(3, fire);
    ASSERT_TRUE(StepUntil([&] { return wc->curClipAmmo < clipBefore; })) << "the fire clip's shot event";
    engine::Input::QueueTouchUp(3, fire);
    world.Step();

    // The walker fell: counted once, and the wave count passed the last wave.
    EXPECT_LE(enemy->curHealth, 0);
    ASSERT_TRUE(StepUntil([&] { return spawner->wave == 21; }));
    EXPECT_TRUE(walker->GetComponent<game::Die>()->death);
    EXPECT_EQ(pm->totalKillCount, 1);
    world.Step(2);
    EXPECT_TRUE(pm->ended());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.3f) << "slow motion while the end plays";
    EXPECT_FALSE(world.engine().Find("Canvas/GameEndMenu")->activeSelf());

    // 2 s of game time at 0.3 later: the result, the credit and the save file.
    world.Step(60 * 7);
    EXPECT_TRUE(world.engine().Find("Canvas/GameEndMenu")->activeSelf());
    EXPECT_EQ(Text("Canvas/GameEndMenu/SurviveWaveText"), "ALL WAVES COMPLETED");
    EXPECT_EQ(Text("Canvas/GameEndMenu/CashCountText"), "882 CASH EARNED");
    EXPECT_EQ(Text("Canvas/GameEndMenu/KillCountText"), "1 ZOMBIES KILLED");
    EXPECT_EQ(save->cash, cashBefore + 882);
    EXPECT_EQ(stats->cash, cashBefore + 882);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f);

    std::ifstream in(game::SaveData::FilePath(), std::ios::binary);
    ASSERT_TRUE(in) << "the save file was written";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    game::PlayerData onDisk;
    std::string error;
    ASSERT_TRUE(game::DecodePlayerData(bytes, onDisk, error)) << error;
    EXPECT_EQ(onDisk.cash, cashBefore + 882);
}

}  // namespace
