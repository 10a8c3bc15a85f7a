#pragma once
#include "engine/mesh/procedural_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

// {"type": "MeshCollider", "mesh": {"shape": "ramp", "size": [4, 1, 6]}}
// Level geometry. A static, solid mesh collider collides with its triangles (one-sided for rays:
// a ray meets the faces from outside). On a body, or as a trigger, it collides as the convex hull
// of its points, so a trigger holds a volume rather than a surface.
class MeshCollider : public Collider {
public:
    MeshSpec mesh;  // in the object's frame; scaled by the object's scale

    static void Describe(Schema<MeshCollider>& s);
    ColliderShape shape() const override;
};

}  // namespace engine
