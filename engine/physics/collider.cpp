/*
 * Ties a collider's life to the physics world: enabling registers it, disabling removes it, and
 * destruction delivers the trigger exits still waiting. Its questions about body and bounds go to
 * that world, with an answer from the transforms when there is none.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::OnEnable() { PhysicsSystem::Of(gameObject().engine()).world().AddCollider(*this); }

void Collider::OnDisable() {
    if (!state_) return;
    if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) s->world().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) s->world().ColliderDestroyed(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_) {
        // A new collider, or one whose body was removed, waits in a queue for its owner; flushing
        // settles that before the answer is read.
        if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) s->world().Flush();
        // Attached with no body means static, hence null without searching the parents.
        if (state_ && state_->attached) return state_->body ? state_->body->rb : nullptr;
    }
    // Not in the world (switched off): the body it would join.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) return s->world().BoundsOf(*this);
    const Vector3 p = transform().position();
    return {p, p};
}

}  // namespace engine
