// The walkable surface as triangles (the debug mesh) and the top-down picture of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/navigation/nav_mesh_image.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "nav_fixture.h"

namespace {
using engine::Vector3;

// Area seen from above.
float TopArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    return 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
}

TEST(NavDebugMesh, CoversTheWalkableGroundOnce) {
    struct Case {
        const char* what;
        std::vector<navtest::Box> boxes;
        float tileSize;
        float half;      // the ground is the square -half..half (top at y 0)
        float expected;  // walkable area: the ground less a band along walls and edges
    };
    // The agent's 0.4 m radius keeps it about 0.5 m off walls and edges on the bake's 0.2 m cells.
    const float r = 0.5f;
    const Case cases[] = {
        {"a slab", {{{0, -0.5f, 0}, {10, 1, 10}}}, 40, 5, (10 - 2 * r) * (10 - 2 * r)},
        // A 1 x 4 m block standing on it takes its footprint grown by the agent's radius.
        {"a slab with a block on it",
         {{{0, -0.5f, 0}, {10, 1, 10}}, {{0, 1.5f, 0}, {1, 3, 4}}},
         40,
         5,
         (10 - 2 * r) * (10 - 2 * r) - (1 + 2 * r) * (4 + 2 * r)},
        // Tiles of 8 m: the surface comes from every tile, seams and all.
        {"a tiled slab", {{{0, -0.5f, 0}, {30, 1, 30}}}, 8, 15, (30 - 2 * r) * (30 - 2 * r)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::NavMeshSettings s;
        s.tileSize = c.tileSize;
        engine::NavMeshInstance mesh(navtest::BakeBoxes(c.boxes, s));
        ASSERT_TRUE(mesh.valid());
        const engine::MeshData surface = mesh.DebugMesh();
        ASSERT_FALSE(surface.indices.empty());
        float area = 0;
        for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
            const Vector3 a = surface.positions[surface.indices[i]], b = surface.positions[surface.indices[i + 1]],
                          d = surface.positions[surface.indices[i + 2]];
            for (const Vector3& p : {a, b, d}) {
                ASSERT_LE(std::abs(p.x), c.half);
                ASSERT_LE(std::abs(p.z), c.half);
                ASSERT_NEAR(p.y, 0, 0.3f);
            }
            area += TopArea(a, b, d);
        }
        // Rounded to the bake's 0.2 m cells and the corners of grown footprints.
        EXPECT_NEAR(area, c.expected, 0.04f * c.expected);
    }
}

// Width and height from a PNG's header.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, b)) return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

TEST(NavMeshPicture, IsTheLevelFromAboveOrAClearError) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("shamble-navpng-" +
                                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // A 12 x 6 m slab: the picture spans its walkable part (about 11 x 5 m) and a metre around
    // it, at 8 pixels a metre.
    engine::NavMeshInstance mesh(navtest::BakeBoxes({{{0, -0.5f, 0}, {12, 1, 6}}}));
    ASSERT_TRUE(mesh.valid());
    std::string error;
    const std::string file = (dir / "slab.png").string();
    ASSERT_TRUE(engine::NavMeshImage::Write(mesh, file, error)) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(file, w, h));
    EXPECT_NEAR(w, 13 * 8, 2);
    EXPECT_NEAR(h, 7 * 8, 2);

    error.clear();
    EXPECT_FALSE(engine::NavMeshImage::Write(mesh, (dir / "no-such-folder" / "x.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

    error.clear();
    engine::NavMeshInstance none(nullptr);
    EXPECT_FALSE(engine::NavMeshImage::Write(none, file, error));
    EXPECT_EQ(error, "no navigation mesh");
    std::filesystem::remove_all(dir);
}

}  // namespace
