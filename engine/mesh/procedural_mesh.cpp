/*
 * Turns a MeshSpec into triangles. BuildMesh either calls itself for each piece and appends the
 * placed results, or runs the one generator for the shape, moves its output into place and
 * recomputes the bounds. The generators work around the origin and pass corners with an outward
 * direction to AddTriangle or AddQuad, which settle the winding, so a face's corners may be listed
 * either way round. Nothing is kept between calls, and the noise depends only on its arguments.
 */
#include "engine/mesh/procedural_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

void Box(MeshData& m, Vector3 lo, Vector3 hi, Vector2 taper) {
    // Bottom corners at full size, top corners scaled about the centre.
    const Vector3 c = (lo + hi) * 0.5f;
    const Vector3 h = (hi - lo) * 0.5f;
    auto bottom = [&](float sx, float sz) { return Vector3(c.x + sx * h.x, lo.y, c.z + sz * h.z); };
    auto top = [&](float sx, float sz) { return Vector3(c.x + sx * h.x * taper.x, hi.y, c.z + sz * h.z * taper.y); };
    const Vector3 b00 = bottom(-1, -1), b10 = bottom(1, -1), b11 = bottom(1, 1), b01 = bottom(-1, 1);
    const Vector3 t00 = top(-1, -1), t10 = top(1, -1), t11 = top(1, 1), t01 = top(-1, 1);
    m.AddQuad(b00, b10, b11, b01, {0, -1, 0});
    m.AddQuad(t00, t10, t11, t01, {0, 1, 0});
    m.AddQuad(b00, b10, t10, t00, {0, 0, -1});
    m.AddQuad(b01, b11, t11, t01, {0, 0, 1});
    m.AddQuad(b00, b01, t01, t00, {-1, 0, 0});
    m.AddQuad(b10, b11, t11, t10, {1, 0, 0});
}

void Cylinder(MeshData& m, Vector3 size, int seg) {
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, y0 = -size.y * 0.5f, y1 = size.y * 0.5f;
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(seg);
        const Vector3 p0(std::cos(a0) * rx, 0, std::sin(a0) * rz), p1(std::cos(a1) * rx, 0, std::sin(a1) * rz);
        // The axis runs through the origin, so the middle of the chord points away from it and
        // serves as the outward direction.
        const Vector3 mid = (p0 + p1) * 0.5f;
        m.AddQuad(p0 + Vector3(0, y0, 0), p1 + Vector3(0, y0, 0), p1 + Vector3(0, y1, 0), p0 + Vector3(0, y1, 0), mid);
        m.AddTriangle({0, y1, 0}, p0 + Vector3(0, y1, 0), p1 + Vector3(0, y1, 0), {0, 1, 0});
        m.AddTriangle({0, y0, 0}, p0 + Vector3(0, y0, 0), p1 + Vector3(0, y0, 0), {0, -1, 0});
    }
}

// Sphere-like surface of revolution: ring radius and height per latitude.
void Revolve(MeshData& m, int seg, int rings, float rx, float rz, auto&& latitude) {
    // latitude is asked for rings + 1 values, 0 to rings, from the bottom up; each pass joins two
    // neighbouring ones.
    for (int r = 0; r < rings; ++r) {
        Vector2 lo = latitude(r), hi = latitude(r + 1);  // (radius factor, y)
        for (int i = 0; i < seg; ++i) {
            const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(seg);
            auto at = [&](Vector2 lat, float a) {
                return Vector3(std::cos(a) * rx * lat.x, lat.y, std::sin(a) * rz * lat.x);
            };
            const Vector3 p00 = at(lo, a0), p01 = at(lo, a1), p10 = at(hi, a0), p11 = at(hi, a1);
            // The middle of the four corners, seen from the origin, is the outward direction. This
            // holds only for convex surfaces around the origin.
            const Vector3 out = (p00 + p01 + p10 + p11) * 0.25f;
            // At a pole the two points of a ring coincide, so one triangle closes the segment. The
            // test is a threshold because the cosine of a float near a right angle comes out as a
            // tiny value, not exactly 0.
            if (lo.x < 1e-5f) m.AddTriangle(p00, p10, p11, out);
            else if (hi.x < 1e-5f) m.AddTriangle(p00, p01, p10, out);
            else m.AddQuad(p00, p01, p11, p10, out);
        }
    }
}

