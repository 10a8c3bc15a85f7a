#pragma once
// The solid of a box, sphere or capsule collider in the collider's own frame (centred on the
// origin, axis-aligned, sizes already scaled), with the exact ray and sphere tests the physics
// queries use. Bullet's own convex ray casts are iterative and only good to about a centimetre;
// shots and "is it within range" checks want the real surface.
#include "engine/core/math.h"

namespace engine {

struct SolidShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box, metres
    float radius = 0.5f;                    // sphere and capsule, metres
    float halfSegment = 0;                  // capsule: half the length of the core segment, metres
    int axis = 1;                           // capsule: 0 x, 1 y, 2 z

    // Volume in cubic metres (the weight of this part in a body's centre of mass).
    float Volume() const;
};

struct SurfaceHit {
    float distance = 0;  // along the ray, metres
    Vector3 normal{0, 1, 0};
};

// Where a ray from `origin` along the unit vector `dir` enters the solid, no farther than
// maxDistance. A ray that starts inside the solid finds nothing.
bool RaySolid(const SolidShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, SurfaceHit& hit);

// True when a sphere touches or overlaps the solid (touching counts).
bool SphereTouchesSolid(const SolidShape& s, const Vector3& centre, float radius);

// A triangle seen from its front (the side cross(b - a, c - a) points to); back faces let rays through.
bool RayTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& origin, const Vector3& dir,
                 float maxDistance, SurfaceHit& hit);

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

}  // namespace engine
