/*
 * Takes a zombie from living to removed: it prepares the ragdoll, watches the health, counts the
 * kill and clears the body away, with a delayed burst if useExplode is set. Start must run first,
 * since Update works on the Enemy, animator and rigidbody references it gathers. Update polls the
 * health, and the `death` flag limits the kill count and the two timers to the first dead frame.
 * The burst can kill other zombies through their Enemy, and their own Die then notices it in the
 * same way.
 */
#include "game/enemies/die.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/base.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_drop.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"
#include "game/state/menu_buttons.h"

namespace game {

void Die::Describe(engine::Schema<Die>& s) {
    s.Field("manualColliderDefinition", &Die::manualColliderDefinition)
        .Field("useRagdoll", &Die::useRagdoll)
        .Field("useExplode", &Die::useExplode)
        .Field("mainCollider", &Die::mainCollider)
        .Field("ragdollCollider", &Die::ragdollCollider)
        .Field("ragdollRb", &Die::ragdollRb)
        .Field("characterHips", &Die::characterHips)
        .Field("explodePart", &Die::explodePart)
        .Field("powerfulDamage", &Die::powerfulDamage)
        .Range(0, 1e9)
        .Field("weakDamage", &Die::weakDamage)
        .Range(0, 1e9)
        .Field("powerfulDamageRange", &Die::powerfulDamageRange)
        .Range(0, 1e3)
        .Field("weakDamageRange", &Die::weakDamageRange)
        .Range(0, 1e3)
        .Field("explodeTimer", &Die::explodeTimer)
        .Range(0, 1e3)
        .Field("explodeForce", &Die::explodeForce)
        .Field("explosionParticle", &Die::explosionParticle)
        .Field("mRenderer", &Die::mRenderer)
        .Field("aimed", &Die::aimed)
        .Field("activateHips", &Die::activateHips)
        .Method("DestroyTimer", &Die::DestroyTimer)
        .Method("ExplosionTimer", &Die::ExplosionTimer);
}

void Die::Start() {
    own = GetComponent<Enemy>();
    anim = GetComponent<engine::Animator>();
    // Each rigidbody comes from the collider's own object and keeps the same index. A collider
    // that is gone leaves an empty reference, so the two lists stay aligned.
    if (!manualColliderDefinition) {
        ragdollRb.assign(ragdollCollider.size(), {});
        for (size_t i = 0; i < ragdollCollider.size(); ++i)
            if (engine::Collider* c = ragdollCollider[i].get())
                ragdollRb[i] = c->gameObject().GetComponent<engine::Rigidbody>();
    }
    if (useRagdoll) {
        // While alive the bones ride on the animation: no forces, no contacts, only trigger hits.
        if (engine::Collider* c = mainCollider.get()) c->SetEnabled(true);
        for (auto& ref : ragdollCollider)
            if (engine::Collider* c = ref.get()) c->isTrigger = true;
        for (auto& ref : ragdollRb)
            if (engine::Rigidbody* rb = ref.get()) {
                rb->isKinematic = true;
                rb->useGravity = false;
                rb->FreezeAll(true);
            }
        if (engine::GameObject* hips = characterHips.get()) hips->SetActive(false);
    }
}

void Die::Update() {
    Enemy* e = own.get();
    // Without an Enemy the zombie counts as alive, so nothing below the hips check runs for it.
    const bool dead = e && e->curHealth <= 0;

    // The hips (and the part colliders under them) are on only where a shot or blade can reach
    // them, and always on a ragdoll. Decided once so the bones never leave and re-enter the
    // physics world within one frame.
    const bool hipsOn = aimed || closeToPlayer || activateHips || (dead && useRagdoll);
    if (engine::GameObject* hips = characterHips.get(); hips && hips->activeSelf() != hipsOn) hips->SetActive(hipsOn);

    if (!dead) return;

    if (useRagdoll) {
        if (engine::Collider* c = mainCollider.get()) c->SetEnabled(false);
        if (engine::Animator* a = anim.get()) a->SetEnabled(false);
        // With manualColliderDefinition the two lists are filled in separately and may differ in
        // length; only the indices both have are used.
        const size_t n = std::min(ragdollCollider.size(), ragdollRb.size());
        for (size_t i = 0; i < n; ++i) {
            if (engine::Collider* c = ragdollCollider[i].get()) {
                c->SetEnabled(true);
                c->isTrigger = false;
            }
            if (engine::Rigidbody* rb = ragdollRb[i].get()) {
                rb->isKinematic = false;
                rb->useGravity = true;
                rb->FreezeAll(false);
            }
        }
    }

    // `death` is still false only on the first dead frame. The ragdoll block above repeats on
    // later frames, but a second pass here would count the kill twice and start the timers again.
    if (!death) {
        CountKill();
        StartRoutine(DestroyTimer());
        if (useExplode) StartRoutine(ExplosionTimer());
    }

    // A body nobody sees, away from the camera, goes at once (and a pending burst with it).
    if (engine::MeshRenderer* r = mRenderer.get(); r && !r->isVisible()) {
        if (engine::GameObject* cam = engine::FindWithTag("MainCamera")) {
            // Being out of view is not enough: an unseen body 8 units from the camera stays for
            // now, one at 12 goes this frame.
            const float d = glm::length(cam->transform().position() - transform().position());
            if (d > 10) {
                // The return below skips the assignment at the end of Update, so the flag is set
                // here as well.
                death = true;
                // A removed body gets no more calls, so its drop is rolled now or never.
                if (EnemyDrop* drop = GetComponent<EnemyDrop>(); drop && !drop->dropped) drop->DropItem();
                engine::Destroy(&gameObject());
                return;
            }
        }
    }

    death = true;
}

void Die::CountKill() {
    int arena = 0;
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
        if (auto* mb = menu->GetComponent<MenuButtons>()) arena = mb->loadedArenaNum;
    // With no menu found `arena` stays 0, and the kill goes only to the PauseMenu total.
    if (arena >= 1)
        if (engine::GameObject* spawner = engine::FindWithTag("ArenaSpawner"))
            if (auto* as = spawner->GetComponent<ArenaSpawner>()) as->curKillCount += 1;
    if (engine::GameObject* canvas = engine::FindWithTag("Canvas"))
        if (auto* pm = canvas->GetComponent<PauseMenu>()) pm->totalKillCount += 1;
}

engine::Routine Die::DestroyTimer() {
    co_await engine::WaitSeconds(10);
    engine::Destroy(&gameObject());
}

engine::Routine Die::ExplosionTimer() {
    // The list is taken before the wait, so a zombie that spawns while explodeTimer runs gets no
    // burst damage. It holds references, not raw pointers, because objects may be destroyed before
    // their turn comes.
    enemy.clear();
    for (engine::GameObject* z : engine::FindObjectsWithTag("Enemy")) enemy.emplace_back(z);

    co_await engine::WaitSeconds(explodeTimer);

    // Used only to place the particle; the damage and push distances are measured from the root
    // transform.
    engine::Vector3 burstAt = transform().position();
    if (engine::GameObject* part = explodePart.get()) {
        burstAt = part->transform().position();
        part->transform().SetLocalScale({0, 0, 0});
        part->SetActive(false);
    }
    if (explosionParticle) engine::Instantiate(explosionParticle, burstAt, engine::math::Identity());

    // One zombie per frame: the damage first, the push a frame later, when a zombie killed by
    // the damage lies as a ragdoll.
    for (size_t i = 0; i < enemy.size(); ++i) {
        engine::GameObject* z = enemy[i].get();
        if (!z) continue;
        const float d = glm::length(z->transform().position() - transform().position());
        if (Enemy* victim = z->GetComponent<Enemy>()) {
            // The inner range is tested first and both limits are exclusive. With ranges of 3 and
            // 6, a zombie at 2 takes powerfulDamage, one at 5 takes weakDamage, and one at exactly
            // 6 takes none.
            if (d < powerfulDamageRange) victim->TakeDamage(powerfulDamage, Enemy::Reaction::AfterBlast);
            else if (d < weakDamageRange) victim->TakeDamage(weakDamage, Enemy::Reaction::AfterBlast);
        }
        co_await engine::WaitSeconds(0.005);
        // The reference is resolved again because the zombie may have been removed during the
        // wait. There is no distance check here: Push is called for zombies outside both ranges
        // too, with weakDamageRange passed as the radius.
        if (engine::GameObject* still = enemy[i].get()) GetChildObject(still->transform(), "EnemyPart");
    }

    // Read afresh, since the loop above has spread over many frames.
    const engine::Vector3 here = transform().position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, weakDamageRange)) {
        engine::Rigidbody* rb = c->attachedRigidbody();
        // Colliders with no rigidbody are dropped before the zombie and player checks, so the
        // player loses health here only through a collider that has one attached.
        if (!rb) continue;
        rb->AddExplosionForce(explodeForce, here, weakDamageRange);
        engine::GameObject& obj = c->gameObject();
        if (Base* b = obj.GetComponent<Base>())
            if (Enemy* victim = b->enemy()) victim->TakeHit();
        if (obj.CompareTag("Player"))
            if (PlayerHealth* ph = obj.GetComponent<PlayerHealth>()) {
                // The player loses fixed amounts, 25 inside powerfulDamageRange or 10 out to
                // weakDamageRange, whatever powerfulDamage and weakDamage are set to.
                const float d = glm::length(obj.transform().position() - here);
                if (d < powerfulDamageRange) ph->curHealth -= 25;
                else if (d < weakDamageRange) ph->curHealth -= 10;
            }
    }
}

void Die::Push(engine::GameObject& part) {
    if (engine::Rigidbody* rb = part.GetComponent<engine::Rigidbody>())
        rb->AddExplosionForce(explodeForce, transform().position(), weakDamageRange);
}

// Walks all descendants depth first but never tests `parent` itself. It goes on below a tagged
// part, so a forearm nested under an upper arm gets its own push.
void Die::GetChildObject(engine::Transform& parent, const std::string& tag) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().CompareTag(tag)) Push(child->gameObject());
        if (child->childCount() > 0) GetChildObject(*child, tag);
    }
}

}  // namespace game
