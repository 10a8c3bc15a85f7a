/*
 * Registers the mesh field and hands out a shape that refers to it.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Field("mesh", &MeshCollider::mesh);
    DescribeCommon(s);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape c;
    c.kind = ColliderShape::Kind::Mesh;
    // Borrowed, not copied: valid only while this component lives.
    c.mesh = &mesh;
    return c;
}

}  // namespace engine
