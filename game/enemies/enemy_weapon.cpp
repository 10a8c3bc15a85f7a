/*
 * Lands a zombie's blow on the player from two moments: his collider entering the volume, or the
 * hit window opening while he is already inside. Both lead to TryBlow, which tests the cooldown,
 * the window and the victim before it takes health. A landed blow starts DamageTimer, which holds
 * canDamage false for the threshold.
 */
#include "game/enemies/enemy_weapon.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "game/weapons/weapon_controller.h"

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

bool EnemyWeapon::WindowOpen() const {
    engine::GameObject* root = main.get();
    Enemy* owner = root ? root->GetComponent<Enemy>() : nullptr;
    return weaponIsActive && owner && owner->canHit;
}

void EnemyWeapon::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) playerInside_ = &other;
    TryBlow(other);
}

void EnemyWeapon::OnTriggerExit(engine::Collider& other) {
    if (playerInside_.get() == &other) playerInside_ = engine::Ref<engine::Collider>();
}

void EnemyWeapon::OnDisable() {
    playerInside_ = engine::Ref<engine::Collider>();
    // Cleared so that a window still open when the volume is enabled again counts as a new
    // opening.
    wasOpen_ = false;
}

void EnemyWeapon::LateUpdate() {
    const bool open = WindowOpen();
    // Only the step from closed to open strikes here. If the cooldown is still running at that
    // moment, this check does not try again until the window has closed and reopened.
    if (open && !wasOpen_)
        if (engine::Collider* inside = playerInside_.get()) TryBlow(*inside);
    wasOpen_ = open;
}

void EnemyWeapon::TryBlow(engine::Collider& other) {
    if (!canDamage || !WindowOpen()) return;
    engine::GameObject& victim = other.gameObject();
    if (!victim.CompareTag("Player")) return;
    PlayerHealth* health = victim.GetComponent<PlayerHealth>();
    if (!health || health->death) return;

    health->curHealth -= static_cast<float>(damage);
    if (WeaponController* wc = victim.GetComponent<WeaponController>()) {
        wc->TakeHit();
        engine::GameObject* root = main.get();
        if (Enemy* owner = root ? root->GetComponent<Enemy>() : nullptr; owner && owner->canThrowTarget) wc->Tossed();
    }
    StartRoutine(DamageTimer());
}

engine::Routine EnemyWeapon::DamageTimer() {
    canDamage = false;
    co_await engine::WaitSeconds(threshold);
    canDamage = true;
}

}  // namespace game
