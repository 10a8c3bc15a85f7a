#pragma once
// The six planes of a view volume, from a view-projection matrix in GL clip space, for culling.
#include <array>

#include "engine/core/math.h"
#include "engine/mesh/mesh_data.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    // False only when the box lies wholly outside some plane (a cheap, conservative test).
    bool Intersects(const Bounds& b) const;
    bool Contains(const Vector3& p) const;

private:
    std::array<Vector4, 6> planes_;  // normal xyz (pointing inside), distance w
};

}  // namespace engine
