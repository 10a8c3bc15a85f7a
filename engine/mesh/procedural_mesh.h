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
        {"box", MeshShape::Box},         {"taperedBox", MeshShape::TaperedBox}, {"cylinder", MeshShape::Cylinder},
        {"capsule", MeshShape::Capsule}, {"sphere", MeshShape::Sphere},         {"plane", MeshShape::Plane},
        {"ramp", MeshShape::Ramp},       {"heightfield", MeshShape::Heightfield}};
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

    static void Describe(Schema<MeshSpec>& s);
    bool operator==(const MeshSpec&) const = default;
};

// Builds the triangles of a shape description (deterministic: the same description, the same mesh).
MeshData BuildMesh(const MeshSpec& desc);

}  // namespace engine
