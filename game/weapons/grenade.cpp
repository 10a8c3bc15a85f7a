/*
 * Carries out the whole explosion in one routine, ExplosionTimer, which Start launches after
 * filling the zombie list. The routine waits out the fuse, freezes the grenade, and then works
 * through the list over many frames, so each zombie's reference is read again after a wait.
 * DamageAt picks the damage, and GetChildObject walks a zombie's hierarchy and hands the tagged
 * parts to Push. The grenade's object has to last until the routine's final line, which destroys
 * it.
 */
#include "game/weapons/grenade.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/base.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"

namespace game {

void Grenade::Describe(engine::Schema<Grenade>& s) {
    s.Field("powerfulDamage", &Grenade::powerfulDamage)
        .Range(0, 1e9)
        .Field("weakDamage", &Grenade::weakDamage)
        .Range(0, 1e9)
        .Field("powerfulDamageRange", &Grenade::powerfulDamageRange)
        .Range(0, 1e3)
        .Field("weakDamageRange", &Grenade::weakDamageRange)
        .Range(0, 1e3)
        .Field("explodeTimer", &Grenade::explodeTimer)
        .Range(0, 1e3)
        .Field("explodeForce", &Grenade::explodeForce)
        .Range(0, 1e9)
        .Field("explosionParticle", &Grenade::explosionParticle)
        .Field("explosionSound", &Grenade::explosionSound)
        .Method("ExplosionTimer", &Grenade::ExplosionTimer);
}

// The list must be complete before the routine starts. A zombie that appears after this is not in
// it and takes no damage from the blast, though the sphere query at the end can still push it.
void Grenade::Start() {
    enemy.clear();
    for (engine::GameObject* z : engine::FindObjectsWithTag("Enemy")) enemy.emplace_back(z);
    aSource = GetComponent<engine::AudioSource>();
    StartRoutine(ExplosionTimer());
}

// Both limits are exclusive: with ranges of 3 and 6 metres, 2.9 gives powerfulDamage, 3.0 gives
// weakDamage and 6.0 gives 0. An outer range no larger than the inner one leaves no outer band.
int Grenade::DamageAt(float distance) const {
    if (distance < powerfulDamageRange) return powerfulDamage;
    if (distance < weakDamageRange) return weakDamage;
    return 0;
}

engine::Routine Grenade::ExplosionTimer() {
    co_await engine::WaitSeconds(explodeTimer);

    // GrenadeFuse polls this flag to stop ticking, since the grenade itself stays for the frames
    // the damage takes.
    exploded_ = true;
    // The blast stays where it went off: the body no longer rolls, and the fuse's own sound stops.
    const engine::Vector3 here = transform().position();
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    if (engine::AudioSource* a = aSource.get()) a->Stop();
    // Only the children are switched off, because this routine still has work to do on the
    // grenade's own object.
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);

    if (explosionParticle) engine::Instantiate(explosionParticle, here, engine::math::Identity());
    engine::PlayClipAtPoint(explosionSound, here);

    // One zombie a frame: its damage first, the push of its parts a frame later, when a zombie the
    // damage killed lies as a ragdoll that the push can throw.
    for (size_t i = 0; i < enemy.size(); ++i) {
        engine::GameObject* z = enemy[i].get();
        // A zombie may have gone during the fuse or an earlier turn of this loop; skipping it here
        // also skips its wait.
        if (!z || z->markedForDestroy()) continue;
        const int damage = DamageAt(glm::length(z->transform().position() - here));
        // Out of range, a zombie misses only the damage: it still takes its turn and has its parts
        // handed to Push. In range, the hips are switched on first, so they are already active
        // when TakeDamage runs.
        if (damage > 0) {
            if (Die* die = z->GetComponent<Die>()) {
                die->activateHips = true;
                if (engine::GameObject* hips = die->characterHips.get()) hips->SetActive(true);
            }
            if (Enemy* e = z->GetComponent<Enemy>()) e->TakeDamage(damage, Enemy::Reaction::AfterBlast);
        }
        co_await engine::WaitSeconds(0.0001);
        if (engine::GameObject* still = enemy[i].get(); still && !still->markedForDestroy())
            GetChildObject(still->transform(), "EnemyPart");
    }

    // This goes by collider, not by zombie: a body with two colliders in the sphere is pushed
    // twice, and TakeHit is called for each part found. Parts already pushed in the loop above get
    // this force as well.
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, weakDamageRange)) {
        engine::Rigidbody* rb = c->attachedRigidbody();
        if (!rb) continue;
        rb->AddExplosionForce(explodeForce, here, weakDamageRange, 0, engine::ForceMode::Force);
        if (Base* b = c->gameObject().GetComponent<Base>())
            if (Enemy* victim = b->enemy()) victim->TakeHit();
    }
    engine::Destroy(&gameObject());
}

// Runs on frames after the blast, yet its centre still matches the stored `here`, because the body
// was made kinematic.
void Grenade::Push(engine::GameObject& part) {
    if (engine::Rigidbody* rb = part.GetComponent<engine::Rigidbody>())
        rb->AddExplosionForce(explodeForce, transform().position(), weakDamageRange, 0, engine::ForceMode::Force);
}

// The parent itself is not tested. The walk goes on below untagged children too, so a part deep in
// the skeleton is found.
void Grenade::GetChildObject(engine::Transform& parent, const std::string& _tag) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().CompareTag(_tag)) Push(child->gameObject());
        if (child->childCount() > 0) GetChildObject(*child, _tag);
    }
}

}  // namespace game
