/*
 * Ray and overlap tests for boxes, spheres and capsules centred on the origin of their own space,
 * and for single triangles. Callers bring points and rays into that space first. The ray tests
 * look for an entry from outside: a start inside a solid or a triangle seen from behind is a miss,
 * and the hit is written only on success. Ray directions must have unit length, because the sphere
 * test leaves out the quadratic's leading coefficient. The overlap tests compare squared
 * distances, and exact contact counts as touching.
 */
#include "engine/physics/solid_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Entry of a ray into a sphere at `c`; the caller has made sure the origin is outside.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t, Vector3& n) {
    // Solves t*t + 2*b*t + k = 0 for a unit direction. From (0,0,-5) along +z at a unit sphere on
    // the origin, b is -5, k is 24 and disc is 1, so t is 4.
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k > 0 && b > 0) return false;  // outside and pointing away
    const float disc = b * b - k;
    if (disc < 0) return false;
    // The smaller root is the entry; rounding can push it just below 0 for an origin on the
    // surface.
    t = std::max(0.f, -b - std::sqrt(disc));
    n = glm::normalize(m + d * t);
    return true;
}

// Squared distance from p to the capsule's core segment along `axis`, from -h to h.
float SegmentDistance2(const Vector3& p, int axis, float h) {
    // The other two components stay 0 because the segment runs through the origin. With axis 1 and
    // h = 1, point (3,5,0) is nearest to (0,1,0), giving 9 + 16 = 25.
    Vector3 q(0);
    q[axis] = std::clamp(p[axis], -h, h);
    const Vector3 d = p - q;
    return glm::dot(d, d);
}
}  // namespace

float SolidShape::Volume() const {
    switch (kind) {
        case Kind::Box: return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere: return 4.f / 3.f * kPi * radius * radius * radius;
        // The two caps make one full sphere; the cylinder between them is 2 * halfSegment long.
        case Kind::Capsule: return 4.f / 3.f * kPi * radius * radius * radius + kPi * radius * radius * 2 * halfSegment;
    }
    return 0;
}

bool RaySolid(const SolidShape& s, const Vector3& o, const Vector3& d, float maxDistance, SurfaceHit& hit) {
    switch (s.kind) {
        case SolidShape::Kind::Box: {
            const Vector3& h = s.halfExtents;
            if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
            // Slabs: the entry is the last of the three planes the ray crosses going in.
            float tEnter = -1e30f, tExit = 1e30f;
            int enterAxis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this slab never crosses its planes: it misses if it starts
                // outside them, otherwise the axis sets no limit.
                if (std::abs(d[i]) < 1e-12f) {
                    if (o[i] < -h[i] || o[i] > h[i]) return false;
                    continue;
                }
                float t0 = (-h[i] - o[i]) / d[i];
                float t1 = (h[i] - o[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > tEnter) {
                    tEnter = t0;
                    enterAxis = i;
                }
                tExit = std::min(tExit, t1);
            }
            // The ray hits only if it enters all the slabs before leaving any. With half extents
            // 1, a ray from (-3,0,0) along +x has tEnter 2 and tExit 4, and the normal is -x.
            if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
            hit.distance = tEnter;
            hit.normal = Vector3(0);
            hit.normal[enterAxis] = d[enterAxis] > 0 ? -1.f : 1.f;
            return true;
        }
        case SolidShape::Kind::Sphere: {
            if (glm::dot(o, o) < s.radius * s.radius) return false;
            float t;
            Vector3 n;
            if (!RaySphere(Vector3(0), s.radius, o, d, t, n) || t > maxDistance) return false;
            hit = {t, n};
            return true;
        }
        case SolidShape::Kind::Capsule: {
            const int k = s.axis;
            const float h = s.halfSegment, r = s.radius;
            // An origin outside the capsule is also outside both cap spheres, as RaySphere
            // requires.
            if (SegmentDistance2(o, k, h) < r * r) return false;
            bool found = false;
            // Starting at the range limit lets one comparison reject both hits too far away and
            // hits behind a nearer one.
            float best = maxDistance;
            Vector3 bestN(0);
            // The side: an infinite cylinder about the axis, kept where it lies between the caps.
            Vector3 op = o, dp = d;
            op[k] = 0;
            dp[k] = 0;
            const float a = glm::dot(dp, dp);
            const float c = glm::dot(op, op) - r * r;
            // A ray along the axis, or one starting within the infinite cylinder, can enter only
            // through a cap.
            if (a > 1e-12f && c >= 0) {
                const float b = glm::dot(op, dp);
                const float disc = b * b - a * c;
                if (disc >= 0) {
                    const float t = (-b - std::sqrt(disc)) / a;
                    const float along = o[k] + d[k] * t;
                    if (t >= 0 && along >= -h && along <= h && t <= best) {
                        best = t;
                        bestN = glm::normalize(op + dp * t);
                        found = true;
                    }
                }
            }
            // Whole spheres will do for the caps: their inner halves lie inside the capsule, so a
            // ray from outside reaches those later than its true entry.
            for (float sign : {-1.f, 1.f}) {
                Vector3 cap(0);
                cap[k] = sign * h;
                float t;
                Vector3 n;
                if (RaySphere(cap, r, o, d, t, n) && t <= best) {
                    best = t;
                    bestN = n;
                    found = true;
                }
            }
            if (!found) return false;
            hit = {best, bestN};
            return true;
        }
    }
    return false;
}

bool SphereTouchesSolid(const SolidShape& s, const Vector3& p, float radius) {
    switch (s.kind) {
        case SolidShape::Kind::Box: {
            const Vector3 q = glm::clamp(p, -s.halfExtents, s.halfExtents);
            const Vector3 d = p - q;
            return glm::dot(d, d) <= radius * radius;
        }
        case SolidShape::Kind::Sphere: {
            const float r = s.radius + radius;
            return glm::dot(p, p) <= r * r;
        }
        case SolidShape::Kind::Capsule: {
            // A capsule is its core segment grown by a radius, so the sphere's radius is simply
            // added to it.
            const float r = s.radius + radius;
            return SegmentDistance2(p, s.axis, s.halfSegment) <= r * r;
        }
    }
    return false;
}

bool RayTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& o, const Vector3& d,
                 float maxDistance, SurfaceHit& hit) {
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 n = glm::cross(e1, e2);
    const float facing = glm::dot(d, n);
    if (facing >= 0) return false;  // edge-on or seen from behind
    // Moller-Trumbore with the determinant's sign known (front faces only).
    const Vector3 pv = glm::cross(d, e2);
    // This equals -facing, so it is positive here apart from rounding; tiny values are dropped
    // before the division.
    const float det = glm::dot(e1, pv);
    if (std::abs(det) < 1e-20f) return false;
    const float inv = 1.f / det;
    const Vector3 tv = o - a;
    const float u = glm::dot(tv, pv) * inv;
    // u and v are the weights of b and c, and a has the rest, hence the later limit on u + v.
    if (u < 0 || u > 1) return false;
    const Vector3 qv = glm::cross(tv, e1);
    const float v = glm::dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return false;
    const float t = glm::dot(e2, qv) * inv;
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = glm::normalize(n);
    return true;
}

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // By the Voronoi regions of the vertices, edges and face.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is
    // -12, so the fraction is 4/16 and the result (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Past the vertices and edges, p projects onto the face, and va, vb and vc are the unscaled
    // weights of a, b and c.
    const float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine
