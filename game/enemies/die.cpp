#include "game/enemies/die.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy.h"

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

void Die::Start() {}
void Die::Update() {}
engine::Routine Die::DestroyTimer() { co_return; }
engine::Routine Die::ExplosionTimer() { co_return; }
void Die::GetChildObject(engine::Transform&, const std::string&) {}
void Die::CountKill() {}
void Die::Push(engine::GameObject&) {}

}  // namespace game
