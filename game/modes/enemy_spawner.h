#pragma once
// EnemySpawner: a trigger volume inside a mission that spawns its group of zombies the first time
// the player walks in. Entry i of the three arrays describes zombie i: where it appears, which way
// it faces (Euler angles in degrees) and its template; the arrays have one length (checked when the
// scene loads). Each zombie gets the spawner's level and the player as its target, so the group
// comes at once. A spawner fires once per game.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace engine {
class Collider;
}

namespace game {

class EnemySpawner : public engine::Component {
public:
    int zombieLevel = 1;                                         // 1-based level of every zombie of the group
    std::vector<engine::Ref<engine::GameObject>> SpawnLocation;  // spawn point of each zombie
    std::vector<engine::Vector3> enemyRotation;                  // degrees about x, y, z, per zombie
    std::vector<engine::TemplateRef> enemy;                      // template of each zombie
    bool activated = false;                                      // the group has been spawned

    static void Describe(engine::Schema<EnemySpawner>& s);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
