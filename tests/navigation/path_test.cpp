// One-off path queries: status, corners, and the per-frame memo.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "nav_fixture.h"

namespace {
using engine::NavMeshPathStatus;
using engine::Vector3;

class NavPath : public ::testing::Test {
protected:
    NavPath() : mesh(navtest::BakeBoxes(navtest::YardBoxes())) {}
    engine::NavMeshInstance mesh;
};

TEST_F(NavPath, StatusSaysHowFarThePathGets) {
    ASSERT_TRUE(mesh.valid());
    struct Case {
        const char* what;
        Vector3 from, to;
        NavMeshPathStatus status;
        Vector3 end;  // expected last corner (when not invalid)
    };
    const float edge = 20 - 0.4f;
    const Case cases[] = {
        {"across the yard", {-10, 0, -10}, {-10, 0, 10}, NavMeshPathStatus::PathComplete, {-10, 0, 10}},
        {"target a little above the ground",
         {-10, 0, -10},
         {-12, 1.2f, 4},
         NavMeshPathStatus::PathComplete,
         {-12, 0, 4}},
        {"to the island", {-10, 0, 0}, {32, 0, 0}, NavMeshPathStatus::PathPartial, {edge, 0, 0}},
        {"from the island back", {32, 0, 0}, {-10, 0, 0}, NavMeshPathStatus::PathPartial, {29.4f, 0, 0}},
        {"target far off the mesh", {-10, 0, 0}, {-10, 0, 80}, NavMeshPathStatus::PathInvalid, {}},
        {"target high above the mesh", {-10, 0, 0}, {-10, 30, 0}, NavMeshPathStatus::PathInvalid, {}},
        {"start off the mesh", {-10, 0, 80}, {-10, 0, 0}, NavMeshPathStatus::PathInvalid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::NavMeshPath path;
        path.corners = {{1, 2, 3}};  // a stale answer must not survive
        const bool found = mesh.CalculatePath(c.from, c.to, -1, path);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(glm::distance(path.corners.front(), c.from), 0.1f);
        EXPECT_LT(glm::distance(path.corners.back(), c.end), 0.3f)
            << path.corners.back().x << " " << path.corners.back().z;
    }
}

TEST_F(NavPath, PathsGoAroundWalls) {
    engine::NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, 0}, {10, 0, 0}, -1, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Around an end of the wall (z -8..8), keeping the agent radius from it.
    ASSERT_GE(path.corners.size(), 4u);
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GT(std::abs(path.corners[i].z), 8.05f);
    EXPECT_GT(path.length(), 2 * std::hypot(5.f, 8.4f));
    EXPECT_LT(path.length(), 2 * std::hypot(5.f, 8.4f) + 1.5f);
}

TEST_F(NavPath, RepeatedQueriesOfAFrameAreSearchedOnceWithExactStatuses) {
    auto searches = [&] { return mesh.stats().searches; };
    engine::NavMeshPath a, b, c;
    const uint64_t before = searches();
    // A zombie asks twice a frame from where it stands: one search.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(mesh.CalculatePath({-10, 0, -10}, {-10, 0, 10}, -1, a));
        EXPECT_EQ(a.status, NavMeshPathStatus::PathComplete);
        EXPECT_LT(glm::distance(a.corners.back(), Vector3(-10, 0, 10)), 0.1f);
    }
    EXPECT_EQ(searches(), before + 1);
    // Another end polygon from the same start is another question, with its own answer.
    ASSERT_TRUE(mesh.CalculatePath({-10, 0, -10}, {32, 0, 0}, -1, b));
    EXPECT_EQ(b.status, NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(mesh.CalculatePath({-10, 0, -10}, {-10, 0, 10}, -1, c));
    EXPECT_EQ(c.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(searches(), before + 2);
    // The next frame asks again.
    ++engine::Time::frameCount;
    ASSERT_TRUE(mesh.CalculatePath({-10, 0, -10}, {-10, 0, 10}, -1, a));
    EXPECT_EQ(searches(), before + 3);
}

TEST_F(NavPath, AHordeTowardOnePointGetsTheSameAnswersAsSingleQueries) {
    // Zombies all over the yard (and some on the island) chase one player: after a few searches
    // the answers come from one tree grown from the player's polygon.
    const Vector3 player(12, 0, 3);
    std::vector<Vector3> starts;
    for (int i = 0; i < 40; ++i)
        starts.push_back({-18.f + static_cast<float>(i % 10) * 3.7f, 0, -17.f + static_cast<float>(i / 10) * 8.5f});
    for (int i = 0; i < 6; ++i)
        starts.push_back({30.f + static_cast<float>(i % 3), 0, -1.f + static_cast<float>(i / 3) * 2});
    std::vector<engine::NavMeshPath> single;
    for (const Vector3& s : starts) {
        ++engine::Time::frameCount;  // one at a time: searched from the start every time
        single.emplace_back();
        mesh.CalculatePath(s, player, -1, single.back());
    }
    const uint64_t trees = mesh.stats().trees;
    ++engine::Time::frameCount;
    for (size_t i = 0; i < starts.size(); ++i) {
        engine::NavMeshPath p;
        mesh.CalculatePath(starts[i], player, -1, p);
        SCOPED_TRACE(i);
        EXPECT_EQ(p.status, single[i].status);
        ASSERT_FALSE(p.corners.empty());
        EXPECT_LT(glm::distance(p.corners.back(), single[i].corners.back()), 1e-3f);
        // Another shortest corridor may be chosen, never a much longer one.
        EXPECT_NEAR(p.length(), single[i].length(), 0.05f * single[i].length() + 0.5f);
    }
    EXPECT_EQ(mesh.stats().trees, trees + 1);
    EXPECT_EQ(
        std::count_if(single.begin(), single.end(), [](auto& p) { return p.status == NavMeshPathStatus::PathPartial; }),
        6);
}

}  // namespace
