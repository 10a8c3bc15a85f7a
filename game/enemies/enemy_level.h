#pragma once
// EnemyLevel: turns a zombie's level (1-based) into its full health, from the kind's table.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class Enemy;

class EnemyLevel : public engine::Component {
public:
    engine::Ref<Enemy> enemy;
    int zombieLevel = 1;         // 1-based; set by the spawners and, in missions, by Enemy
    std::vector<int> maxHealth;  // full health per level, entry zombieLevel - 1

    static void Describe(engine::Schema<EnemyLevel>& s);
    void Start() override;

    // Heals the zombie to the full health of its level.
    void SetValues();
};

}  // namespace game
