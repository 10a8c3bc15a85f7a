// The levels' navigation meshes as baked while the scene loads in the background: the player start
// and every spawn point stand on the mesh, the player stands there on the ground, the start reaches
// every spawn point and the places behind doorways, bridges and piers, and nothing walkable lies on
// roofs or inside closed blocks, and every mission's zombies and triggers stand where the player
// can reach them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy_layers.h"
#include "game/enemies/item.h"
#include "game/modes/enemy_spawner.h"
#include "support/shipped_assets.h"
#include "support/world.h"

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

namespace {

struct LevelCase {
    const char* scene;
    float lowest, highest;        // heights where walkable ground lies (ground, kerbs, bridge decks)
    std::vector<Vector3> behind;  // places behind doorways, bridges and along piers
};

const LevelCase kCases[] = {
    {"Level1", -0.1f, 0.75f, {{-12, 0, 24.5f}, {2, 0, 40}, {40, 0, 30}, {40, 0, -30}, {15, 0.5f, 6}, {15, 0.2f, -40}}},
    {"Level2", -0.1f, 0.4f, {{-30, 0, -38}, {-40, 0, 45}, {50, 0, -30}, {22, 0, -36}, {40, 0, 50}}},
    {"Level3", 17.3f, 17.9f, {{-20, 17.5f, -46}, {-40, 17.5f, 48}, {7, 17.5f, 36}, {40, 17.5f, 44}, {40, 17.5f, -56}}},
};

// The arena spawner's object, also when switched off (a level started with no arena chosen).
GameObject* SpawnerRoot() {
    for (GameObject* r : engine::Engine::current().RootsInSearchOrder())
        if (r->tag == "ArenaSpawner") return r;
    return nullptr;
}

class NavLevel : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        engine::EngineOptions o;
        o.backend = engine::EngineOptions::Backend::Null;
        engine::InstallSystems(world.engine(), o);
        const auto start = std::chrono::steady_clock::now();
        auto op = engine::SceneManager::LoadSceneAsync(GetParam().scene);
        for (int i = 0; i < 5000 && !op->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        ASSERT_TRUE(op->isDone());
        loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        world.Step();
        ASSERT_NE(NavMesh::active(), nullptr) << GetParam().scene << " has no navigation mesh";
    }
    void TearDown() override { engine::Assets::ClearCache(); }

    Vector3 Start() { return world.engine().Find("PlayerStart")->transform().position(); }
    std::vector<Vector3> Spawns() const {
        std::vector<Vector3> out;
        for (engine::Transform* t : SpawnerRoot()->transform().children()) out.push_back(t->position());
        return out;
    }

    test::World world;
    double loadMs = 0;
};

TEST_P(NavLevel, StartAndSpawnPointsStandOnTheMesh) {
    std::printf("[ info ] %s: background load with the bake %.0f ms\n", GetParam().scene, loadMs);
    std::vector<Vector3> points = Spawns();
    points.insert(points.begin(), Start());
    for (const Vector3& p : points) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.6f, NavMesh::AllAreas))
            << GetParam().scene << " at " << p.x << "," << p.z;
        EXPECT_LT(std::abs(hit.position.y - p.y), 0.25f) << GetParam().scene << " at " << p.x << "," << p.z;
        EXPECT_LT(glm::length(Vector3(hit.position.x - p.x, 0, hit.position.z - p.z)), 0.05f)
            << GetParam().scene << ": " << p.x << "," << p.z << " is off the mesh's edge";
    }
}

