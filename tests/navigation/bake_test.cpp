// Baking: what counts as level geometry, the settings, the cache, and what the baked mesh covers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/asset_folders.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "engine/platform/application.h"
#include "nav_fixture.h"

namespace {
using engine::Vector3;
namespace fs = std::filesystem;

// Reads the scene's document without loading the scene. A failed read is recorded with its reason,
// and the caller goes on with whatever the document holds, since ASSERT cannot be used in a
// function that returns a value.
engine::SceneDocument Read(const std::string& name) {
    engine::SceneDocument doc;
    std::string error;
    EXPECT_TRUE(engine::SceneManager::ReadDocument(name, doc, error)) << error;
    return doc;
}

// Which of the x-slots 0, 10, 20, ... hold collected triangles.
std::vector<int> SlotsWithTriangles(const engine::MeshData& m, int slots) {
    std::vector<int> out;
    for (int s = 0; s < slots; ++s) {
        // A window of 4 m to either side: slot 6 takes x 56 to 64. The 2 m left between windows
        // keep a shape from being counted for its neighbour.
        const float lo = s * 10.f - 4, hi = s * 10.f + 4;
        for (const Vector3& p : m.positions)
            if (p.x >= lo && p.x <= hi) {
                out.push_back(s);
                // One point is enough. Leaving the loop here lists a slot once, and the slots come
                // out in ascending order for the comparison.
                break;
            }
    }
    return out;
}

// Objects stand 10 m apart in x, so a slot number tells which one gave triangles. A Rigidbody
// excludes colliders at any depth below it, as with the hand two levels under the ragdoll, and an
// inactive parent excludes its children.
TEST(NavBake, OnlyStaticSolidCollidersOfActiveObjectsAreGeometry) {
    test::World world;
    world.WriteTemplate("crate", R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})");
    world.WriteScene("Kinds", R"({"objects": [
        {"name": "Static", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "Body", "position": [10, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
        {"name": "Ragdoll", "position": [20, 0, 0], "components": [{"type": "Rigidbody"}],
         "children": [{"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "SphereCollider"}]}]}]},
        {"name": "Trigger", "position": [30, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Off", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "enabled": false}]},
        {"name": "Hidden", "active": false, "children": [{"name": "Inside", "position": [50, 0, 0],
         "components": [{"type": "BoxCollider"}]}]},
        {"name": "Sphere", "position": [60, 0, 0], "components": [{"type": "SphereCollider", "radius": 1}]},
        {"name": "Capsule", "position": [70, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 2}]},
        {"name": "Terrain", "position": [80, 0, 0], "components": [{"type": "MeshCollider", "mesh": {"shape": "plane", "size": [4, 0, 4]}}]},
        {"template": "crate", "position": [90, 0, 0]},
        {"name": "Sibling", "position": [100, 0, 0], "components": [{"type": "Rigidbody"}]},
        {"name": "Sibling", "position": [110, 0, 0], "children": [{"name": "Kid", "components": [{"type": "BoxCollider"}]}]}
    ]})");
    const engine::MeshData m = engine::NavMeshBuilder::CollectSceneGeometry(Read("Kinds"));
    // Slot 9 shows that templates are resolved. Slot 11 shows that a Rigidbody on one "Sibling"
    // does not exclude the child of another object with the same name, while slot 10 has no
    // collider at all.
    EXPECT_EQ(SlotsWithTriangles(m, 12), (std::vector<int>{0, 6, 7, 8, 9, 11}));
}

TEST(NavBake, CollidersLandWhereTheirObjectsAndCentresPutThem) {
    test::World world;
    world.WriteScene("Placed", R"({"objects": [
        {"name": "Yard", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2, "children": [
            {"name": "Box", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 1, 1]}]}]},
        {"name": "Pipe", "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 4, "direction": 0}]}
    ]})");
    const engine::MeshData m = engine::NavMeshBuilder::CollectSceneGeometry(Read("Placed"));
    // The two shapes are told apart by x: the box lies at 15 to 17 and the pipe at -2 to 2, so a
    // split at 5 is clear of both.
    engine::Bounds box, pipe;
    bool firstBox = true, firstPipe = true;
    for (const Vector3& p : m.positions) {
        auto& b = p.x > 5 ? box : pipe;
        bool& first = p.x > 5 ? firstBox : firstPipe;
        // The first point sets both corners. Encapsulating it into a default Bounds could leave
        // whatever that starts with inside the result.
        if (first) b.min = b.max = p;
        else b.Encapsulate(p);
        first = false;
    }
    // Local z 3 turned 90 degrees right is world +x, doubled: the box spans 2 m around (16, 2, 0).
    EXPECT_NEAR(glm::distance(box.center(), Vector3(16, 2, 0)), 0, 1e-3);
    // The parent's scale of 2 applies to the size (1 becomes 2), to the collider's centre (height
    // 1 becomes 2) and to the child's offset (3 becomes 6, giving x 10 + 6).
    EXPECT_NEAR(glm::distance(box.size(), Vector3(2, 2, 2)), 0, 1e-3);
    // Lying along x: 4 m long, 1 m thick.
    EXPECT_NEAR(pipe.size().x, 4, 1e-3);
    // The looser tolerance allows for the round side being built from flat facets. The length of 4
    // checked above includes the two round ends.
    EXPECT_NEAR(pipe.size().y, 1, 0.05);
    EXPECT_NEAR(pipe.size().z, 1, 0.05);
}

