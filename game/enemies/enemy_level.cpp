#include "game/enemies/enemy_level.h"

#include "game/enemies/enemy.h"

namespace game {

void EnemyLevel::Describe(engine::Schema<EnemyLevel>& s) {
    s.Field("enemy", &EnemyLevel::enemy)
        .Field("zombieLevel", &EnemyLevel::zombieLevel)
        .Range(1, 1e6)
        .Field("maxHealth", &EnemyLevel::maxHealth, [](const std::vector<int>& v, engine::ReadContext& c) {
            if (v.empty()) c.Error("maxHealth needs one entry per zombie level");
            for (int h : v)
                if (h < 1) c.Error("maxHealth entries must be 1 or more");
        })
        .Method("SetValues", &EnemyLevel::SetValues);
}

void EnemyLevel::Start() { SetValues(); }

void EnemyLevel::SetValues() {}

}  // namespace game
