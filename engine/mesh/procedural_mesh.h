#pragma once
// Procedural meshes, authored as {"shape": "box", "size": [2, 1, 4]} wherever a mesh is needed
// (renderers, mesh colliders). Every shape is centred on its bounds' centre, y up.
#include <string>
#include <vector>

#include "engine/data/schema.h"
#include "engine/mesh/mesh_data.h"

namespace engine {

enum class MeshShape { Box, TaperedBox, Cylinder, Capsule, Sphere, Plane, Ramp, Heightfield };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::pair<std::string_view, MeshShape> values[] = {
        {"box", MeshShape::Box},         {"taperedBox", MeshShape::TaperedBox},  {"cylinder", MeshShape::Cylinder},
        {"capsule", MeshShape::Capsule}, {"sphere", MeshShape::Sphere},          {"plane", MeshShape::Plane},
        {"ramp", MeshShape::Ramp},       {"heightfield", MeshShape::Heightfield}};
};

// One primitive placed in a mesh's frame. A figure's pieces that share a material (a hand and its
// fingers) are made one mesh of several pieces, drawn and culled as one.
struct MeshPiece {
    MeshShape shape = MeshShape::Box;  // any but a heightfield
    Vector3 size{1, 1, 1};
    Vector2 taper{0.7f, 0.7f};
    int segments = 12;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  // authored as Euler degrees

    static void Describe(Schema<MeshPiece>& s);
    bool operator==(const MeshPiece&) const = default;
};

struct MeshSpec {
    MeshShape shape = MeshShape::Box;
    // Extent in metres: width (x), height (y), depth (z). Cylinders and capsules use x and z as
    // diameters and y as the full height; a plane ignores y; a heightfield's y is its relief.
    Vector3 size{1, 1, 1};
    // Tapered box: the top face's size as a fraction of the bottom's (x, z), 0..
    Vector2 taper{0.7f, 0.7f};
    // Round shapes: segments around (>= 3); capsules and spheres use half as many rings.
    int segments = 12;
    // Heightfield: vertices per side (>= 2), and either explicit heights (resolution^2 values, row by
    // row from -z, in units of size.y) or value noise from seed and frequency (bumps per side).
    int resolution = 17;
    std::vector<float> heights;
    int seed = 1;
    float frequency = 3;
    // Where the shape sits in the object's frame (a piece of a figure placed on its bone).
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  // authored as Euler degrees
    // When given, the mesh is these pieces instead of the one shape above.
    std::vector<MeshPiece> pieces;

    static void Describe(Schema<MeshSpec>& s);
    bool operator==(const MeshSpec&) const = default;
};

// Builds the triangles of a shape description (deterministic: the same description, the same mesh).
MeshData BuildMesh(const MeshSpec& desc);

}  // namespace engine
