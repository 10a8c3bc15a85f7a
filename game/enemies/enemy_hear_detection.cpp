/*
 * Gives a zombie the player as its target when a shot is heard. The trigger callbacks keep canHear
 * up to date, and Update looks at the player's weapons only while it is set. Leaving the volume
 * stops the listening but does not take the target away.
 */
#include "game/enemies/enemy_hear_detection.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/player_lookup.h"
#include "game/weapons/weapon_controller.h"

namespace game {

void EnemyHearDetection::Describe(engine::Schema<EnemyHearDetection>& s) {
    s.Field("enemy", &EnemyHearDetection::enemy);
}

void EnemyHearDetection::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) canHear = true;
}

void EnemyHearDetection::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) canHear = false;
}

void EnemyHearDetection::Update() {
    if (!canHear) return;
    engine::GameObject* player = PlayerThisFrame();
    if (!player) return;
    WeaponController* wc = PlayerWeaponsThisFrame();
    if (wc && wc->fireing)
        if (Enemy* e = enemy.get()) e->target = player;
}

}  // namespace game
