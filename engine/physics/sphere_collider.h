#pragma once
#include "engine/physics/collider.h"

namespace engine {

// {"type": "SphereCollider", "center": [0, 0, 0], "radius": 0.5}
class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    float radius = 0.5f;      // metres, >= 0; scaled by the largest axis of the object's scale

    static void Describe(Schema<SphereCollider>& s);
    ColliderShape shape() const override;
};

}  // namespace engine
