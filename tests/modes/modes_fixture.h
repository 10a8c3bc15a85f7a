/*
 * Builds the game-mode level as JSON text and runs it in a test world. A test adjusts a Tables
 * value and passes it to Load, which has Level and Spawner turn it into a scene, writes and loads
 * that scene, and then sets the menu's arena or mission choice. The fixture's constructor has
 * already written the zombie templates and the two scenes a level can lead to. No frame has run
 * when Load returns, so the test takes the first Step itself before it checks panels or the
 * spawner.
 */
#pragma once
// A small level for the game-mode tests: the game controller (record and counters, cash 100), the
// menu canvas with the arena or mission choice, the level canvas with PauseMenu and its panels,
// a player (health, crosshair, its own HUD), the main camera with the listener, and an
// ArenaSpawner with four spawn points and short tables. The zombies are tiny templates with Enemy
// (switched off: no chase, no voices, so the spawner's own random draws are the only ones),
// EnemyLevel and Die; each kind's health per level is kind base + 10 x level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_level.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"
#include "game/player/the_crosshair.h"
#include "game/state/menu_buttons.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "support/world.h"

namespace modestest {

using engine::GameObject;

// Tiny zombie kinds: health at level n is base + 10 n.
inline std::string TinyZombie(const std::string& name, int base) {
    std::string health;
    // The separator goes before each entry except the first, so the JSON array has no trailing
    // comma. Base 1000 gives 1010 for level 1 up to 1200 for level 20; with bases 1000, 2000 and
    // 5000 the ranges don't overlap, so a health value identifies both kind and level.
    for (int level = 1; level <= 20; ++level) health += (level > 1 ? ", " : "") + std::to_string(base + 10 * level);
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": 11, "components": [
        {"type": "Enemy", "enabled": false},
        {"type": "EnemyLevel", "enemy": ".", "zombieLevel": 1, "maxHealth": [)" +
           health + R"(]},
        {"type": "Die", "useRagdoll": false}]})";
}

// Spawner writes quota as totalEnemyCount, level as zombieLevel, count as enemySpawnCount and
// kinds as enemy. The numeric tables and bosses have 20 entries by default, and the boss lists are
// empty.
struct Tables {
    std::vector<int> quota = std::vector<int>(20, 2);
    // Entry i holds i + 1, so the zombie level climbs by one per entry, from 1 to 20.
    std::vector<int> level = [] {
        std::vector<int> v;
        for (int i = 1; i <= 20; ++i) v.push_back(i);
        return v;
    }();
    std::vector<int> count = std::vector<int>(20, 2);
    std::vector<std::vector<std::string>> bosses = std::vector<std::vector<std::string>>(20);
    std::vector<std::string> kinds{"enemies/TinyA", "enemies/TinyB"};
    // The starting wave. It may lie past the tables: the arena end tests use 21 for the headline
    // after all waves.
    int wave = 1;
};

// {1, 2, 3} becomes [1, 2, 3], and an empty vector becomes [].
inline std::string Ints(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}
// Names are quoted but not escaped, so they must not contain quotes or backslashes.
inline std::string Names(const std::vector<std::string>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", \"" : "\"") + v[i] + "\"";
    return s + "]";
}

inline std::string Spawner(const Tables& t) {
    std::string bosses = "[";
    // Each inner list is wrapped in an object with a bossList key; an empty one still yields an
    // entry, which keeps the positions aligned.
    for (size_t i = 0; i < t.bosses.size(); ++i)
        bosses += std::string(i ? ", " : "") + "{\"bossList\": " + Names(t.bosses[i]) + "}";
    bosses += "]";
    // The spawn point and wave panel paths are absolute, so they must match the children named
    // here and the Canvas tree in Level.
    return R"({"name": "ArenaSpawner", "tag": "ArenaSpawner", "components": [{"type": "ArenaSpawner",
        "totalEnemyCount": )" +
           Ints(t.quota) + R"(, "zombieLevel": )" + Ints(t.level) + R"(,
        "bossEnemy": )" +
           bosses + R"(, "enemy": )" + Names(t.kinds) + R"(, "enemySpawnCount": )" + Ints(t.count) + R"(,
        "enemySpawnLocation": ["ArenaSpawner/P1", "ArenaSpawner/P2", "ArenaSpawner/P3", "ArenaSpawner/P4"],
        "wave": )" +
           std::to_string(t.wave) +
           R"(, "waveText": "Canvas/GameMenu/WavePanel/WaveText", "wavePanel": "Canvas/GameMenu/WavePanel"}],
        "children": [{"name": "P1", "position": [10, 0, 0]}, {"name": "P2", "position": [-10, 0, 0]},
                     {"name": "P3", "position": [0, 0, 10]}, {"name": "P4", "position": [0, 0, -10]}]})";
}

