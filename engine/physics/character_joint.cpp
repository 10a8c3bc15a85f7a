/*
 * Enters the joint in the engine's physics world while it is enabled, and works out where its
 * anchor lies on each side. The physics world owns the joint's state and sets state_, while the
 * rest pose stays in the component and so outlives a deactivation.
 */
#include "engine/physics/character_joint.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void CharacterJoint::Describe(Schema<CharacterJoint>& s) {
    s.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("swingLimit", &CharacterJoint::swingLimit)
        .Range(0, 180)
        .Field("twistLimit", &CharacterJoint::twistLimit)
        .Range(0, 180)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

void CharacterJoint::OnEnable() { PhysicsSystem::Of(gameObject().engine()).world().AddJoint(*this); }

// Uses Find, not Of, so that switching a joint off never installs a physics system.
void CharacterJoint::OnDisable() {
    if (!state_) return;
    if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) s->world().RemoveJoint(*this);
}

Vector3 CharacterJoint::anchorWorld() const { return transform().TransformPoint(anchor); }

Vector3 CharacterJoint::connectedAnchorWorld() const {
    // No rest pose yet, so both sides report the same point.
    if (!bound_) return anchorWorld();
    // The offset is turned but not scaled.
    if (Rigidbody* b = boundTo_.get()) return b->transform().position() + b->transform().rotation() * boundPosition_;
    return boundPosition_;
}

}  // namespace engine
