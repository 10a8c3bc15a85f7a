/*
 * Spawns a fixed group of enemies the first time an object tagged Player enters the trigger.
 * Describe loads the three parallel arrays and queues their length check; OnTriggerEnter then
 * walks them by index, makes one copy per usable entry and hands it the level and the target. The
 * activated flag, itself a loadable field, blocks any further group.
 */
#include "game/modes/enemy_spawner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_level.h"

namespace game {
namespace {

// The three per-zombie arrays must match; checked once the whole component is read, whichever
// order its keys come in.
void CheckLengths(EnemySpawner& s, engine::ReadContext& c) {
    // The check runs later, so it holds a Ref instead of the reference s and does nothing if the
    // component no longer resolves.
    engine::Ref<EnemySpawner> spawner(&s);
    c.DeferCheck([spawner](engine::ReadContext& ctx) {
        const EnemySpawner* p = spawner.get();
        if (!p) return;
        if (p->SpawnLocation.size() != p->enemy.size() || p->enemyRotation.size() != p->enemy.size())
            ctx.Error("SpawnLocation, enemyRotation and enemy need one entry per zombie (" +
                      std::to_string(p->SpawnLocation.size()) + ", " + std::to_string(p->enemyRotation.size()) +
                      " and " + std::to_string(p->enemy.size()) + " given)");
    });
}

}  // namespace

void EnemySpawner::Describe(engine::Schema<EnemySpawner>& s) {
    s.Field("zombieLevel", &EnemySpawner::zombieLevel)
        .Range(1, 20)
        .Field("SpawnLocation", &EnemySpawner::SpawnLocation)
        .Field("enemyRotation", &EnemySpawner::enemyRotation)
        .Field("enemy", &EnemySpawner::enemy, CheckLengths)
        .Field("activated", &EnemySpawner::activated);
}

void EnemySpawner::OnTriggerEnter(engine::Collider& other) {
    if (activated || !other.gameObject().CompareTag("Player")) return;
    engine::GameObject* player = engine::FindWithTag("Player");
    // A shorter array than the others (content the loader already reported) spawns what it can.
    const size_t n = std::min({enemy.size(), SpawnLocation.size(), enemyRotation.size()});
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* point = SpawnLocation[i].get();
        // An entry without a spawn point is skipped alone; later zombies keep their own point,
        // rotation and template.
        if (!point) continue;
        engine::GameObject* copy = engine::Instantiate(enemy[i], point->transform().position(),
                                                       engine::math::Euler(enemyRotation[i]));
        if (!copy) continue;
        if (auto* level = copy->GetComponent<EnemyLevel>()) level->zombieLevel = zombieLevel;
        if (auto* e = copy->GetComponent<Enemy>()) e->target = player;
    }
    // Set after the loop even when entries were skipped, so a partly spawned group is not tried
    // again.
    activated = true;
}

}  // namespace game
