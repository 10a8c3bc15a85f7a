/*
 * Turns the blade's trigger contacts into hits on zombies. A hit needs two things at once: the
 * weapon controller's hit window, read by WindowOpen, and canDamage, the weapon's own pause
 * between hits. Contacts can begin before the window opens, so inside_ remembers the zombie parts
 * being touched and LateUpdate tries them when it does. Both routes end in Cut, which deals the
 * damage and starts one routine for the pause and one for the push.
 */
#include "game/weapons/player_melee_weapon.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/base.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/weapons/weapon_controller.h"

namespace game {

void PlayerMeleeWeapon::Describe(engine::Schema<PlayerMeleeWeapon>& s) {
    s.Field("main", &PlayerMeleeWeapon::main)
        .Field("damage", &PlayerMeleeWeapon::damage)
        .Range(0, 1e6)
        .Field("powerfulDamage", &PlayerMeleeWeapon::powerfulDamage)
        .Range(0, 1e6)
        .Field("threshold", &PlayerMeleeWeapon::threshold)
        .Range(0, 1e3)
        .Field("forcePower", &PlayerMeleeWeapon::forcePower)
        .Range(0, 1e6)
        .Field("impactEffectBlood", &PlayerMeleeWeapon::impactEffectBlood)
        .Method("DamageTimer", &PlayerMeleeWeapon::DamageTimer)
        .Method("AddForceToEnemy", &PlayerMeleeWeapon::AddForceToEnemy);
}

void PlayerMeleeWeapon::Start() { canDamage = true; }

WeaponController* PlayerMeleeWeapon::controller() const {
    engine::GameObject* p = main.get();
    return p ? p->GetComponent<WeaponController>() : nullptr;
}

// Without a main object or its WeaponController the window counts as closed, so nothing is cut.
bool PlayerMeleeWeapon::WindowOpen() const {
    const WeaponController* wc = controller();
    return wc && wc->meleeAttacking && wc->canHit;
}

namespace {
bool IsZombiePart(const engine::GameObject& o) { return o.CompareTag("EnemyPart") || o.CompareTag("EnemyHead"); }
}  // namespace

void PlayerMeleeWeapon::OnTriggerEnter(engine::Collider& other) {
    if (IsZombiePart(other.gameObject())) {
        // Each collider is listed once, so the pass in LateUpdate does not try it twice.
        const bool known = std::any_of(inside_.begin(), inside_.end(),
                                       [&](const auto& r) { return r.get() == &other; });
        if (!known) inside_.emplace_back(&other);
    }
    Cut(other);
}

void PlayerMeleeWeapon::OnTriggerExit(engine::Collider& other) {
    // Also drops references whose collider no longer exists.
    std::erase_if(inside_, [&](const auto& r) { return !r || r.get() == &other; });
}

// With wasOpen_ cleared, a window that is open at the next LateUpdate counts as newly opened.
void PlayerMeleeWeapon::OnDisable() {
    inside_.clear();
    wasOpen_ = false;
}

void PlayerMeleeWeapon::LateUpdate() {
    const bool open = WindowOpen();
    // Acts only in the frame the window opens, for a blade already inside a zombie, which gets no
    // new enter event. Parts touched later in the window come through OnTriggerEnter.
    if (open && !wasOpen_) {
        std::erase_if(inside_, [](const auto& r) { return !r; });
        // A copy: a cut can kill a zombie, whose parts then change.
        const auto parts = inside_;
        for (const auto& r : parts) {
            // For one hit to end this pass, DamageTimer has to clear canDamage as soon as Cut
            // starts it.
            if (!canDamage) break;
            if (engine::Collider* c = r.get()) Cut(*c);
        }
    }
    wasOpen_ = open;
}

void PlayerMeleeWeapon::Cut(engine::Collider& other) {
    if (!canDamage || !WindowOpen()) return;
    engine::GameObject& part = other.gameObject();
    if (!IsZombiePart(part)) return;
    hittedPart = &part;
    Base* base = part.GetComponent<Base>();
    engine::GameObject* zombie = base ? base->baseParent.get() : nullptr;

    // Blood spurts away from the world's origin through the blade, a cheap stand-in for the cut's
    // direction that needs no contact point.
    const engine::Vector3 at = transform().position();
    if (impactEffectBlood) {
        // With the blade at (3, 0, 4) the length is 5 and the direction (0.6, 0, 0.8); at the
        // origin there is no direction to normalise, hence the identity rotation.
        const float len = glm::length(at);
        engine::Instantiate(impactEffectBlood, at,
                            len > 1e-5f ? engine::math::LookRotation(at / len) : engine::math::Identity());
    }

    // The returns from here on come after the blood: cutting a dead zombie still bleeds, but deals
    // no damage and starts no pause, so the blade can still hurt another one.
    if (!zombie) return;
    if (Die* die = zombie->GetComponent<Die>(); die && die->death) return;
    Enemy* enemy = zombie->GetComponent<Enemy>();
    if (!enemy) return;
    const WeaponController* wc = controller();
    enemy->TakeDamage(wc && wc->meleeChargeAttacking ? powerfulDamage : damage);
    StartRoutine(DamageTimer());
    StartRoutine(AddForceToEnemy());
}

// With a threshold of 0.5, a hit at second 2.0 makes Cut turn everything away until 2.5. A part
// touched meanwhile stays in inside_ but is not tried again when the pause ends, only when a
// window next opens.
engine::Routine PlayerMeleeWeapon::DamageTimer() {
    canDamage = false;
    co_await engine::WaitSeconds(threshold);
    canDamage = true;
}

// The part is looked up again after the wait, as it may be gone by then, and the push follows the
// blade's forward direction at that moment, not at the cut.
engine::Routine PlayerMeleeWeapon::AddForceToEnemy() {
    co_await engine::WaitSeconds(0.03);
    if (engine::GameObject* part = hittedPart.get())
        if (engine::Rigidbody* body = part->GetComponent<engine::Rigidbody>())
            body->AddForce(transform().forward() * forcePower, engine::ForceMode::Impulse);
    hittedPart = engine::Ref<engine::GameObject>();
}

}  // namespace game
