#pragma once
// Space: metres and degrees, y up, left-handed (forward +z, right +x). Euler angles (x, y, z) are
// pitch, yaw and roll applied roll first, then pitch, then yaw: q = yaw * pitch * roll. A positive x
// angle pitches the forward direction down and a positive y angle turns it to the right; with the
// axes above these are the ordinary rotation matrices, so GLM's quaternions serve unchanged.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}
// q = yaw * pitch * roll.
inline Quaternion Euler(const Vector3& deg) {
    return AngleAxis(deg.y, kUp) * AngleAxis(deg.x, kRight) * AngleAxis(deg.z, kForward);
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

// Inverse of Euler(); angles in [0, 360).
Vector3 ToEuler(const Quaternion& q);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::abs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Difference b - a wrapped to (-180, 180].
float DeltaAngle(float a, float b);
float LerpAngle(float a, float b, float t);
Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
float Angle(const Vector3& a, const Vector3& b);        // degrees
}  // namespace math
}  // namespace engine