TEST_P(NavLevel, TheStartReachesEverySpawnPointAndThePlacesBeyondDoorsAndBridges) {
    std::vector<Vector3> targets = Spawns();
    ASSERT_FALSE(targets.empty()) << GetParam().scene << " has no spawn points";
    targets.insert(targets.end(), GetParam().behind.begin(), GetParam().behind.end());
    for (const Vector3& t : targets) {
        NavMeshPath path;
        NavMesh::CalculatePath(Start(), t, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << GetParam().scene << " to " << t.x << "," << t.z;
        if (!path.corners.empty()) {
            EXPECT_LT(glm::length(Vector3(path.corners.back().x - t.x, 0, path.corners.back().z - t.z)), 0.6f)
                << GetParam().scene << " to " << t.x << "," << t.z;
        }
    }
}

TEST_P(NavLevel, NothingWalkableOnRoofsOrPropsOrInsideClosedBlocks) {
    const engine::MeshData mesh = NavMesh::DebugMesh();
    ASSERT_FALSE(mesh.indices.empty());
    int high = 0;
    for (const Vector3& v : mesh.positions)
        if (v.y < GetParam().lowest || v.y > GetParam().highest) {
            if (high++ < 5)
                ADD_FAILURE() << GetParam().scene << ": walkable point at height " << v.y << " (" << v.x << "," << v.z
                              << ")";
        }
    EXPECT_EQ(high, 0);

    // Closed buildings (a block with a roof on it): no mesh inside their walls at ground level.
    int buildings = 0;
    std::vector<GameObject*> stack;
    for (GameObject* r : world.engine().RootsInSearchOrder()) stack.push_back(r);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (engine::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
        auto* block = o->GetComponent<engine::MeshRenderer>();
        bool roofed = false;
        for (engine::Transform* c : o->transform().children()) roofed |= c->gameObject().name == "Roof";
        if (!block || !roofed) continue;
        ++buildings;
        const engine::Bounds b = block->worldBounds();
        NavMeshHit hit;
        const Vector3 floor(b.center().x, b.min.y, b.center().z);
        if (NavMesh::SamplePosition(floor, hit, 1.0f, NavMesh::AllAreas)) {
            EXPECT_FALSE(hit.position.x > b.min.x + 0.5f && hit.position.x < b.max.x - 0.5f &&
                         hit.position.z > b.min.z + 0.5f && hit.position.z < b.max.z - 0.5f)
                << GetParam().scene << ": walkable floor inside " << o->name;
        }
    }
    EXPECT_GT(buildings, 1);
}

// Shots at the feet of the player or a zombie find a surface to mark, and the level is closed: from
// the start every direction ends at a collider (a wall, a prop or the invisible bounds). The rays
// leave out what shots leave out: the player's body and aim volume, the volumes that look for the
// player alone (zombie senses, pickups) and living zombies (layers 8 to 11).
TEST_P(NavLevel, GroundUnderfootIsTaggedAndTheLevelIsClosed) {
    using game::LayerBit;
    const int notPlayer = engine::Physics::kAllLayers &
                          ~(LayerBit(game::kLayerPlayer) | LayerBit(game::kLayerAim) |
                            LayerBit(game::kLayerEnemySenses) | LayerBit(game::kLayerEnemyBody));
    std::vector<Vector3> points = Spawns();
    points.insert(points.begin(), Start());
    for (const Vector3& p : points) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(p + Vector3(0, 1, 0), {0, -1, 0}, 2, notPlayer, hit))
            << GetParam().scene << ": nothing underfoot at " << p.x << "," << p.z;
        const std::string& tag = hit.collider->gameObject().tag;
        EXPECT_TRUE(tag == "Ground" || tag == "Wood")
            << GetParam().scene << ": underfoot at " << p.x << "," << p.z << " is " << tag;
    }
    for (int i = 0; i < 24; ++i) {
        const float a = glm::radians(15.f * static_cast<float>(i));
        const Vector3 dir(std::sin(a), 0, std::cos(a));
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(Start() + Vector3(0, 1, 0), dir, 200, notPlayer, hit))
            << GetParam().scene << ": open towards " << 15 * i << " degrees";
        EXPECT_LT(hit.distance, 90.f) << GetParam().scene;
        const std::string& tag = hit.collider->gameObject().tag;
        EXPECT_TRUE(tag == "Wall" || tag == "Wood")
            << GetParam().scene << ": " << hit.collider->gameObject().name << " is " << tag;
    }
}