// Mixes the grid point and seed in unsigned arithmetic, where overflow wraps and negative
// coordinates are well defined. Only 24 bits are kept, as many as a float holds exactly, which
// gives a value from 0 to 1 inclusive.
float Hash(int x, int z, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float z, int seed) {
    // floor, not a plain cast, so that cells stay even across zero: -0.5 lies in cell -1 at
    // fraction 0.5.
    const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    const float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    // Eases the blend: 0.25 becomes about 0.156 and 0.5 stays 0.5. The slope is 0 at both ends, so
    // neighbouring cells meet without a crease.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed),
                d = Hash(ix + 1, iz + 1, seed);
    const float u = s(fx), v = s(fz);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

void Heightfield(MeshData& m, const MeshSpec& desc) {
    // At least 2 vertices per side, as n - 1 is a divisor below.
    const int n = std::max(2, desc.resolution);
    // Heights count only when there are exactly n * n of them, 289 for a resolution of 17. Any
    // other number falls back to noise.
    const bool explicitHeights = desc.heights.size() == static_cast<size_t>(n) * static_cast<size_t>(n);
    auto height = [&](int ix, int iz) {
        if (explicitHeights)
            return desc.heights[static_cast<size_t>(iz) * static_cast<size_t>(n) + static_cast<size_t>(ix)] *
                   desc.size.y;
        // Grid position in noise cells: with resolution 17 and frequency 3, ix = 8 gives 8 / 16 *
        // 3 = 1.5. Noise is centred on 0 by subtracting 0.5, while explicit heights are used
        // unshifted.
        const float fx = static_cast<float>(ix) / static_cast<float>(n - 1) * desc.frequency;
        const float fz = static_cast<float>(iz) / static_cast<float>(n - 1) * desc.frequency;
        return (ValueNoise(fx, fz, desc.seed) - 0.5f) * desc.size.y;
    };
    auto at = [&](int ix, int iz) {
        return Vector3((static_cast<float>(ix) / static_cast<float>(n - 1) - 0.5f) * desc.size.x, height(ix, iz),
                       (static_cast<float>(iz) / static_cast<float>(n - 1) - 0.5f) * desc.size.z);
    };
    // Two triangles per cell, 512 for a resolution of 17. Corners are worked out anew for each
    // cell, but from the same formula, so neighbours meet without gaps.
    for (int iz = 0; iz + 1 < n; ++iz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            const Vector3 a = at(ix, iz), b = at(ix + 1, iz), c = at(ix + 1, iz + 1), d = at(ix, iz + 1);
            m.AddTriangle(a, b, c, {0, 1, 0});
            m.AddTriangle(a, c, d, {0, 1, 0});
        }
}
}  // namespace

// A new member needs a line here to be described, and another in BuildMesh, which copies a piece
// into a MeshSpec member by member.
void MeshPiece::Describe(Schema<MeshPiece>& s) {
    s.Field("shape", &MeshPiece::shape)
        .Field("size", &MeshPiece::size)
        .Field("taper", &MeshPiece::taper)
        .Field("segments", &MeshPiece::segments)
        .Field("position", &MeshPiece::position)
        .Field("rotation", &MeshPiece::rotation);
}

void MeshSpec::Describe(Schema<MeshSpec>& s) {
    s.Field("pieces", &MeshSpec::pieces)
        .Field("shape", &MeshSpec::shape)
        .Field("size", &MeshSpec::size)
        .Field("taper", &MeshSpec::taper)
        .Field("segments", &MeshSpec::segments)
        .Field("resolution", &MeshSpec::resolution)
        .Field("heights", &MeshSpec::heights)
        .Field("seed", &MeshSpec::seed)
        .Field("frequency", &MeshSpec::frequency)
        .Field("position", &MeshSpec::position)
        .Field("rotation", &MeshSpec::rotation);
}

