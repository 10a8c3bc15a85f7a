#pragma once
#include "engine/physics/collider.h"

namespace engine {

// {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "direction": 1}
class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    float radius = 0.5f;      // metres, >= 0
    float height = 2;         // metres end to end, caps included, >= 0; below 2 x radius it is a sphere
    int direction = 1;        // axis of the capsule: 0 x, 1 y, 2 z

    static void Describe(Schema<CapsuleCollider>& s);
    ColliderShape shape() const override;
};

}  // namespace engine
