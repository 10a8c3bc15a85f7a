/*
 * Registers the game-mode components under the names that scene documents use, and adds two
 * content checks that read the raw scene JSON without building any object. Each check opens the
 * scene documents one by one, walks the object tree through "children" and hands every matching
 * component to a table check. The table checks append to one shared error list and mostly carry on
 * after a fault, so a single run can report many. Mistyped numbers are replaced by a stand-by
 * value here so that the sums can go on.
 */
#include "game/modes/register_modes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/camera_controller.h"
#include "game/modes/enemy_spawner.h"
#include "game/modes/game_music.h"
#include "game/modes/kill_counter.h"
#include "game/modes/mission_controller.h"
#include "game/modes/pause_menu.h"
#include "game/modes/tutorial_goal.h"
#include "game/modes/tutorial_manager.h"
#include "game/modes/tutorial_object.h"

namespace game {
namespace {

// An arena wave whose quota cannot be met leaves the player stuck in that wave for good: the kills
// it needs must come from the zombies spawned up to and including it (leftovers of earlier waves
// count toward later ones, so the test is on running totals).
void CheckArenaWaves(const std::string& where, const engine::Json& c, std::vector<std::string>& errors) {
    // A key that is missing or is not an array gives an empty list, which the length test below
    // turns into an early return.
    auto ints = [&](const char* key) {
        std::vector<long> v;
        if (auto it = c.find(key); it != c.end() && it->is_array())
            for (const auto& n : *it) {
                // A bad entry becomes 0 instead of being dropped, so the entries after it keep
                // their wave index.
                int i = 0;
                v.push_back(engine::json::ToInt32(n, i) ? i : 0);  // others are the field reader's to report
            }
        return v;
    };
    const std::vector<long> quota = ints("totalEnemyCount");
    const std::vector<long> count = ints("enemySpawnCount");
    std::vector<long> bosses;
    if (auto it = c.find("bossEnemy"); it != c.end() && it->is_array())
        for (const auto& b : *it) {
            // An entry without a bossList counts as 0 bosses but still takes its place, which
            // keeps bosses aligned with quota and count.
            long n = 0;
            if (b.is_object())
                if (auto l = b.find("bossList"); l != b.end() && l->is_array()) n = static_cast<long>(l->size());
            bosses.push_back(n);
        }
    // Wrong lengths are reported by the component's own read.
    if (quota.size() != ArenaSpawner::kWaveCount || count.size() != quota.size() || bosses.size() != quota.size())
        return;
    // Quotas 5 and 10 with 8 and 6 ordinary zombies and one boss in wave 2 pass: 5 needed against
    // 8 spawned, then 15 against 15. Wave 2 alone brings only 7, and the 3 left over from wave 1
    // make up the rest. Without the boss the second test is 14 < 15 and fails.
    long killsNeeded = 0, spawned = 0;
    for (size_t w = 0; w < quota.size(); ++w) {
        killsNeeded += quota[w];
        spawned += count[w] + bosses[w];
        if (spawned < killsNeeded) {
            errors.push_back(where + ": wave " + std::to_string(w + 1) + " needs " + std::to_string(killsNeeded) +
                             " kills in all but only " + std::to_string(spawned) + " zombies are spawned by then");
            // One message is enough, because the shortage carries on into the running totals of
            // the later waves. The two checks below are skipped as well.
            return;
        }
    }
    // After the loop spawned is the total of all waves, bosses included, so an arena of bosses
    // alone still needs spawn points.
    const bool spawnsAny = spawned > 0;
    auto empty = [&](const char* key) {
        auto it = c.find(key);
        return it == c.end() || !it->is_array() || it->empty();
    };
    if (spawnsAny && empty("enemySpawnLocation"))
        errors.push_back(where + ": the arena has zombies but no spawn points");
    // Bosses are listed in their own table, so "enemy" is required only if some wave has an
    // ordinary count above 0.
    bool ordinary = false;
    for (long n : count) ordinary = ordinary || n > 0;
    if (ordinary && empty("enemy")) errors.push_back(where + ": the arena spawns ordinary zombies but lists no kinds");
}

// Goes through every scene, since an arena is recognised by its component and not by the scene's
// name.
void CheckArenaTables(std::vector<std::string>& errors) {
    for (const std::string& name : engine::AssetNamesIn("scenes")) {
        engine::SceneDocument doc;
        std::string error;
        if (!engine::SceneManager::ReadDocument(name, doc, error) || !doc.json) continue;  // reported elsewhere
        // A std::function, because the lambda calls itself for the children and an auto variable
        // cannot be used inside its own initializer.
        std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
            if (!o.is_object()) return;
            if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && engine::json::StringOr(c, "type", "") == "ArenaSpawner")
                        CheckArenaWaves(doc.file + ": " + engine::json::StringOr(o, "name", "?"), c, errors);
            if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
                for (const auto& k : *kids) walk(k);
        };
        if (auto objects = doc.json->find("objects"); objects != doc.json->end() && objects->is_array())
            for (const auto& o : *objects) walk(o);
    }
}

