/*
 * Describes a sphere collider's fields to its schema and reports them as a plain ColliderShape.
 */
#include "engine/physics/sphere_collider.h"

#include <limits>

namespace engine {

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Range(0, std::numeric_limits<double>::infinity());
    DescribeCommon(s);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape c;
    c.kind = ColliderShape::Kind::Sphere;
    c.center = center;
    // Metres before scaling; the object's scale is not applied here.
    c.radius = radius;
    return c;
}

}  // namespace engine
