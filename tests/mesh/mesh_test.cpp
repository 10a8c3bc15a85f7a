/*
 * Builds meshes from MeshSpec values through BuildMesh and checks the triangles that come back, so
 * that size, facing and placement are proved by geometry and not by stored vertex lists. The
 * convex solids share one parameterized test, while heightfields, mirrored appending and meshes
 * made of pieces have tests of their own. The last test also reads a spec from JSON through its
 * schema and asks MeshLibrary to keep differing specs apart. Where winding is judged, the cross
 * product of a triangle's edges must point away from the inside of the solid.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "engine/mesh/procedural_mesh.h"

#include "engine/render/mesh_library.h"

using engine::BuildMesh;
using engine::MeshShape;
using engine::MeshSpec;
using engine::Vector3;

namespace {

// One solid to build, with the size asked for and the extent its bounds must have. The two are
// equal in the cases listed below, so a capsule of height 2 includes its caps.
struct ShapeCase {
    MeshShape shape;
    Vector3 size;
    Vector3 expectedSize;
};

class ConvexShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ConvexShapes, FillTheirSizeAndFaceOutward) {
    MeshSpec desc;
    desc.shape = GetParam().shape;
    desc.size = GetParam().size;
    const engine::MeshData m = BuildMesh(desc);
    // Stops on an empty mesh, for which the mean would divide by zero and the triangle loop would
    // pass without checking a thing.
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_NEAR(glm::distance(m.bounds.size(), GetParam().expectedSize), 0, 1e-3);
    EXPECT_NEAR(glm::length(m.bounds.center()), 0, 1e-3);
    // The mean of the vertices lies inside any convex solid.
    Vector3 c(0);
    for (const auto& p : m.positions) c += p;
    c /= static_cast<float>(m.positions.size());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      d = m.positions[m.indices[i + 2]];
        // Corners that run counter-clockwise seen from outside give an outward cross product, so
        // its dot with the direction from the mean to the triangle's centre is positive. A
        // triangle without area gives 0 and fails here, before normalize would divide by its zero
        // length.
        const Vector3 n = glm::cross(b - a, d - a);
        ASSERT_GT(glm::dot(n, (a + b + d) / 3.f - c), 0) << "triangle " << i / 3 << " faces inward";
        // The first corner's stored normal must equal the face normal, so even the sphere and the
        // capsule are flat shaded there.
        ASSERT_NEAR(glm::distance(glm::normalize(n), m.normals[m.indices[i]]), 0, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConvexShapes,
                         ::testing::Values(ShapeCase{MeshShape::Box, {2, 1, 4}, {2, 1, 4}},
                                           ShapeCase{MeshShape::TaperedBox, {1, 2, 1}, {1, 2, 1}},
                                           ShapeCase{MeshShape::Cylinder, {1, 3, 1}, {1, 3, 1}},
                                           ShapeCase{MeshShape::Capsule, {0.6f, 2, 0.6f}, {0.6f, 2, 0.6f}},
                                           ShapeCase{MeshShape::Sphere, {2, 2, 2}, {2, 2, 2}},
                                           ShapeCase{MeshShape::Ramp, {2, 1, 3}, {2, 1, 3}}),
                         [](const auto& testInfo) {
                             for (const auto& [name, shape] : engine::EnumNames<MeshShape>::values)
                                 if (shape == testInfo.param.shape) return std::string(name);
                             return std::string("shape");
                         });

TEST(Heightfield, ExplicitHeightsAreUsedAndTheSurfaceFacesUp) {
    MeshSpec desc;
    desc.shape = MeshShape::Heightfield;
    desc.size = {10, 2, 10};
    desc.resolution = 3;
    // Nine heights fill a 3 by 3 grid with the middle one raised. Its 2 x 2 cells of two triangles
    // make 8, and a height is a fraction of size.y, so 1 x 2 puts the peak at y = 2.
    desc.heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    const auto m = BuildMesh(desc);
    EXPECT_EQ(m.triangleCount(), 8u);
    EXPECT_FLOAT_EQ(m.bounds.max.y, 2);
    for (const auto& n : m.normals) EXPECT_GT(n.y, 0);
    // Noise relief is deterministic.
    desc.heights.clear();
    desc.resolution = 9;
    EXPECT_EQ(BuildMesh(desc).positions, BuildMesh(desc).positions);
}

TEST(MeshAppend, MirroringKeepsTrianglesFacingOut) {
    MeshSpec desc;
    engine::MeshData box = BuildMesh(desc), out;
    // A scale of -1 in x mirrors the box, which by itself reverses the winding, so Append has to
    // reorder the corners to keep the faces outward.
    out.Append(box, glm::scale(engine::Matrix4(1), Vector3(-1, 1, 1)));
    ASSERT_EQ(box.triangleCount(), 12u) << "a box of six faces";
    ASSERT_EQ(out.indices.size(), box.indices.size());
    for (size_t i = 0; i < out.indices.size(); i += 3) {
        const Vector3 a = out.positions[out.indices[i]], b = out.positions[out.indices[i + 1]],
                      d = out.positions[out.indices[i + 2]];
        // The box is centred on the origin, so a triangle's centre serves directly as its outward
        // direction.
        ASSERT_GT(glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.f), 0);
    }
}

}  // namespace

// A mesh of pieces is each piece built alone and put in its place; authored, it reads the same.
TEST(MeshPieces, AreEachPieceInItsPlace) {
    using namespace engine;
    MeshSpec hands;
    MeshPiece hand;
    hand.shape = MeshShape::TaperedBox;
    hand.size = {0.1f, 0.12f, 0.06f};
    hand.position = {0, -0.36f, 0.01f};
    MeshPiece finger;
    finger.size = {0.02f, 0.06f, 0.04f};
    finger.position = {0.03f, -0.43f, 0.015f};
    finger.rotation = math::Euler(90, 0, 0);  // lies along z
    hands.pieces = {hand, finger};
    const MeshData m = BuildMesh(hands);
    MeshSpec alone;
    alone.shape = MeshShape::TaperedBox;
    alone.size = hand.size;
    const size_t handTriangles = BuildMesh(alone).triangleCount();
    // The size is still the hand's, which does no harm because a box has the same number of
    // triangles at any size.
    alone.shape = MeshShape::Box;
    EXPECT_EQ(m.triangleCount(), handTriangles + BuildMesh(alone).triangleCount());
    // The finger turned to lie along z reaches 0.03 m either side of its centre in z.
    EXPECT_NEAR(m.bounds.max.z, std::max(0.01f + 0.03f, 0.015f + 0.03f), 1e-5);
    // Half of the 0.04 depth below the centre gives -0.43 - 0.02 = -0.45, lower than the hand's
    // underside at -0.36 - 0.06 = -0.42.
    EXPECT_NEAR(m.bounds.min.y, -0.43f - 0.02f, 1e-5) << "the finger's depth is now its height";
    EXPECT_NEAR(m.bounds.max.y, -0.36f + 0.06f, 1e-5);

    const auto json = Json::parse(R"({"pieces": [
        {"shape": "taperedBox", "size": [0.1, 0.12, 0.06], "position": [0, -0.36, 0.01]},
        {"size": [0.02, 0.06, 0.04], "position": [0.03, -0.43, 0.015], "rotation": [90, 0, 0]}]})");
    MeshSpec read;
    ReadContext ctx("test");
    SchemaOf<MeshSpec>().ReadFields(&read, json, ctx);
    EXPECT_EQ(BuildMesh(read).triangleCount(), m.triangleCount());
    // An unturned finger would reach down to -0.43 - 0.03 = -0.46, so matching corners also show
    // that the rotation is read in degrees, as math::Euler takes it.
    EXPECT_NEAR(glm::distance(BuildMesh(read).bounds.min, m.bounds.min), 0, 1e-5);
    EXPECT_NE(MeshLibrary::Get().Find(read), MeshLibrary::Get().Find(alone));

    // One shape placed by position and rotation is that piece alone.
    MeshSpec placed;
    placed.size = finger.size;
    placed.position = finger.position;
    placed.rotation = finger.rotation;
    MeshSpec one;
    one.pieces = {finger};
    EXPECT_NEAR(glm::distance(BuildMesh(placed).bounds.min, BuildMesh(one).bounds.min), 0, 1e-6);
    EXPECT_NEAR(glm::distance(BuildMesh(placed).bounds.max, BuildMesh(one).bounds.max), 0, 1e-6);
    EXPECT_NE(MeshLibrary::Get().Find(placed), MeshLibrary::Get().Find(alone));
}