// decreaseNum, or `fallback` where it is missing or not a whole number: the loader reports the
// mistyped member itself, and the checks must go on past it.
long LongOr(const engine::Json& o, const char* key, long fallback) {
    // Only a JSON integer counts: a value written as 20.0 is a float to the parser and gives the
    // fallback too.
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<long>() : fallback;
}

// The objects of a scene document by their path of names ("Missions/Mission01").
const engine::Json* FindByPath(const engine::Json& objects, const std::string& path) {
    // Each pass resolves one name and then descends. For "Missions/Mission01" the first pass finds
    // the slash at 8, matches "Missions" and sets start to 9; the second matches "Mission01" among
    // its children, sees no further slash and stops. The result points into the document that was
    // passed in, so it must not outlive it.
    const engine::Json* list = &objects;
    const engine::Json* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        if (list && list->is_array())
            for (const auto& o : *list)
                if (o.is_object() && engine::json::StringOr(o, "name", "") == name) {
                    // The first of several siblings with the same name wins, and the search does
                    // not come back to try the others if the rest of the path fails below it.
                    found = &o;
                    break;
                }
        if (!found) return nullptr;
        if (slash == std::string::npos) break;
        auto kids = found->find("children");
        // An object without children leaves list null, so the next pass finds nothing and the
        // whole path gives nullptr.
        list = kids != found->end() ? &*kids : nullptr;
        start = slash + 1;
    }
    return found;
}

// What a mission's content brings to its quota: the zombies placed in it (copies of a template
// under enemies/) and those its trigger spawners spawn, and the levels its spawners give.
struct MissionContent {
    long placed = 0;
    long spawned = 0;
    // Messages without the scene or mission number; CheckMissions puts both in front.
    std::vector<std::string> spawnerErrors;
    // One entry per spawner, kept so that each can be compared with the mission's level.
    std::vector<long> spawnerLevels;
};

// Adds to m and never resets it, which lets the caller survey a second tree into the same totals,
// as mission 1 does with its tutorial. Inactive objects are counted like active ones.
void Survey(const engine::Json& o, const std::string& where, MissionContent& m) {
    if (!o.is_object()) return;
    // rfind with position 0 can match only at the start, so this is a prefix test. The object's
    // own components and children are still surveyed afterwards.
    if (engine::json::StringOr(o, "template", "").rfind("enemies/", 0) == 0) ++m.placed;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const auto& c : *comps) {
            if (!c.is_object() || engine::json::StringOr(c, "type", "") != "EnemySpawner") continue;
            auto size = [&](const char* key) -> long {
                auto it = c.find(key);
                return it != c.end() && it->is_array() ? static_cast<long>(it->size()) : 0;
            };
            const long points = size("SpawnLocation"), turns = size("enemyRotation"), kinds = size("enemy");
            const std::string name = where + "/" + engine::json::StringOr(o, "name", "?");
            if (points != kinds || turns != kinds)
                m.spawnerErrors.push_back(name + ": SpawnLocation, enemyRotation and enemy have " +
                                          std::to_string(points) + ", " + std::to_string(turns) + " and " +
                                          std::to_string(kinds) + " entries");
            // Only the entries that all three lists share are counted: lengths 4, 4 and 3 are
            // reported above and still add 3 here, so the quota test does not rely on the
            // incomplete one.
            m.spawned += std::min({points, turns, kinds});
            auto lvl = c.find("zombieLevel");
            // A missing or non-integer level is recorded as 1 and so is reported if the mission's
            // level is anything else.
            m.spawnerLevels.push_back(lvl != c.end() && lvl->is_number_integer() ? lvl->get<long>() : 1);
        }
    if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
        for (const auto& k : *kids) Survey(k, where + "/" + engine::json::StringOr(o, "name", "?"), m);
}

