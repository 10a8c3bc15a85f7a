/*
 * Registers the box's authored fields, with size held to zero or more, and hands them out unscaled
 * as a ColliderShape.
 */
#include "engine/physics/box_collider.h"

#include <limits>

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Range(0, std::numeric_limits<double>::infinity());
    DescribeCommon(s);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape c;
    c.kind = ColliderShape::Kind::Box;
    c.center = center;
    c.size = size;
    return c;
}

}  // namespace engine
