#include "game/enemies/enemy_level.h"

#include <algorithm>

#include "game/enemies/enemy.h"

namespace game {

void EnemyLevel::Describe(engine::Schema<EnemyLevel>& s) {
    s.Field("enemy", &EnemyLevel::enemy)
        .Field("zombieLevel", &EnemyLevel::zombieLevel)
        .Range(1, 1e6)
        .Field("maxHealth", &EnemyLevel::maxHealth,
               [](const std::vector<int>& v, engine::ReadContext& c) {
                   if (v.empty()) c.Error("maxHealth needs one entry per zombie level");
                   for (int h : v)
                       if (h < 1) c.Error("maxHealth entries must be 1 or more");
               })
        .Method("SetValues", &EnemyLevel::SetValues);
}

void EnemyLevel::Start() { SetValues(); }

void EnemyLevel::SetValues() {
    Enemy* e = enemy.get();
    if (!e || maxHealth.empty()) return;
    // A level beyond the table (a wave or mission table longer than the kind's health table)
    // takes the nearest entry rather than reading past the end.
    const int last = static_cast<int>(maxHealth.size()) - 1;
    const int index = std::clamp(zombieLevel - 1, 0, last);
    e->maxHealth = maxHealth[static_cast<size_t>(index)];
    e->curHealth = e->maxHealth;
}

}  // namespace game
