#pragma once
// Small worlds for the navigation tests: boxes as level geometry, a yard scene, an engine with the
// navigation system.
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/navigation_system.h"
#include "support/world.h"

namespace navtest {

struct Box {
    engine::Vector3 center;
    engine::Vector3 size;
};
engine::MeshData Boxes(const std::vector<Box>& boxes);

// Bakes boxes with default settings; fails the test if the bake fails.
std::shared_ptr<const engine::NavMeshData> BakeBoxes(const std::vector<Box>& boxes, engine::NavMeshSettings s = {});

// The yard: 40 x 40 m of ground (top at y 0, x and z in -20..20), a wall 1 m thick and 16 m long
// at x 5 (z -8..8), and an island 6 x 6 m at x 29..35 that no path reaches.
std::vector<Box> YardBoxes();
std::string YardScene(const std::string& extraObjects = "");

// Until the physics module lands, scenes name colliders nobody registers: a stand-in keeps the
// scene loader quiet. Registered only when no real "BoxCollider" exists.
void RegisterColliderStandIns();

// A world with the navigation system installed.
class NavWorld : public test::World {
public:
    NavWorld();
    engine::NavigationSystem& nav() { return *nav_; }
    // An object with an agent at `position`.
    engine::NavMeshAgent* SpawnAgent(const engine::Vector3& position, float radius = 0.4f, float speed = 3.5f);
    // Steps until `done` or `maxFrames`; returns the frames stepped.
    template <class F>
    int StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            Step();
        }
        return maxFrames;
    }

private:
    engine::NavigationSystem* nav_;
};

}  // namespace navtest
