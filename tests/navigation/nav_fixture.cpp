/*
 * Turns lists of axis-aligned boxes into navigation test worlds by two routes. One merges the
 * boxes into a single mesh and bakes it directly; the other writes the yard's boxes as scene JSON
 * with box colliders. Both routes read the same yard list, so path tests and scene tests share one
 * layout. The world fixture registers the collider types such scenes name, then installs the
 * navigation system.
 */
#include "nav_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/data/component_registry.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace navtest {
using engine::Vector3;

engine::MeshData Boxes(const std::vector<Box>& boxes) {
    engine::MeshData m;
    for (const Box& b : boxes) {
        engine::MeshSpec desc;
        desc.size = b.size;
        // The size is already in the built mesh, so the matrix only moves it into place.
        m.Append(engine::BuildMesh(desc), glm::translate(engine::Matrix4(1), b.center));
    }
    return m;
}

std::shared_ptr<const engine::NavMeshData> BakeBoxes(const std::vector<Box>& boxes, engine::NavMeshSettings s) {
    std::string error;
    auto data = engine::NavMeshBuilder::Bake(Boxes(boxes), s, error);
    // This check does not stop the test: after a failed bake the caller still gets the null
    // pointer.
    EXPECT_TRUE(data) << error;
    return data;
}

std::vector<Box> YardBoxes() {
    // The ground ends at x 20 and the island starts at 32 - 3 = 29, leaving a 9 m gap.
    return {{{0, -0.5f, 0}, {40, 1, 40}}, {{5, 1.5f, 0}, {1, 3, 16}}, {{32, -0.5f, 0}, {6, 1, 6}}};
}

std::string YardScene(const std::string& extra) {
    std::ostringstream s;
    s << R"({"settings": {"navigation": {"agentRadius": 0.4}}, "objects": [)";
    // Paired by index with YardBoxes(), so a box added there needs a name here.
    const char* names[] = {"Ground", "Wall", "Island"};
    int i = 0;
    for (const Box& b : YardBoxes()) {
        s << (i ? "," : "") << R"({"name": ")" << names[i] << R"(", "position": [)" << b.center.x << "," << b.center.y
          << "," << b.center.z << R"(], "components": [{"type": "BoxCollider", "size": [)" << b.size.x << ","
          << b.size.y << "," << b.size.z << "]}]}";
        ++i;
    }
    // The comma is added here, so extra must hold complete JSON objects without a leading one.
    if (!extra.empty()) s << "," << extra;
    s << "]}";
    return s.str();
}

namespace {
// Holds the fields of all three collider kinds, since one type is registered under each name.
struct ColliderStandIn : engine::Component {
    Vector3 center{0}, size{1};
    float radius = 0.5f, height = 2;
    int direction = 1;
    bool isTrigger = false;
    static void Describe(engine::Schema<ColliderStandIn>& s) {
        s.Field("center", &ColliderStandIn::center)
            .Field("size", &ColliderStandIn::size)
            .Field("radius", &ColliderStandIn::radius)
            .Field("height", &ColliderStandIn::height)
            .Field("direction", &ColliderStandIn::direction)
            .Field("isTrigger", &ColliderStandIn::isTrigger);
    }
};
struct BodyStandIn : engine::Component {};
}  // namespace

void RegisterColliderStandIns() {
    auto& r = engine::ComponentRegistry::Global();
    // Each name is checked separately, so existing registrations stay and repeated calls add
    // nothing.
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
        if (!r.Find(name)) r.Register<ColliderStandIn>(name);
    if (!r.Find("Rigidbody")) r.Register<BodyStandIn>("Rigidbody");
}

NavWorld::NavWorld() {
    RegisterColliderStandIns();
    nav_ = engine().AddSystem(std::make_unique<engine::NavigationSystem>());
}

engine::NavMeshAgent* NavWorld::SpawnAgent(const Vector3& position, float radius, float speed) {
    engine::GameObject* o = engine().CreateObject("Agent");
    o->transform().SetPosition(position);
    auto* a = o->AddComponent<engine::NavMeshAgent>();
    a->radius = radius;
    a->speed = speed;
    return a;
}

}  // namespace navtest
