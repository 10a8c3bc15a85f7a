/*
 * Makes whatever object tagged Player enters the trigger the target of the referenced Enemy;
 * nothing here clears the target when the player leaves.
 */
#include "game/enemies/detection_enemy.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

namespace game {

void DetectionEnemy::Describe(engine::Schema<DetectionEnemy>& s) { s.Field("enemy", &DetectionEnemy::enemy); }

void DetectionEnemy::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    if (!obj.CompareTag("Player")) return;
    if (Enemy* e = enemy.get()) e->target = engine::Ref<engine::GameObject>(&obj);
}

}  // namespace game
