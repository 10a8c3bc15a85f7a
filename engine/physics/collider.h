#pragma once
// Base of the collider components. A collider belongs to the nearest enabled Rigidbody on its
// object or a parent and moves with it; without one it is static and follows its object whenever
// the object is moved (waking bodies asleep on it).
//
// Triggers collide with nothing but report each overlapping pair once, with enter and exit, to
// every component of both objects (Component::OnTriggerEnter / OnTriggerExit), during the fixed
// step: exits first, then enters. A pair counts when at least one side is a trigger and not both
// sides are static; the colliders of one body never pair with each other. (Pairs whose two objects
// have no component with trigger callbacks of its own are not looked for at all: nobody would hear
// of them. A listener added later hears the enter of a pair it is already in on the next step.)
// Triggers on a layer that does not meet itself (see Physics::IgnoreLayerCollision) are paired by
// the engine rather than by Bullet's broadphase, which makes large sense volumes cheap; they behave
// the same. When a side is switched
// off or its object deactivated, the exit comes in the next fixed step (the switched-off side
// hears it too); when a side is destroyed, it comes at the end of that frame, before it is gone.
//
// Everything here may be changed at run time (shape, size, isTrigger, enabled, the object's
// scale): the next physics step, or the next query, notices and rebuilds what changed.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"
#include "engine/mesh/mesh_data.h"

namespace engine {

class Rigidbody;
struct MeshSpec;
struct ColliderState;

// What a collider is, in its object's frame before the object's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2;       // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    const MeshSpec* mesh = nullptr;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the physics world holds it (poses of the last step);
    // zero-sized at the object's position while the collider is not in the world.
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The authored fields every collider shares ("isTrigger"; "enabled" is read by the loader).
    template <class T>
    static void DescribeCommon(Schema<T>& s) {
        s.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

private:
    friend class PhysicsWorld;
    ColliderState* state_ = nullptr;
};

}  // namespace engine
