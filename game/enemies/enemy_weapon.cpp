#include "game/enemies/enemy_weapon.h"

#include "engine/physics/collider.h"

namespace game {

void EnemyWeapon::Describe(engine::Schema<EnemyWeapon>& s) {
    s.Field("main", &EnemyWeapon::main)
        .Field("damage", &EnemyWeapon::damage)
        .Range(0, 1e6)
        .Field("threshold", &EnemyWeapon::threshold)
        .Range(0, 1e3)
        .Method("DamageTimer", &EnemyWeapon::DamageTimer);
}

void EnemyWeapon::Start() { canDamage = true; }
void EnemyWeapon::OnTriggerEnter(engine::Collider&) {}
engine::Routine EnemyWeapon::DamageTimer() { co_return; }

}  // namespace game