// The player template stands at the start: one body tagged "Player" and one camera tagged
// "MainCamera" (its own), its feet on the mesh; a second of physics leaves it standing there rather
// than falling through the floor or being thrown out of the ground.
TEST_P(NavLevel, OnePlayerStandsOnTheGroundAtTheStart) {
    ASSERT_EQ(engine::FindObjectsWithTag("Player").size(), 1u) << GetParam().scene;
    ASSERT_EQ(engine::FindObjectsWithTag("MainCamera").size(), 1u) << GetParam().scene;
    GameObject* player = engine::FindWithTag("Player");
    GameObject* camera = engine::FindWithTag("MainCamera");
    EXPECT_EQ(&camera->transform().parent()->gameObject(), player)
        << GetParam().scene << ": the main camera is not the player's";
    ASSERT_NE(player->GetComponent<engine::CapsuleCollider>(), nullptr);

    const Vector3 start = Start();
    const Vector3 at = player->transform().position();
    EXPECT_LT(glm::length(Vector3(at.x - start.x, 0, at.z - start.z)), 0.01f) << GetParam().scene;
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(start, hit, 0.6f, NavMesh::AllAreas)) << GetParam().scene;
    const float height = at.y - hit.position.y;
    EXPECT_GT(height, 0.8f) << GetParam().scene << ": the player starts sunk in the ground";
    EXPECT_LT(height, 1.3f) << GetParam().scene << ": the player starts in the air";

    world.Step(60);
    const Vector3 after = player->transform().position();
    EXPECT_LT(std::abs(after.y - at.y), 0.5f)
        << GetParam().scene << ": the player moved from " << at.y << " to " << after.y;
    EXPECT_LT(glm::length(Vector3(after.x - at.x, 0, after.z - at.z)), 0.5f)
        << GetParam().scene << ": the player slid away";
}

// Every mission's placed zombies, trigger spawners, spawn points and pickups stand on the walkable
// ground the player can reach from the start, so the quota can be met, every trigger walked into
// and every pickup picked up.
TEST_P(NavLevel, EveryMissionsZombiesAndTriggersStandOnGroundThePlayerReaches) {
    GameObject* missions = world.engine().Find("Missions");
    ASSERT_NE(missions, nullptr);
    ASSERT_EQ(missions->transform().childCount(), 20u);
    int checked = 0, bad = 0;
    auto check = [&](const std::string& what, const Vector3& p) {
        ++checked;
        NavMeshHit hit;
        std::string why;
        if (!NavMesh::SamplePosition(p + Vector3(0, 0.3f, 0), hit, 1.0f, NavMesh::AllAreas) ||
            glm::length(Vector3(hit.position.x - p.x, 0, hit.position.z - p.z)) > 0.6f) {
            why = "off the mesh";
        } else {
            NavMeshPath path;
            NavMesh::CalculatePath(Start(), hit.position, NavMesh::AllAreas, path);
            if (path.status != NavMeshPathStatus::PathComplete) why = "out of the player's reach";
        }
        if (!why.empty() && bad++ < 40)
            ADD_FAILURE() << GetParam().scene << ": " << what << " at " << p.x << "," << p.z << " is " << why;
    };
    for (engine::Transform* m : missions->transform().children())
        for (engine::Transform* c : m->children()) {
            GameObject& o = c->gameObject();
            const std::string name = m->gameObject().name + "/" + o.name;
            if (o.CompareTag("Enemy")) check(name, c->position());
            if (o.GetComponent<game::Item>()) check(name, c->position() - Vector3(0, 0.45f, 0));
            if (o.GetComponent<game::EnemySpawner>()) {
                check(name, c->position());
                for (engine::Transform* p : c->children()) check(name + "/" + p->gameObject().name, p->position());
            }
        }
    EXPECT_EQ(bad, 0) << checked << " places checked";
}

INSTANTIATE_TEST_SUITE_P(Scenes, NavLevel, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.scene); });

}  // namespace