// Level<n> hosts missions 20(n-1)+1 .. 20n: its controller's decreaseNum is 20(n-1), every table
// has 20 entries, and each mission's quota can be met by the zombies the mission brings.
void CheckMissions(const std::string& where, const std::string& sceneName, const engine::Json& c,
                   const engine::Json& objects, std::vector<std::string>& errors) {
    constexpr int n = MissionController::kMissionsPerScene;
    const long decrease = LongOr(c, "decreaseNum", 0);
    // Only the exact names Level1 to Level3 fix the offset. With 20 missions per scene Level3
    // gives ('3' - '1') * 20 = 40, so its missions are numbered 41 to 60.
    if (sceneName.size() == 6 && sceneName.rfind("Level", 0) == 0 && sceneName[5] >= '1' && sceneName[5] <= '3') {
        const long want = (sceneName[5] - '1') * n;
        if (decrease != want)
            errors.push_back(where + ": decreaseNum is " + std::to_string(decrease) + ", " + sceneName + " needs " +
                             std::to_string(want));
    } else if (decrease != 0 && decrease != n && decrease != 2 * n) {
        // Any other scene name says nothing about which block of missions it hosts, so each of the
        // three offsets is accepted.
        errors.push_back(where + ": decreaseNum must be 0, 20 or 40, not " + std::to_string(decrease));
    }
    // A wrong length is reported but does not end the check; the loop further down stays within
    // the shorter of the mission and quota tables, and tests the level table's length separately.
    for (const char* key : {"mission", "zombieLevel", "missionEnemyCount", "missionCashCount", "missionName",
                            "missionBriefing", "missionCamera"}) {
        auto it = c.find(key);
        const size_t size = it != c.end() && it->is_array() ? it->size() : 0;
        if (size != static_cast<size_t>(n))
            errors.push_back(where + ": " + key + " has " + std::to_string(size) + " entries, not " +
                             std::to_string(n));
    }
    auto missions = c.find("mission");
    auto quotas = c.find("missionEnemyCount");
    auto levels = c.find("zombieLevel");
    if (missions == c.end() || !missions->is_array() || quotas == c.end() || !quotas->is_array()) return;
    for (size_t i = 0; i < missions->size() && i < quotas->size(); ++i) {
        // The number the player's progress runs on, not the table index: with decreaseNum 20,
        // entry 4 is reported as mission 25.
        const std::string number = std::to_string(decrease + static_cast<long>(i) + 1);
        const auto& ref = (*missions)[i];
        // The reference is a path from the scene's top-level objects. An entry that is not a
        // string is treated like a path that leads nowhere.
        const engine::Json* content = ref.is_string() ? FindByPath(objects, ref.get<std::string>()) : nullptr;
        if (!content) {
            errors.push_back(where + ": mission " + number + "'s content object is not in the scene");
            continue;
        }
        // A missing or non-boolean "active" counts as active, so the content must say false
        // outright.
        if (auto act = content->find("active"); act == content->end() || !act->is_boolean() || act->get<bool>())
            errors.push_back(where + ": mission " + number + "'s content object must be inactive in the scene");
        // Fresh for each mission, so that one mission's zombies cannot cover another's quota.
        MissionContent m;
        Survey(*content, ref.get<std::string>(), m);
        // Mission 1 carries the tutorial, whose marked zombie and groups are kills of that mission.
        if (decrease + static_cast<long>(i) == 0)
            if (auto tut = c.find("tutorialManager"); tut != c.end() && tut->is_string())
                if (const engine::Json* manager = FindByPath(objects, tut->get<std::string>()))
                    Survey(*manager, tut->get<std::string>(), m);
        for (const auto& e : m.spawnerErrors) errors.push_back(where + ": mission " + number + ": " + e);
        // A quota that is not an integer counts as 0, which leaves the shortage test nothing to
        // report.
        const long quota = (*quotas)[i].is_number_integer() ? (*quotas)[i].get<long>() : 0;
        // Exactly enough zombies pass: 6 placed and 8 spawned meet a quota of 14 but not one of
        // 15.
        if (m.placed + m.spawned < quota)
            errors.push_back(where + ": mission " + number + " needs " + std::to_string(quota) +
                             " kills but brings only " + std::to_string(m.placed) + " placed and " +
                             std::to_string(m.spawned) + " spawned zombies");
        // The mission's level is the one every zombie of it takes when it starts (Enemy's start-up);
        // a spawner that names another would only mislead whoever tunes it.
        if (levels != c.end() && levels->is_array() && i < levels->size() && (*levels)[i].is_number_integer())
            for (long l : m.spawnerLevels)
                if (l != (*levels)[i].get<long>())
                    errors.push_back(where + ": mission " + number + ": a trigger spawner's level " +
                                     std::to_string(l) + " differs from the mission's level " +
                                     std::to_string((*levels)[i].get<long>()) + ", which is the one its zombies take");
    }
}

