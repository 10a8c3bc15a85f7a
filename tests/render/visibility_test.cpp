// isVisible without graphics: the render system culls on every back end.
#include <gtest/gtest.h>

#include "render/render_world.h"

namespace {
using namespace engine;
using test::RenderWorld;
constexpr auto kNull = EngineOptions::Backend::Null;

TEST(Visibility, NullBackEndCullsAgainstTheActiveCameras) {
    RenderWorld rw(kNull, 160, 90);
    ASSERT_FALSE(rw.drawing());
    GameObject* cam = rw.AddCamera({0, 0, 0});
    MeshRenderer* ahead = rw.AddBox({0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});
    MeshRenderer* behind = rw.AddBox({0, 0, -10}, {1, 1, 1}, {1, 1, 1, 1});
    MeshRenderer* aside = rw.AddBox({40, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});
    MeshRenderer* edge = rw.AddBox({8.5f, 0, 10}, {2, 1, 1}, {1, 1, 1, 1});  // half in view at 16:9
    MeshRenderer* off = rw.AddBox({0, 0, 12}, {1, 1, 1}, {1, 1, 1, 1});
    off->SetEnabled(false);
    EXPECT_FALSE(ahead->isVisible()) << "nothing is seen before a frame";
    rw.world().Step(1);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(aside->isVisible());
    EXPECT_TRUE(edge->isVisible());
    EXPECT_FALSE(off->isVisible());

    // Turning round swaps what is seen, from the next frame on.
    cam->transform().SetLocalEulerAngles({0, 180, 0});
    rw.world().Step(1);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_TRUE(behind->isVisible());

    // No active camera: seen by none.
    cam->SetActive(false);
    rw.world().Step(1);
    EXPECT_FALSE(behind->isVisible());
}

TEST(Visibility, FollowsRenderersThatMoveAndCamerasThatCannotSeeTheirLayer) {
    RenderWorld rw(kNull, 100, 100);
    GameObject* cam = rw.AddCamera({0, 0, 0});
    MeshRenderer* box = rw.AddBox({0, 0, -5}, {1, 1, 1}, {1, 1, 1, 1});
    rw.world().Step(1);
    EXPECT_FALSE(box->isVisible());
    box->transform().SetLocalPosition({0, 0, 5});
    rw.world().Step(1);
    EXPECT_TRUE(box->isVisible());
    box->gameObject().layer = 8;
    cam->GetComponent<Camera>()->cullingMask = ~(1 << 8);
    rw.world().Step(1);
    EXPECT_FALSE(box->isVisible());
    // A second camera that does see layer 8.
    GameObject* other = CreateObject("Other camera");
    other->AddComponent<Camera>();
    rw.world().Step(1);
    EXPECT_TRUE(box->isVisible());
}

TEST(Visibility, NothingBeyondTheQualityDrawDistance) {
    for (int quality : {0, 2}) {
        RenderWorld rw(kNull, 100, 100, quality);
        rw.AddCamera({0, 0, 0});
        const float limit = QualityProfileFor(quality).drawDistance;
        MeshRenderer* near = rw.AddBox({0, 0, limit - 5}, {1, 1, 1}, {1, 1, 1, 1});
        MeshRenderer* far = rw.AddBox({0, 0, limit + 5}, {1, 1, 1}, {1, 1, 1, 1});
        rw.world().Step(1);
        EXPECT_TRUE(near->isVisible()) << quality;
        EXPECT_FALSE(far->isVisible()) << quality;
    }
}

TEST(Visibility, ChildPartsAreCulledWhereTheirParentsPutThem) {
    RenderWorld rw(kNull, 100, 100);
    rw.AddCamera({0, 0, 0});
    GameObject* figure = CreateObject("Figure");
    figure->transform().SetLocalPosition({0, 0, -20});  // behind the camera...
    MeshRenderer* head = rw.AddBox({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    head->transform().SetParent(&figure->transform(), false);
    head->transform().SetLocalPosition({0, 0, 40});  // ...but the head is 20 m in front
    rw.world().Step(1);
    EXPECT_TRUE(head->isVisible());
    const Bounds b = head->worldBounds();
    EXPECT_NEAR(b.center().z, 20, 1e-4);
}

// Renderers met one after another under shared, partly shared and unrelated parents, so that
// each is placed by its own chain and not by the one before it; moving a parent moves them all.
TEST(Visibility, RenderersUnderSharedParentsArePlacedByTheirOwnChains) {
    RenderWorld rw(kNull, 100, 100);
    rw.AddCamera({0, 0, 0});
    GameObject* a = CreateObject("A");
    a->transform().SetLocalPosition({0, 0, -20});
    GameObject* b = CreateObject("B", &a->transform());
    b->transform().SetLocalPosition({0, 0, 40});  // 20 m in front
    GameObject* c = CreateObject("C", &a->transform());
    c->transform().SetLocalPosition({0, 0, 10});  // 10 m behind
    GameObject* d = CreateObject("D", &b->transform());
    d->transform().SetLocalPosition({0, 0, -35});  // 15 m behind
    GameObject* e = CreateObject("E");
    e->transform().SetLocalPosition({0, 0, 10});
    struct Case {
        GameObject* parent;
        float z;  // along the parent's forward
        bool seenFirst, seenAfterMove;
    };
    // A moves 30 m forward between the two frames.
    const Case cases[] = {
        {b, 0, true, true},  {c, 0, false, true},  {b, 1, true, true},     {a, 0, false, true},
        {d, 0, false, true}, {b, -2, true, true},  {e, 0, true, true},     {c, -45, false, false},
        {d, 40, true, true}, {a, 15, false, true}, {e, -20, false, false},
    };
    std::vector<MeshRenderer*> boxes;
    for (const Case& k : cases) {
        MeshRenderer* r = rw.AddBox({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
        r->transform().SetParent(&k.parent->transform(), false);
        r->transform().SetLocalPosition({0, 0, k.z});
        boxes.push_back(r);
    }
    rw.world().Step(1);
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->isVisible(), cases[i].seenFirst) << i;
    a->transform().SetLocalPosition({0, 0, 10});
    rw.world().Step(1);
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->isVisible(), cases[i].seenAfterMove) << i;
}

TEST(Camera, ScreenPointsAndRaysAgree) {
    RenderWorld rw(kNull, 200, 100);
    GameObject* o = rw.AddCamera({1, 2, 3}, {10, 30, 0});
    Camera* cam = o->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    const Vector3 world(4, 1, 12);
    const Vector3 s = cam->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0);
    const Ray ray = cam->ScreenPointToRay({s.x, s.y});
    const Vector3 toPoint = glm::normalize(world - o->transform().position());
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1, 1e-4);
    // The centre of the screen is straight ahead.
    const Ray mid = cam->ScreenPointToRay({100, 50});
    EXPECT_NEAR(glm::dot(mid.direction, o->transform().forward()), 1, 1e-5);
    // Screen origin bottom-left: a point above and right of the view axis lands up and right.
    const Vector3 upRight = cam->WorldToScreenPoint(o->transform().position() + o->transform().forward() * 10.f +
                                                    o->transform().up() + o->transform().right());
    EXPECT_GT(upRight.x, 100);
    EXPECT_GT(upRight.y, 50);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    RenderWorld rw(kNull, 100, 100);
    GameObject* plain = CreateObject("Plain");
    plain->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* tagged = rw.AddCamera({0, 0, 0});
    EXPECT_EQ(Camera::main(), tagged->GetComponent<Camera>());
    tagged->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
