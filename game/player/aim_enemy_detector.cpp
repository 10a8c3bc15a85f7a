/*
 * Sets aimed on the Die component of an "Enemy" object that enters the volume and clears it when
 * that object leaves; an object without a Die is passed over.
 */
#include "game/player/aim_enemy_detector.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/die.h"

namespace game {

void AimEnemyDetector::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) MarkAimed(other.gameObject(), true);
}

void AimEnemyDetector::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) MarkAimed(other.gameObject(), false);
}

void AimEnemyDetector::MarkAimed(engine::GameObject& zombie, bool aimed) {
    if (Die* die = zombie.GetComponent<Die>()) die->aimed = aimed;
}

}  // namespace game
