#include "game/enemies/enemy_hear_detection.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

namespace game {

void EnemyHearDetection::Describe(engine::Schema<EnemyHearDetection>& s) {
    s.Field("enemy", &EnemyHearDetection::enemy);
}

void EnemyHearDetection::OnTriggerEnter(engine::Collider&) {}
void EnemyHearDetection::OnTriggerExit(engine::Collider&) {}
void EnemyHearDetection::Update() {}

}  // namespace game