TEST(NavBake, SamplePositionFindsPointsWithinItsRadiusOnly) {
    // 20 x 20 m of ground with a pillar in the middle.
    auto data = navtest::BakeBoxes({{{0, -0.5f, 0}, {20, 1, 20}}, {{0, 1.5f, 0}, {1, 3, 1}}});
    engine::NavMeshInstance mesh(data);
    ASSERT_TRUE(mesh.valid());
    // A case with a hit may leave expected at zero, which means the position is not compared, only
    // its distance.
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool hit;
        Vector3 expected;
    };
    const float edge = 10 - 0.4f;  // the ground's edge less the agent radius
    // Reach is tried from both sides. The point at x 10.3 is 0.7 m from the edge at 9.6, so 1 m
    // finds it and 0.5 m does not. Around the pillar the mesh starts about 0.5 + 0.4 = 0.9 m from
    // the middle, between the radii 0.5 and 1.5.
    const Case cases[] = {
        {"on the ground", {5, 0, 5}, 0.1f, true, {5, 0, 5}},
        {"above the ground, within reach", {5, 0.8f, 5}, 1, true, {5, 0, 5}},
        {"above the ground, out of reach", {5, 1.5f, 5}, 1, false, {}},
        {"beside the edge, within reach", {edge + 0.7f, 0, 3}, 1, true, {edge, 0, 3}},
        {"beside the edge, out of reach", {edge + 0.7f, 0, 3}, 0.5f, false, {}},
        {"inside the pillar, the ring around it is near", {0, 0, 0}, 1.5f, true, {}},
        {"inside the pillar, too small a radius", {0, 0, 0}, 0.5f, false, {}},
        {"far away", {60, 0, 0}, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::NavMeshHit hit;
        // The mask -1 has all bits set and so admits every area.
        EXPECT_EQ(mesh.SamplePosition(c.point, hit, c.maxDistance, -1), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        // A miss has no position worth checking, so only the two flags are compared for it.
        if (!c.hit) continue;
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-3);
        // From the pillar's middle the ring is about equally near on several sides, so no single
        // point can be expected there.
        if (c.expected != Vector3(0)) {
            EXPECT_LT(glm::distance(hit.position, c.expected), 0.25f);
        }
    }
    engine::NavMeshHit hit;
    // Comparisons with NaN are false, so such a point can slip through a plain range test. It must
    // be answered as a miss.
    EXPECT_FALSE(mesh.SamplePosition({NAN, 0, 0}, hit, 5, -1));
    EXPECT_FALSE(mesh.SamplePosition({5, 0, 5}, hit, 5, 0)) << "no area in the mask";
}