MeshData BuildMesh(const MeshSpec& desc) {
    MeshData m;
    // Pieces win over the single shape: the spec's own shape, size, position and rotation are not
    // used on this path.
    if (!desc.pieces.empty()) {
        for (const MeshPiece& p : desc.pieces) {
            MeshSpec one;
            // A piece has no resolution, heights or seed, so a heightfield is built as a box.
            one.shape = p.shape == MeshShape::Heightfield ? MeshShape::Box : p.shape;
            one.size = p.size;
            one.taper = p.taper;
            one.segments = p.segments;
            // Turned about its own centre first, then moved. Normalizing keeps a quaternion that
            // is not of unit length from scaling the piece.
            const Matrix4 place = glm::translate(Matrix4(1.f), p.position) * glm::mat4_cast(glm::normalize(p.rotation));
            m.Append(BuildMesh(one), place);
        }
        m.RecomputeBounds();
        return m;
    }
    // Negative sizes count as 0; faces left without area are then dropped by AddTriangle.
    const Vector3 s = glm::max(desc.size, Vector3(0));
    const int seg = std::clamp(desc.segments, 3, 128);
    switch (desc.shape) {
        case MeshShape::Box: Box(m, -s * 0.5f, s * 0.5f, {1, 1}); break;
        case MeshShape::TaperedBox: Box(m, -s * 0.5f, s * 0.5f, glm::max(desc.taper, Vector2(0))); break;
        case MeshShape::Cylinder: Cylinder(m, s, seg); break;
        case MeshShape::Sphere: {
            // 12 segments give 6 rings, so phi climbs from -90 to 90 degrees in steps of 30.
            const int rings = std::max(2, seg / 2);
            Revolve(m, seg, rings, s.x * 0.5f, s.z * 0.5f, [&](int r) {
                const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
                return Vector2(std::cos(phi), std::sin(phi) * s.y * 0.5f);
            });
            break;
        }
        case MeshShape::Capsule: {
            // Two hemispheres of radius x/2 joined by a straight band; y is the full height.
            const float r = s.x * 0.5f;
            // Half the length of the straight band. Size x = 1, y = 2 gives r = 0.5 and half =
            // 0.5. When y is less than x it is 0, and the capsule is a ball as tall as x.
            const float half = std::max(0.f, s.y * 0.5f - r);
            const int cap = std::max(2, seg / 4);
            // The extra ring is the band. With 12 segments cap is 3: latitudes 0 to 3 form the
            // lower half, 4 to 7 the upper, and the step from 3 to 4 is the straight part.
            const int rings = 2 * cap + 1;
            // latitude already returns a radius in metres, so x is scaled by 1 and z by the ratio
            // of depth to width. The small floor avoids dividing by zero.
            Revolve(m, seg, rings, 1.f, s.z / std::max(s.x, 1e-6f), [&](int i) {
                if (i <= cap) {
                    const float phi = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(cap) - kPi * 0.5f;
                    return Vector2(std::cos(phi) * r, -half + std::sin(phi) * r);
                }
                const float phi = kPi * 0.5f * static_cast<float>(i - cap - 1) / static_cast<float>(cap);
                return Vector2(std::cos(phi) * r, half + std::sin(phi) * r);
            });
            break;
        }
        case MeshShape::Plane:
            m.AddQuad({-s.x * 0.5f, 0, -s.z * 0.5f}, {s.x * 0.5f, 0, -s.z * 0.5f}, {s.x * 0.5f, 0, s.z * 0.5f},
                      {-s.x * 0.5f, 0, s.z * 0.5f}, {0, 1, 0});
            break;
        case MeshShape::Ramp: {
            // A wedge rising towards +z: full height at the back, nothing at the front.
            const float x0 = -s.x * 0.5f, x1 = s.x * 0.5f, y0 = -s.y * 0.5f, y1 = s.y * 0.5f, z0 = -s.z * 0.5f,
                        z1 = s.z * 0.5f;
            const Vector3 f0(x0, y0, z0), f1(x1, y0, z0), b0(x0, y0, z1), b1(x1, y0, z1), t0(x0, y1, z1),
                t1(x1, y1, z1);
            m.AddQuad(f0, f1, b1, b0, {0, -1, 0});
            // The slope runs along (0, size.y, size.z); this vector is perpendicular to it,
            // pointing up and to the front.
            m.AddQuad(f0, f1, t1, t0, {0, s.z, -s.y});
            m.AddQuad(b0, b1, t1, t0, {0, 0, 1});
            m.AddTriangle(f0, b0, t0, {-1, 0, 0});
            m.AddTriangle(f1, b1, t1, {1, 0, 0});
            break;
        }
        case MeshShape::Heightfield: Heightfield(m, desc); break;
    }
    // Placed only after building, because the outward directions above assume a shape around the
    // origin. Append adds to its target, so the result goes into an empty mesh.
    if (desc.position != Vector3(0) || desc.rotation != Quaternion(1, 0, 0, 0)) {
        MeshData placed;
        placed.Append(m, glm::translate(Matrix4(1.f), desc.position) * glm::mat4_cast(glm::normalize(desc.rotation)));
        m = std::move(placed);
    }
    m.RecomputeBounds();
    return m;
}

}  // namespace engine
