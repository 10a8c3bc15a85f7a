#pragma once
#include "engine/physics/collider.h"

namespace engine {

// {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1], "isTrigger": false}
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    Vector3 size{1, 1, 1};    // metres, each >= 0; scaled by the object's scale

    static void Describe(Schema<BoxCollider>& s);
    ColliderShape shape() const override;
};

}  // namespace engine