// The walls reach the ground's edges at x -10 and 10, so the gap is the only way from z -5 to z 5.
// A path is complete exactly when the agent fits through it.
TEST(NavBake, AgentSizeShapesTheMesh) {
    // A 1.5 m gap between two walls and a 1.5 m high passage: who fits depends on the settings.
    const std::vector<navtest::Box> boxes = {
        {{0, -0.5f, 0}, {20, 1, 20}},
        {{-5.375f, 1.5f, 0}, {9.25f, 3, 1}},  // wall left of the gap, x -10..-0.75
        {{5.375f, 1.5f, 0}, {9.25f, 3, 1}},   // wall right of it, x 0.75..10
        {{0, 2.5f, 0}, {1.5f, 1, 1}},         // lintel over the gap, 2 m above the ground
    };
    struct Case {
        float radius, height;
        bool through;
    };
    // The gap is 1.5 m wide: radius 0.4 needs 0.8 m and fits, radius 1.0 needs 2 m and does not.
    // The lintel's underside is at 2.5 - 0.5 = 2 m, which lets height 1.8 pass and stops 2.5.
    for (const Case c : {Case{0.4f, 1.8f, true}, Case{1.0f, 1.8f, false}, Case{0.4f, 2.5f, false}}) {
        engine::NavMeshSettings s;
        s.agentRadius = c.radius;
        s.agentHeight = c.height;
        engine::NavMeshInstance mesh(navtest::BakeBoxes(boxes, s));
        engine::NavMeshPath path;
        // The result is not asserted, since being cut off is an expected outcome here. Only the
        // status decides.
        mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, -1, path);
        EXPECT_EQ(path.status == engine::NavMeshPathStatus::PathComplete, c.through)
            << "radius " << c.radius << " height " << c.height;
    }
}

