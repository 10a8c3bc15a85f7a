/*
 * Registers the capsule's authored fields with their limits and hands them out, unscaled, as a
 * ColliderShape.
 */
#include "engine/physics/capsule_collider.h"

#include <limits>

namespace engine {

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    s.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Range(0, kInf)
        .Field("height", &CapsuleCollider::height)
        .Range(0, kInf)
        .Field("direction", &CapsuleCollider::direction)
        .Range(0, 2);
    DescribeCommon(s);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape c;
    c.kind = ColliderShape::Kind::Capsule;
    c.center = center;
    c.radius = radius;
    // Copied even when below twice the radius: radius 0.5 with height 0.8 goes out as it is.
    c.height = height;
    c.direction = direction;
    return c;
}

}  // namespace engine
