// Ray casts and sphere overlaps: nearest hit, layer masks, maximum distance, triggers, shapes.
#include <cmath>

#include "physics_fixture.h"

using namespace engine;
using test::PhysicsTest;

namespace {

// A row of targets along +z: a box, a sphere, a trigger and a mesh, each on its own layer.
class RayTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("Box", {0, 0, 5}, {1, 1, 1}, false, 1);                              // front face at z = 4.5
        Ball("Ball", {0, 0, 10}, 0.5f, false, 2);                                // front at 9.5
        Box("Sense", {0, 0, 15}, {1, 1, 1}, true, 3);                            // a trigger, front at 14.5
        auto* mesh = Make("Rock", {0, 0, 20}, 4)->AddComponent<MeshCollider>();  // front at 19.5
        mesh->mesh.shape = MeshShape::Box;
        mesh->mesh.size = {1, 1, 1};
    }
};

constexpr int Layers(std::initializer_list<int> ls) {
    int m = 0;
    for (int l : ls) m |= 1 << l;
    return m;
}

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    const char* expect;  // nullptr: no hit
    float distance;
};

const RayCase kRays[] = {
    {"NearestOfSeveral", {0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, "Box", 4.5f},
    {"MaskSkipsTheNearest", {0, 0, 0}, {0, 0, 1}, 100, Layers({2, 3, 4}), "Ball", 9.5f},
    {"TriggersAreHit", {0, 0, 0}, {0, 0, 1}, 100, Layers({3, 4}), "Sense", 14.5f},
    {"MeshFromOutside", {0, 0, 0}, {0, 0, 1}, 100, Layers({4}), "Rock", 19.5f},
    {"MaskWithNothingOnIt", {0, 0, 0}, {0, 0, 1}, 100, Layers({7}), nullptr, 0},
    {"ExactlyAtTheBox", {0, 0, 0}, {0, 0, 1}, 4.5f, Physics::kAllLayers, "Box", 4.5f},
    {"JustShortOfTheBox", {0, 0, 0}, {0, 0, 1}, 4.49f, Physics::kAllLayers, nullptr, 0},
    {"ExactlyAtTheBall", {0, 0, 0}, {0, 0, 1}, 9.5f, Layers({2}), "Ball", 9.5f},
    {"JustShortOfTheBall", {0, 0, 0}, {0, 0, 1}, 9.49f, Layers({2}), nullptr, 0},
    {"ExactlyAtTheMesh", {0, 0, 0}, {0, 0, 1}, 19.5f, Layers({4}), "Rock", 19.5f},
    {"JustShortOfTheMesh", {0, 0, 0}, {0, 0, 1}, 19.49f, Layers({4}), nullptr, 0},
    {"UnnormalisedDirection", {0, 0, 0}, {0, 0, 7}, 100, Physics::kAllLayers, "Box", 4.5f},
    {"StartingInsideABoxPassesIt", {0, 0, 5}, {0, 0, 1}, 100, Physics::kAllLayers, "Ball", 4.5f},
    {"StartingInsideAMeshPassesItsBackFaces", {0, 0, 20}, {0, 0, 1}, 100, Layers({4}), nullptr, 0},
    {"FromBehind", {0, 0, 30}, {0, 0, -1}, 100, Physics::kAllLayers, "Rock", 9.5f},
    {"Sideways", {-5, 0, 10}, {1, 0, 0}, 100, Physics::kAllLayers, "Ball", 4.5f},
    {"Missing", {0, 2, 0}, {0, 0, 1}, 100, Physics::kAllLayers, nullptr, 0},
    {"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers, nullptr, 0},
    {"NegativeDistance", {0, 0, 0}, {0, 0, 1}, -1, Physics::kAllLayers, nullptr, 0},
    {"InfiniteDistance", {0, 0, -1000}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, "Box", 1004.5f},
};

class RayTable : public RayTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, FindsTheNearestHitItShould) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
    if (!c.expect) {
        EXPECT_FALSE(found) << "hit " << hit.collider->gameObject().name << " at " << hit.distance;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name, c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    const Vector3 dir = glm::normalize(c.direction);
    EXPECT_NEAR(glm::distance(hit.point, c.origin + dir * hit.distance), 0, 1e-4f);
    // The normal faces back along the ray for these head-on hits.
    EXPECT_NEAR(glm::dot(hit.normal, dir), -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rays, RayTable, ::testing::ValuesIn(kRays),
                         [](const ::testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

TEST_F(RayTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Box", "Ball", "Sense", "Rock"}));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12, Layers({1, 2})).size() == 2);
}

TEST_F(RayTest, ADisabledColliderOrInactiveObjectIsNotHitAndABodysPartsAre) {
    Collider* box = world.engine().Find("Box")->GetComponent<Collider>();
    box->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ball");
    world.engine().Find("Ball")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Sense");
    box->SetEnabled(true);
    Body(box, 1, true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody(), box->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TurnedAndScaledShapesAreHitAtTheirSurface) {
    // A box turned 45 degrees about z: its top edge points up, 0.5 * sqrt(2) above the centre.
    auto* diamond = Box("Diamond", {0, 0, 0}, {1, 1, 1});
    diamond->transform().SetLocalRotation(math::Euler(0, 0, 45));
    // A capsule lying along x, scaled twice in y and z: radius 0.5 * 2 = 1 (x is the length axis).
    auto* log = Make("Log", {10, 0, 0})->AddComponent<CapsuleCollider>();
    log->direction = 0;
    log->radius = 0.5f;
    log->height = 4;
    log->transform().SetLocalScale({1, 2, 2});
    // A sphere on a child offset by the parent's rotation and scale.
    GameObject* arm = Make("Arm", {20, 0, 0});
    arm->transform().SetLocalScale({3, 3, 3});
    GameObject* hand = world.engine().CreateObject("Hand", &arm->transform());
    hand->transform().SetLocalPosition({0, 1, 0});
    auto* ball = hand->AddComponent<SphereCollider>();
    ball->radius = 0.25f;
    ball->center = {0, 0.5f, 0};

    const float s2 = std::sqrt(0.5f);
    const struct {
        Vector3 from, dir;
        const char* name;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{0.1f, 10, 0}, {0, -1, 0}, "Diamond", 10 - (s2 - 0.1f), {s2, s2, 0}},  // just right of the top edge
        {{10.5f, 10, 0}, {0, -1, 0}, "Log", 9, {0, 1, 0}},                      // the side: radius 0.5 x 2
        {{11.6f, 10, 0}, {0, -1, 0}, "Log", 9.2f, {0.6f, 0.8f, 0}},             // the round end, centre x = 11
        {{20, 0, 0}, {-1, 0, 0}, "Log", 20 - 12, {1, 0, 0}},                    // the tip: 4 long along x
        {{20, 10, 0}, {0, -1, 0}, "Hand", 10 - (3 * 1.5f + 0.75f), {0, 1, 0}},  // scaled by the parent
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.from, c.dir, 100, Physics::kAllLayers, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, QueriesSeeCollidersMadeThisFrameAndPosesOfTheLastStep) {
    auto* box = Box("Crate", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));  // no step needed
    box->transform().SetLocalPosition({0, 0, 50});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));  // not yet moved in the world
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box->transform().SetLocalPosition({0, 0, 5});
    FixedStep();  // a static collider follows its object at the step
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(PhysicsTest, QueriesFindAFastBodyWhereTheLastStepLeftIt) {
    Rigidbody* rb = Body(Ball("Shrapnel", {0, 0, 0}, 0.05f), 0.1f, false, false);
    rb->SetVelocity({40, 0, 0});  // 0.8 m per step, sixteen times its size
    for (int i = 0; i < 3; ++i) {
        FixedStep();
        const Vector3 at = rb->transform().position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, 10, Physics::kAllLayers, hit)) << "step " << i;
        EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
        EXPECT_EQ(Physics::OverlapSphere(at, 0.01f).size(), 1u);
    }
}

// ---- sphere overlaps ---------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesOrContainsIt) {
    Box("Wall", {3, 0, 0}, {1, 4, 4}, false, 1);                               // near face at x = 2.5
    Ball("Sense", {0, 0, -3}, 1, true, 2);                                     // reaches z = -2
    Box("Room", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, 3);                      // the centre is inside it
    auto* cap = Make("Pole", {-3, 0, 0}, 4)->AddComponent<CapsuleCollider>();  // side at x = -2.5
    cap->radius = 0.5f;
    cap->height = 6;
    auto* ground = Make("Ground", {0, -2, 0}, 5)->AddComponent<MeshCollider>();  // a plane at y = -2
    ground->mesh.shape = MeshShape::Plane;
    ground->mesh.size = {20, 0, 20};
    auto* hull = Make("Hull", {0, 0, 40}, 6)->AddComponent<MeshCollider>();  // a trigger hull: a volume
    hull->mesh.shape = MeshShape::Box;
    hull->mesh.size = {4, 4, 4};
    hull->isTrigger = true;

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject().name);
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.9f)), (V{"Room"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), (V{"Ground", "Room", "Sense"}));  // touching counts
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (V{"Ground", "Pole", "Room", "Sense", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f, Layers({1, 4}))), (V{"Pole", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 40}, 0.5f)), (V{"Hull"}));  // wholly inside the hull
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1).empty());
}

}  // namespace