// The PauseMenu paths must match the names in the Canvas children below. SaveData and PlayerStats
// both start with 100 cash, which is why the end tests expect 100 plus the credit in each.
inline std::string Level(const Tables& t) {
    return R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [
            {"type": "SaveData", "cash": 100, "firstTime": true}, {"type": "PlayerStats", "cash": 100}]},
        {"name": "CanvasMenu", "tag": "CanvasMenu", "components": [{"type": "MenuButtons"}]},
        {"name": "Player", "tag": "Player", "components": [{"type": "PlayerHealth", "maxHealth": 100}],
         "children": [{"name": "HUD", "children": [{"name": "Crosshair", "components": [{"type": "TheCrosshair"}]}]}]},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Canvas", "tag": "Canvas", "components": [{"type": "PauseMenu", "pauseMenu": "Canvas/PauseMenu",
            "gameMenu": "Canvas/GameMenu", "gameEndMenu": "Canvas/GameEndMenu", "nextMissionButton": "Canvas/GameEndMenu/Next",
            "cashEarned": 5, "surviveWaveText": "Canvas/GameEndMenu/Headline", "killCountText": "Canvas/GameEndMenu/Kills",
            "cashCountText": "Canvas/GameEndMenu/Cash"}],
         "children": [
            {"name": "GameMenu", "children": [{"name": "WavePanel", "children": [{"name": "WaveText", "components": [{"type": "Text"}]}]}]},
            {"name": "PauseMenu"},
            {"name": "GameEndMenu", "children": [{"name": "Headline", "components": [{"type": "Text"}]},
                {"name": "Kills", "components": [{"type": "Text"}]}, {"name": "Cash", "components": [{"type": "Text"}]},
                {"name": "Next"}]}]},
        )" +
           Spawner(t) + "]}";
}

class ModesWorld : public ::testing::Test {
protected:
    ModesWorld() {
        // A fixed seed makes the spawner's draws the same in every run.
        engine::Random::InitState(5);
        world.WriteTemplate("enemies/TinyA", TinyZombie("TinyA", 1000));
        world.WriteTemplate("enemies/TinyB", TinyZombie("TinyB", 2000));
        world.WriteTemplate("enemies/TinyBoss", TinyZombie("TinyBoss", 5000));
        // Empty scenes are enough here, since tests that leave the level check only the active
        // scene's name and the menu's selection.
        world.WriteScene("MainMenu", R"({"objects": []})");
        world.WriteScene("LoadingScreen", R"({"objects": []})");
    }
    // Input is shared by the whole process, and PressEscape leaves a key release queued; without
    // the reset it could reach the next test.
    ~ModesWorld() override { engine::Input::Reset(); }

    // Loads the level with the arena `arena` chosen (0: mission `mission`); the first frame is the
    // caller's.
    void Load(const Tables& t = {}, int arena = 1, int mission = 0) {
        world.WriteScene("Level", Level(t));
        // A failed assertion returns from Load only; the calling test carries on.
        ASSERT_TRUE(world.LoadScene("Level"));
        // Any line logged during loading counts as a failure, so a content error in the scene text
        // shows up here.
        for (const auto& line : world.logLines()) ADD_FAILURE() << line;
        spawnerObject = Find("ArenaSpawner");  // kept: a mission switches the root off
        // The choice must be in place before the first Step: with arena 0 the spawner's object is
        // already inactive after that frame.
        menu().loadedArenaNum = arena;
        menu().loadedLevelNum = mission;
        // An arena's number is also its scene number, so arena 2 gives 2; a mission's is looked
        // up, and mission 60 gives 3.
        menu().loadedSceneNum = arena ? arena : game::MenuButtons::SceneForMission(mission);
    }

    // A missing path is recorded as a failure and null is returned. The accessors below
    // dereference the result unchecked, so they need paths that exist.
    GameObject* Find(const std::string& path) {
        GameObject* o = world.engine().Find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    game::PauseMenu& pm() { return *Find("Canvas")->GetComponent<game::PauseMenu>(); }
    game::ArenaSpawner& spawner() { return *spawnerObject->GetComponent<game::ArenaSpawner>(); }
    game::MenuButtons& menu() { return *Find("CanvasMenu")->GetComponent<game::MenuButtons>(); }
    game::SaveData& save() { return *Find("GameController")->GetComponent<game::SaveData>(); }
    game::PlayerStats& stats() { return *Find("GameController")->GetComponent<game::PlayerStats>(); }
    std::string text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    bool shown(const std::string& path) { return Find(path)->activeSelf(); }
    std::vector<GameObject*> zombies() { return engine::FindObjectsWithTag("Enemy"); }

    // Runs exactly one frame with the key down; the release waits for the caller's next Step.
    // Panels and time scale follow a pause one frame later, so step again before checking them.
    void PressEscape() {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        world.Step();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
    }
    // Frames of 1/60 s real time.
    void RealSeconds(double s) { world.Step(static_cast<int>(s * 60 + 0.5)); }

    test::World world;
    // Declared after world, so it is destroyed while the world still exists.
    engine::Ref<GameObject> spawnerObject;
};

}  // namespace modestest
