#include "game/modes/register_modes.h"

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/game_music.h"
#include "game/modes/kill_counter.h"
#include "game/modes/pause_menu.h"

namespace game {
namespace {

// An arena wave whose quota cannot be met leaves the player stuck in that wave for good: the kills
// it needs must come from the zombies spawned up to and including it (leftovers of earlier waves
// count toward later ones, so the test is on running totals).
void CheckArenaWaves(const std::string& where, const engine::Json& c, std::vector<std::string>& errors) {
    auto ints = [&](const char* key) {
        std::vector<long> v;
        if (auto it = c.find(key); it != c.end() && it->is_array())
            for (const auto& n : *it) v.push_back(n.is_number_integer() ? n.get<long>() : 0);
        return v;
    };
    const std::vector<long> quota = ints("totalEnemyCount");
    const std::vector<long> count = ints("enemySpawnCount");
    std::vector<long> bosses;
    if (auto it = c.find("bossEnemy"); it != c.end() && it->is_array())
        for (const auto& b : *it) {
            long n = 0;
            if (b.is_object())
                if (auto l = b.find("bossList"); l != b.end() && l->is_array()) n = static_cast<long>(l->size());
            bosses.push_back(n);
        }
    // Wrong lengths are reported by the component's own read.
    if (quota.size() != ArenaSpawner::kWaveCount || count.size() != quota.size() || bosses.size() != quota.size()) return;
    long killsNeeded = 0, spawned = 0;
    for (size_t w = 0; w < quota.size(); ++w) {
        killsNeeded += quota[w];
        spawned += count[w] + bosses[w];
        if (spawned < killsNeeded) {
            errors.push_back(where + ": wave " + std::to_string(w + 1) + " needs " + std::to_string(killsNeeded) +
                             " kills in all but only " + std::to_string(spawned) + " zombies are spawned by then");
            return;
        }
    }
    const bool spawnsAny = spawned > 0;
    auto empty = [&](const char* key) {
        auto it = c.find(key);
        return it == c.end() || !it->is_array() || it->empty();
    };
    if (spawnsAny && empty("enemySpawnLocation")) errors.push_back(where + ": the arena has zombies but no spawn points");
    bool ordinary = false;
    for (long n : count) ordinary = ordinary || n > 0;
    if (ordinary && empty("enemy")) errors.push_back(where + ": the arena spawns ordinary zombies but lists no kinds");
}

void CheckArenaTables(std::vector<std::string>& errors) {
    for (const std::string& name : engine::AssetNamesIn("scenes")) {
        engine::SceneDocument doc;
        std::string error;
        if (!engine::SceneManager::ReadDocument(name, doc, error) || !doc.json) continue;  // reported elsewhere
        std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
            if (!o.is_object()) return;
            if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && c.value("type", std::string()) == "ArenaSpawner")
                        CheckArenaWaves(doc.file + ": " + o.value("name", std::string("?")), c, errors);
            if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
                for (const auto& k : *kids) walk(k);
        };
        if (auto objects = doc.json->find("objects"); objects != doc.json->end() && objects->is_array())
            for (const auto& o : *objects) walk(o);
    }
}

}  // namespace

void RegisterModes(engine::ComponentRegistry& registry) {
    registry.Register<PauseMenu>("PauseMenu");
    registry.Register<ArenaSpawner>("ArenaSpawner");
    registry.Register<KillCounter>("KillCounter");
    registry.Register<GameMusic>("GameMusic");
    engine::AddContentCheck("arena waves", CheckArenaTables);
}

}  // namespace game
