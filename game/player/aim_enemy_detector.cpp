#include "game/player/aim_enemy_detector.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void AimEnemyDetector::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) MarkAimed(other.gameObject(), true);
}

void AimEnemyDetector::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) MarkAimed(other.gameObject(), false);
}

void AimEnemyDetector::MarkAimed(engine::GameObject& zombie, bool aimed) {
    // The mark is `aimed` of the zombie's Die, which comes with the zombies; until then a zombie in
    // the volume is seen here and left as it is.
    (void)zombie;
    (void)aimed;
}

}  // namespace game
