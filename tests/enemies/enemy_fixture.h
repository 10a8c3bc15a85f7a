#pragma once
// A test world for zombies: the yard (40 x 40 m of ground, a wall at x 5 from z -8 to 8, an island
// at x 29..35 that no path reaches) with its navigation mesh, a player (tagged "Player": kinematic
// body, capsule, health, weapon controller), a camera tagged "MainCamera" at the north edge looking south over the yard, and the fixture zombie
// template "enemies/Zombie" on the game's zombie clips. Physics, navigation, animation, culling and
// silent audio run as in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "fixture_zombie.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_level.h"
#include "game/enemies/enemy_weapon.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"
#include "game/state/menu_buttons.h"
#include "game/weapons/weapon_controller.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace enemytest {

using engine::GameObject;
using engine::Vector3;
using game::ZombieState;

inline std::string YardScene(const std::string& extra = "") {
    std::string s = R"({"settings": {"navigation": {"agentRadius": 0.4}}, "objects": [
        {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Wall", "tag": "Wall", "position": [5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 16]}]},
        {"name": "Island", "tag": "Ground", "position": [32, -0.5, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]},
        {"name": "Player", "tag": "Player", "layer": 8, "position": [-15, 0, 15], "components": [
            {"type": "Rigidbody", "mass": 10, "isKinematic": true, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
            {"type": "PlayerHealth", "maxHealth": 100},
            {"type": "WeaponController"}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 19.5], "rotation": [0, 180, 0], "components": [{"type": "Camera"}]})";
    if (!extra.empty()) s += "," + extra;
    s += "]}";
    return s;
}

class ZombieWorld : public ::testing::Test {
protected:
    ZombieWorld() {
        engine::Random::InitState(11);
        engine::PhysicsSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine()));
        engine::AnimationSystem::Of(world.engine());
        world.engine().AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>()));
        test::UseAssetsOver(world.assetsDir().string());  // the game's zombie clips, controller and override sets
    }

    // Loads the yard (with `extra` scene objects) and writes the zombie template from `desc`.
    void Load(const zombiefix::ZombieDesc& desc = {}, const std::string& extra = "") {
        world.WriteTemplate("enemies/Zombie", zombiefix::ZombieTemplate(desc));
        world.WriteScene("Yard", YardScene(extra));
        ASSERT_TRUE(world.LoadScene("Yard"));
        if (GameObject* menu = engine::FindWithTag("CanvasMenu"))
            if (auto* mb = menu->GetComponent<game::MenuButtons>()) mb->loadedArenaNum = arenaNum;
        world.Step();
        ASSERT_TRUE(engine::NavigationSystem::Of(world.engine())->mesh()) << "the yard has a navigation mesh";
        for (const auto& line : world.logLines()) ADD_FAILURE() << line;
    }

    GameObject* Spawn(const Vector3& at, float yawDegrees = 0) {
        GameObject* z = engine::Instantiate("enemies/Zombie", at, engine::math::Euler(0, yawDegrees, 0));
        EXPECT_TRUE(z);
        return z;
    }
    // A zombie that already chases the player.
    GameObject* SpawnChasing(const Vector3& at, float yawDegrees = 0) {
        GameObject* z = Spawn(at, yawDegrees);
        enemy(z).target = player();
        return z;
    }

    GameObject* player() { return engine::FindWithTag("Player"); }
    game::PlayerHealth& health() { return *player()->GetComponent<game::PlayerHealth>(); }
    game::WeaponController& wc() { return *player()->GetComponent<game::WeaponController>(); }
    void PlacePlayer(const Vector3& at) { player()->transform().SetPosition(at); }

    static game::Enemy& enemy(GameObject* z) { return *z->GetComponent<game::Enemy>(); }
    static game::Die& die(GameObject* z) { return *z->GetComponent<game::Die>(); }
    static engine::NavMeshAgent& agent(GameObject* z) { return *z->GetComponent<engine::NavMeshAgent>(); }
    static engine::Animator& anim(GameObject* z) { return *z->GetComponent<engine::Animator>(); }
    static game::ZombieState State(GameObject* z) {
        return static_cast<game::ZombieState>(anim(z).GetInteger(game::kZombieStateParameter));
    }
    static GameObject* Hips(GameObject* z) {
        return z->transform().Find("Hips") ? &z->transform().Find("Hips")->gameObject() : nullptr;
    }
    static game::EnemyWeapon& weapon(GameObject* z, int n) {
        GameObject* v = (n == 1 ? enemy(z).weapon1 : enemy(z).weapon2).get();
        return *v->GetComponent<game::EnemyWeapon>();
    }

    void Seconds(double s) { world.Step(static_cast<int>(s * 60 + 0.5)); }
    template <class F>
    int StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            world.Step();
        }
        return done() ? maxFrames : -1;
    }

    // The arena chosen in the menu when the scene has a "CanvasMenu" (0: a mission game).
    int arenaNum = 0;
    test::World world;
};

// The game's mode objects: the menu canvas with the choice, the level canvas with the pause
// controller, the arena spawner (with no waves of its own).
inline const char* kModeObjects = R"(
    {"name": "CanvasMenu", "tag": "CanvasMenu", "components": [{"type": "MenuButtons"}]},
    {"name": "Canvas", "tag": "Canvas", "components": [{"type": "PauseMenu"}]},
    {"name": "ArenaSpawner", "tag": "ArenaSpawner", "components": [{"type": "ArenaSpawner"}]})";

}  // namespace enemytest