TEST(NavBake, RampsAndLowStepsLeadUpHighStepsAndSteepSlopesDoNot) {
    struct Case {
        const char* what;
        engine::MeshSpec up;  // what leads from the ground (y 0) to a 1.5 m platform at z 5..10
        bool reached;
    };
    // Rises 1.5 m over the given length. For 5 m the slope is atan(1.5 / 5) = 17 degrees, for 1.2
    // m it is 51.
    auto ramp = [](float length) {
        engine::MeshSpec m;
        m.shape = engine::MeshShape::Ramp;
        m.size = {3, 1.5f, length};
        return m;
    };
    // With a height of 0.01 this is a slab lying on the ground, so the platform's 1.5 m face
    // remains as it was.
    auto step = [](float height) {
        engine::MeshSpec m;
        m.size = {3, height, 5};
        return m;
    };
    const Case cases[] = {
        {"a gentle ramp", ramp(5), true},     // 17 degrees
        {"a steep ramp", ramp(1.2f), false},  // 51 degrees, over the 45 allowed
        {"no way up", step(0.01f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MeshData m = navtest::Boxes({{{0, -0.5f, 0}, {20, 1, 30}}, {{0, 0.75f, 7.5f}, {6, 1.5f, 5}}});
        // Zero for the slab, which is then centred on the platform's front edge. Only a ramp has
        // to be moved back by half its length.
        const float len = c.up.shape == engine::MeshShape::Ramp ? c.up.size.z : 0;
        // Puts the ramp's far end against the platform at z 5: a 5 m ramp is centred at 2.5 and
        // covers z 0 to 5. Half the height as y puts its foot on the ground.
        m.Append(engine::BuildMesh(c.up), glm::translate(engine::Matrix4(1), {0, c.up.size.y * 0.5f, 5 - len * 0.5f}));
        std::string error;
        engine::NavMeshInstance mesh(engine::NavMeshBuilder::Bake(m, {}, error));
        ASSERT_TRUE(mesh.valid()) << error;
        engine::NavMeshPath path;
        // True in all three cases, because a goal that cannot be reached still gives a partial
        // path. The status below tells the cases apart.
        ASSERT_TRUE(mesh.CalculatePath({0, 0, -10}, {0, 1.5f, 8}, -1, path));
        EXPECT_EQ(path.status == engine::NavMeshPathStatus::PathComplete, c.reached);
    }
    // Steps: up to agentClimb (0.4 m) is walked over.
    for (const auto& [height, reached] : {std::pair{0.3f, true}, std::pair{0.6f, false}}) {
        // The box is centred at half its height, so its top lies exactly at the height tested,
        // which is also the y of the goal below.
        engine::NavMeshInstance mesh(
            navtest::BakeBoxes({{{0, -0.5f, 0}, {20, 1, 30}}, {{0, height * 0.5f, 7.5f}, {6, height, 5}}}));
        engine::NavMeshPath path;
        ASSERT_TRUE(mesh.CalculatePath({0, 0, -10}, {0, height, 8}, -1, path));
        EXPECT_EQ(path.status == engine::NavMeshPathStatus::PathComplete, reached) << "step " << height;
    }
}

// Four entries are wrong in different ways: a wrong type, a value out of range, an unknown word
// and a misspelt key. Each must be reported, and none may keep the valid cellSize from being used.
TEST(NavBake, SceneSettingsAreReadWithLoudErrors) {
    test::World world;
    world.WriteScene("Odd", R"({"settings": {"navigation": {"agentRadius": "wide", "agentSlope": 120,
        "cellSize": 0.25, "partition": "zigzag", "agnetHeight": 2}}, "objects": []})");
    std::vector<std::string> errors;
    const auto s = engine::NavMeshSettings::FromScene(Read("Odd"), errors);
    EXPECT_FLOAT_EQ(s.cellSize, 0.25f);
    // A refused value leaves the default in place, so a scene with a typo still gets usable
    // settings.
    EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s.agentSlope, 45);
    // Exactly four: the valid cellSize must not add a message, and no entry may be reported twice.
    ASSERT_EQ(errors.size(), 4u);
    auto has = [&](const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("scenes/Odd.json: /settings/navigation/agentRadius: expected a number"));
    EXPECT_TRUE(has("scenes/Odd.json: /settings/navigation/agentSlope: must be 0..89 degrees"));
    EXPECT_TRUE(has("/settings/navigation/partition: unknown value 'zigzag'"));
    EXPECT_TRUE(has("agnetHeight"));

    // --validate reports them too.
    const auto all = engine::ValidateContent();
    // Filtered by path, because validation covers all content and may have other things to say
    // about this small world.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](auto& e) { return e.find("/settings/navigation/") != std::string::npos; }),
              4);
}

// Menu has no colliders at all. The post does have a top, but at 0.2 m across nothing is left of
// it once the agent radius of 0.4 is taken off the edges. Both are ordinary scenes, so the result
// is null without a failure in the log.
TEST(NavBake, ScenesWithoutGroundBakeNothingQuietly) {
    test::World world;
    world.WriteScene("Menu", R"({"objects": [{"name": "Camera"}]})");
    world.WriteScene(
        "Walls", R"({"objects": [{"name": "Post", "components": [{"type": "BoxCollider", "size": [0.2, 3, 0.2]}]}]})");
    // The empty folder name turns the cache off, so the result comes from the bake itself.
    EXPECT_EQ(engine::NavMeshBuilder::BakeScene(Read("Menu"), ""), nullptr);
    EXPECT_EQ(engine::NavMeshBuilder::BakeScene(Read("Walls"), ""), nullptr);
    for (auto& l : world.logLines()) EXPECT_EQ(l.find("failed"), std::string::npos) << l;
}

