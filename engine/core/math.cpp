#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
    // Rotation matrix R = Ry(yaw) * Rx(pitch) * Rz(roll); read the angles back from its elements.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2 = -sin(pitch)
    const float sp = std::clamp(-r12, -1.f, 1.f);
    float pitch = std::asin(sp);
    float yaw, roll;
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);   // r02 / r22
        roll = std::atan2(m[0][1], m[1][1]);  // r10 / r11
    } else {
        // Gimbal lock: put everything into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right-angle axis will do.
        const Vector3 alt = std::abs(f.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    const Vector3 d = target - cur;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return cur + d / len * maxDelta;
}

// Both angles come from atan2 of a sine part and a cosine part. acos of a dot product near 1 is
// ill-conditioned: one rounding step in the dot is already 0.04 degrees, and CPUs that fuse
// multiply-adds round it differently. The sine part keeps small angles to float precision.
float Angle(const Quaternion& a, const Quaternion& b) {
    // The rotation from a to b; its vector part is sin(angle / 2), its real part cos(angle / 2).
    const Quaternion r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(Vector3(r.x, r.y, r.z));
    return 2.f * std::atan2(s, std::abs(r.w)) * kRad2Deg;  // q and -q are the same rotation
}

float Angle(const Vector3& a, const Vector3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    const Vector3 na = a / la, nb = b / lb;
    return std::atan2(glm::length(glm::cross(na, nb)), glm::dot(na, nb)) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine::math
