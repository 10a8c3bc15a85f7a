/*
 * Turns a scene document into a flat list of objects and checks what the callback receives for
 * each. Templates must already be expanded, overrides applied, and paths, world matrices and the
 * active state worked out through the parents.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/scene_flatten.h"
#include "engine/data/scene_manager.h"
#include "support/world.h"

TEST(SceneFlatten, ExpandsTemplatesWithWorldMatricesAndOverrides) {
    test::World world;
    world.WriteTemplate("props/crate",
                        R"({"name": "Crate", "tag": "Wood", "components": [{"type": "Probe", "number": 1}],
        "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Probe", "number": 2}]}]})");
    world.WriteScene("F", R"({"objects": [
        {"name": "Yard", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
            {"template": "props/crate", "name": "C1", "position": [0, 0, 2],
             "overrides": [{"path": "Lid", "type": "Probe", "number": 7}]},
            {"template": "props/missing"}
        ]},
        {"name": "Off", "active": false, "children": [{"name": "Below"}]}
    ]})");
    engine::SceneDocument doc;
    std::string error;
    ASSERT_TRUE(engine::SceneManager::ReadDocument("F", doc, error)) << error;
    std::vector<engine::FlatObject> seen;
    std::vector<int> numbers;
    std::vector<std::string> errors;
    engine::FlattenScene(
        doc,
        [&](const engine::FlatObject& o) {
            seen.push_back(o);
            // Objects without a Probe add nothing, so this list is shorter than the list of
            // objects.
            if (const auto* p = o.Find("Probe")) numbers.push_back((*p)["number"].get<int>());
        },
        &errors);
    // Yard, C1, Lid, Off and Below. The missing template gives an error and no object.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1].path, "Yard/C1");
    EXPECT_EQ(seen[1].tag, "Wood");
    EXPECT_EQ(seen[2].path, "Yard/C1/Lid");
    // Yard turned 90 degrees right: local +z of the crate lands at world +x.
    const engine::Vector3 lid = engine::Vector3(seen[2].localToWorld * engine::Vector4(0, 0, 0, 1));
    EXPECT_NEAR(glm::distance(lid, engine::Vector3(12, 1, 0)), 0, 1e-4);
    // The crate keeps its 1, while the override replaces the lid's 2 with 7.
    EXPECT_EQ(numbers, (std::vector<int>{1, 7}));
    // Below has no flag of its own and is inactive through its parent Off.
    EXPECT_FALSE(seen[4].activeInHierarchy);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("props/missing"), std::string::npos);
}