TEST(NavBake, AnOversizedLevelFailsWithAMessage) {
    test::World world;
    // 500 m at 0.05 m a cell is 10,000 cells a side, or 100 million in the plane.
    world.WriteScene("Huge", R"({"settings": {"navigation": {"cellSize": 0.05}},
        "objects": [{"name": "Ground", "components": [{"type": "BoxCollider", "size": [500, 1, 500]}]}]})");
    EXPECT_EQ(engine::NavMeshBuilder::BakeScene(Read("Huge"), ""), nullptr);
    // The null result looks the same as for a scene without ground, so this message is the only
    // thing that tells the two apart.
    EXPECT_TRUE(world.LogContains("navigation: scenes/Huge.json: baking the navigation mesh failed: the level spans"));
}

TEST(NavBake, TheCacheServesUnchangedScenesAndRebakesChangedOrDamagedOnes) {
    test::World world;
    const fs::path folder = world.dataDir() / "cache";
    world.WriteScene("Yard", navtest::YardScene());
    auto first = engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->fromCache);
    const fs::path file = engine::NavMeshCache::FileFor(folder.string(), "Yard");
    ASSERT_TRUE(fs::exists(file));

    auto second = engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->tiles, first->tiles);
    EXPECT_EQ(second->polygonCount, first->polygonCount);
    // A result read from the cache must carry its source too, not just the tiles and counts.
    ASSERT_TRUE(second->source);

    // Another agent radius is another mesh.
    {
        std::string text = navtest::YardScene();
        // Changes the first "0.4" in the scene's text, which has to be the agent radius. Should
        // the yard no longer contain it, find returns npos and replace throws, so the test cannot
        // go on with an unchanged scene.
        text.replace(text.find("0.4"), 3, "0.6");
        world.WriteScene("Yard", text);
    }
    auto third = engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string());
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->fromCache);
    EXPECT_NE(third->tiles, first->tiles);

    // A damaged file is baked over, without a word.
    {
        // Opening for reading and writing keeps the contents, where writing alone would empty the
        // file. The block closes the stream, so the changed byte is on disk before the next bake
        // reads it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x5a');
    }
    world.ClearLog();
    auto fourth = engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string());
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(fourth->fromCache);
    // The scene is the same as for the third bake, so baking over the damage has to give the same
    // tiles again.
    EXPECT_EQ(fourth->tiles, third->tiles);
    EXPECT_TRUE(world.logLines().empty());
    // Coming from the cache now proves that the fourth bake replaced the damaged file and did not
    // merely ignore it.
    EXPECT_TRUE(engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string())->fromCache);

    // Truncated, and a stranger's file, likewise.
    fs::resize_file(file, 100);
    // This bake also writes a good file again, so the next kind of damage is tried on its own.
    EXPECT_FALSE(engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string())->fromCache);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh";
    EXPECT_FALSE(engine::NavMeshBuilder::BakeScene(Read("Yard"), folder.string())->fromCache);
    // Nothing of the assets folder is written.
    for (auto& e : fs::recursive_directory_iterator(world.assetsDir()))
        EXPECT_NE(e.path().extension(), ".navmesh") << e.path();
}

