#pragma once
// Triangle meshes on the CPU side: what the renderer uploads, what mesh colliders collide with and
// what the navigation baker walks on.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    void Encapsulate(const Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// Triangles are listed so that cross(b - a, c - a) points out of the surface (seen from outside a
// triangle runs clockwise in our left-handed space). Flat shaded: every triangle has its own three
// vertices and the face normal.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    Bounds bounds;

    size_t triangleCount() const { return indices.size() / 3; }
    // Appends a triangle, wound so that its normal faces `outward` (any vector on the outer side).
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Vector2 ua = {0, 0}, Vector2 ub = {1, 0},
                     Vector2 uc = {1, 1});
    // Two triangles a-b-c, a-c-d.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward);
    void RecomputeBounds();
    // Appends another mesh moved by `m` (static batching, collider baking).
    void Append(const MeshData& other, const Matrix4& m);
};

}  // namespace engine
