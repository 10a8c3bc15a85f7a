#include "game/player/aim_enemy_detector.h"

namespace game {

// The volume's collider and the zombies' Die component (which holds `aimed`) arrive with physics
// and the zombies; until then the volume marks nothing.
void AimEnemyDetector::OnTriggerEnter(engine::Collider&) {}
void AimEnemyDetector::OnTriggerExit(engine::Collider&) {}

}  // namespace game