// The build bakes the levels into navmesh/ of its generated assets, a folder of content after the
// source's, that the game reads after its own cache: a level as it ships loads without a bake; an
// edited one is baked as before; with the cache turned off (the bake benchmarks), or for the
// build's own bake, the shipped mesh is not read.
TEST(NavBake, TheBuildsBakesServeLevelsAsTheyShip) {
    test::World world;
    const fs::path generated = world.dataDir() / "generated";
    const fs::path shipped = generated / engine::NavMeshCache::kShippedFolder;
    const fs::path cache = world.dataDir() / "cache";
    // The order matters: the source's assets come first and the generated folder after them, as in
    // the game.
    engine::AssetFolders::Set({world.assetsDir().string(), generated.string()});
    world.WriteScene("Level1", navtest::YardScene());
    world.WriteScene("Level12", navtest::YardScene());
    // Has the same ground as the levels, so only its name can keep it out of the level bake.
    world.WriteScene("LevelEditor", navtest::YardScene());
    // Would be an error if it were taken for a level, since it has nothing to walk on. The result
    // of 2 below shows it is passed over.
    world.WriteScene("Menu", R"({"objects": []})");

    std::string error;
    ASSERT_EQ(engine::NavMeshBuilder::BakeLevels(shipped.string(), error), 2) << error;
    EXPECT_TRUE(fs::exists(engine::NavMeshCache::FileFor(shipped.string(), "Level1")));
    EXPECT_TRUE(fs::exists(engine::NavMeshCache::FileFor(shipped.string(), "Level12")));
    EXPECT_FALSE(fs::exists(engine::NavMeshCache::FileFor(shipped.string(), "LevelEditor")));
    // Run again, the current files are kept, not baked anew.
    const auto written = fs::last_write_time(engine::NavMeshCache::FileFor(shipped.string(), "Level1"));
    // The count includes levels whose file was already current, so it is 2 again although nothing
    // is written.
    ASSERT_EQ(engine::NavMeshBuilder::BakeLevels(shipped.string(), error), 2) << error;
    EXPECT_EQ(fs::last_write_time(engine::NavMeshCache::FileFor(shipped.string(), "Level1")), written);

    struct Case {
        const char* name;
        std::string cacheFolder;
        bool useShipped;
        bool fromCache;
    };
    // Only the first case reads the shipped file. An empty cache folder turns off both sources,
    // and the third case uses an untouched folder, so no earlier cache file can stand in for the
    // shipped one.
    const Case cases[] = {
        {"a fresh data folder reads the shipped mesh", cache.string(), true, true},
        {"no cache at all bakes", "", true, false},
        {"the build's own bake never reads it", (world.dataDir() / "other").string(), false, false},
    };
    for (const Case& c : cases) {
        auto data = engine::NavMeshBuilder::BakeScene(Read("Level1"), c.cacheFolder, c.useShipped);
        ASSERT_TRUE(data) << c.name;
        // A mesh read from the shipped folder reports fromCache as well. The flag means "not baked
        // now", not which folder it came from.
        EXPECT_EQ(data->fromCache, c.fromCache) << c.name;
        EXPECT_GT(data->polygonCount, 0) << c.name;
    }
    // Only the first case used this folder, so the check shows that reading a shipped mesh writes
    // nothing into the game's own cache.
    EXPECT_FALSE(fs::exists(engine::NavMeshCache::FileFor(cache.string(), "Level1")))
        << "a shipped mesh needs no copy in the data folder";

    // An edited level: the shipped file is stale and the game bakes (and caches) its own.
    std::string text = navtest::YardScene();
    text.replace(text.find("0.4"), 3, "0.6");
    world.WriteScene("Level1", text);
    auto edited = engine::NavMeshBuilder::BakeScene(Read("Level1"), cache.string());
    ASSERT_TRUE(edited);
    // The shipped file for Level1 still exists under the same name. It must be turned down because
    // the scene's content has changed.
    EXPECT_FALSE(edited->fromCache);
    // The second read finds the file that the bake above left in the cache folder, so an edited
    // level is baked only once.
    EXPECT_TRUE(engine::NavMeshBuilder::BakeScene(Read("Level1"), cache.string())->fromCache);

    // A level with nothing to walk on is an error of the build's bake.
    world.WriteScene("Level2", R"({"objects": []})");
    // Failure is -1, not a smaller count, and the error names the level. The same empty scene is
    // fine for the game, which just gets no mesh.
    EXPECT_EQ(engine::NavMeshBuilder::BakeLevels(shipped.string(), error), -1);
    EXPECT_NE(error.find("Level2"), std::string::npos) << error;
}

}  // namespace
