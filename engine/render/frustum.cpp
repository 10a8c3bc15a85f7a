/*
 * Cuts six inward-facing planes out of a view-projection matrix once, in the constructor, and then
 * rejects boxes and points by the sign of their distance to a plane.
 */
#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4& m) {
    // Rows of the matrix (GLM stores columns).
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // In clip space a point is inside while -w <= x <= w, so w + x >= 0 becomes row 3 plus row 0,
    // and w - x >= 0 row 3 minus row 0.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes_) {
        const float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        // The box corner furthest along the plane's normal.
        const Vector3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
    }
    return true;
}

bool Frustum::Contains(const Vector3& v) const {
    for (const auto& p : planes_)
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
    return true;
}

}  // namespace engine