// The same walk as for the arenas, except that the scene's top-level objects go along with each
// controller: it may sit at any depth, while its mission paths are resolved from the root.
void CheckMissionTables(std::vector<std::string>& errors) {
    for (const std::string& name : engine::AssetNamesIn("scenes")) {
        engine::SceneDocument doc;
        std::string error;
        if (!engine::SceneManager::ReadDocument(name, doc, error) || !doc.json) continue;  // reported elsewhere
        auto objects = doc.json->find("objects");
        if (objects == doc.json->end() || !objects->is_array()) continue;
        std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
            if (!o.is_object()) return;
            if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && engine::json::StringOr(c, "type", "") == "MissionController")
                        CheckMissions(doc.file + ": " + engine::json::StringOr(o, "name", "?"), name, c, *objects,
                                      errors);
            if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
                for (const auto& k : *kids) walk(k);
        };
        for (const auto& o : *objects) walk(o);
    }
}

}  // namespace

void RegisterModes(engine::ComponentRegistry& registry) {
    // The checks above look for "ArenaSpawner" and "MissionController" by these same strings, so a
    // renamed component must be renamed there too or its tables go unchecked.
    registry.Register<PauseMenu>("PauseMenu");
    registry.Register<ArenaSpawner>("ArenaSpawner");
    registry.Register<MissionController>("MissionController");
    registry.Register<EnemySpawner>("EnemySpawner");
    registry.Register<CameraController>("CameraController");
    registry.Register<KillCounter>("KillCounter");
    registry.Register<GameMusic>("GameMusic");
    registry.Register<TutorialManager>("TutorialManager");
    registry.Register<TutorialObject>("TutorialObject");
    registry.Register<TutorialGoal>("TutorialGoal");
    // Only handed over here, not run: registration itself reads no scene.
    engine::AddContentCheck("arena waves", CheckArenaTables);
    engine::RequireScene("MainMenu", "PauseMenu");
    engine::RequireScene("LoadingScreen", "PauseMenu");
    engine::AddContentCheck("mission tables", CheckMissionTables);
}

}  // namespace game
