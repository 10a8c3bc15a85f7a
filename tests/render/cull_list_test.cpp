// The culling list kept between frames: each renderer's box follows every change that can move or
// hide it, renderers that do not change are not looked at again, and renderers leaving from the
// middle of the list leave the others' entries where they belong.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/cull_list.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::RenderWorld;
constexpr auto kNull = EngineOptions::Backend::Null;

// A camera at the origin looking along +z; the box starts 10 m behind it, 10 m behind its holder.
struct Scene {
    Scene() : rw(kNull, 100, 100) {
        rw.AddCamera({0, 0, 0});
        holder = CreateObject("Holder");
        box = rw.AddBox({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
        box->transform().SetParent(&holder->transform(), false);
        box->transform().SetLocalPosition({0, 0, -10});
        other = CreateObject("Other");
        other->transform().SetLocalPosition({0, 0, 20});  // ahead
        rw.world().Step(1);
    }
    RenderWorld rw;
    GameObject* holder;
    MeshRenderer* box;
    GameObject* other;
};

struct Case {
    const char* name;
    std::function<void(Scene&)> change;  // made after a frame in which the box was not seen
    bool seen;                           // in the frame after the change
};

const Case kCases[] = {
    {"nothing changes", [](Scene&) {}, false},
    {"the box moves",
     [](Scene& s) {
         s.box->transform().SetLocalPosition({0, 0, 10});
     },
     true},
    {"its parent moves",
     [](Scene& s) {
         s.holder->transform().SetLocalPosition({0, 0, 20});
     },
     true},
    {"its parent turns round",
     [](Scene& s) {
         s.holder->transform().SetLocalEulerAngles({0, 180, 0});
     },
     true},
    {"it grows past the camera",
     [](Scene& s) {
         s.box->transform().SetLocalScale({1, 1, 25});
     },
     true},
    {"it moves to a parent ahead, keeping its local place",
     [](Scene& s) { s.box->transform().SetParent(&s.other->transform(), false); }, true},
    {"it moves to a parent ahead, keeping its world place",
     [](Scene& s) { s.box->transform().SetParent(&s.other->transform(), true); }, false},
    {"its parent is switched off, moved ahead and on again",
     [](Scene& s) {
         s.holder->SetActive(false);
         s.holder->transform().SetLocalPosition({0, 0, 20});
         s.holder->SetActive(true);
     },
     true},
    {"it is switched off, moved ahead and on again",
     [](Scene& s) {
         s.box->SetEnabled(false);
         s.holder->transform().SetLocalPosition({0, 0, 20});
         s.box->SetEnabled(true);
     },
     true},
    {"its mesh grows past the camera",
     [](Scene& s) {
         MeshSpec m = s.box->mesh();
         m.size = {1, 1, 25};
         s.box->SetMesh(m);
     },
     true},
    {"it moves ahead and is destroyed in the same frame",
     [](Scene& s) {
         s.box->transform().SetLocalPosition({0, 0, 10});
         Destroy(&s.box->gameObject());
     },
     false},
};

class CullListChanges : public ::testing::TestWithParam<Case> {};

TEST_P(CullListChanges, TheBoxIsCulledWhereTheChangeLeftIt) {
    const Case& c = GetParam();
    Scene s;
    ASSERT_FALSE(s.box->isVisible());
    MeshRenderer* box = s.box;
    const bool destroyed = std::string(c.name).find("destroyed") != std::string::npos;
    c.change(s);
    if (destroyed) {
        // Seen by none in the frame it goes; its entry leaves at the end of it.
        s.rw.engine().Frame(1.0 / 60);
        EXPECT_EQ(s.rw.render().lastFrameStats().visibleRenderers, 0) << c.name;
        return;
    }
    s.rw.world().Step(1);
    EXPECT_EQ(box->isVisible(), c.seen) << c.name;
    EXPECT_EQ(s.rw.render().lastFrameStats().visibleRenderers, c.seen ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Changes, CullListChanges, ::testing::ValuesIn(kCases), [](const auto& named) {
    std::string n = named.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A still world costs no updates: only the renderers under a moved object are brought up to date,
// the level's static geometry never again.
TEST(CullList, OnlyRenderersThatChangedAreBroughtUpToDate) {
    RenderWorld rw(kNull, 100, 100);
    rw.AddCamera({0, 0, 0});
    for (int i = 0; i < 20; ++i) rw.AddBox({static_cast<float>(i) * 0.5f - 5, 0, 30}, {0.4f, 1, 1}, {1, 1, 1, 1}, true);
    GameObject* figure = CreateObject("Figure");
    figure->transform().SetLocalPosition({0, 0, 10});
    for (int i = 0; i < 3; ++i)
        rw.AddBox({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})->transform().SetParent(&figure->transform(), false);
    rw.world().Step(1);
    EXPECT_EQ(CullList::Get().lastRefreshed(), 23u) << "everything once, on arrival";
    rw.world().Step(1);
    EXPECT_EQ(CullList::Get().lastRefreshed(), 0u) << "a still world";
    figure->transform().SetLocalPosition({0, 1, 10});
    rw.world().Step(1);
    EXPECT_EQ(CullList::Get().lastRefreshed(), 3u) << "the figure's pieces alone";
    EXPECT_EQ(rw.render().lastFrameStats().visibleRenderers, 23);
}

// Renderers leave from the front, the middle and the end while others move: every one left is
// still culled at its own place (a slot mixed up in the swap would put one at another's box).
TEST(CullList, RenderersLeavingKeepTheOthersEntriesTheirOwn) {
    RenderWorld rw(kNull, 100, 100);
    rw.AddCamera({0, 0, 0});
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 8; ++i) boxes.push_back(rw.AddBox({0, 0, i % 2 ? 10.f : -10.f}, {1, 1, 1}, {1, 1, 1, 1}));
    rw.world().Step(1);
    // Odd ones ahead, even ones behind. Some leave (disabled or destroyed); the rest swap sides.
    boxes[0]->SetEnabled(false);
    Destroy(&boxes[3]->gameObject());
    boxes[7]->SetEnabled(false);
    boxes[4]->SetEnabled(false);
    for (int i : {1, 2, 5, 6})
        boxes[static_cast<size_t>(i)]->transform().SetLocalPosition({0, 0, i % 2 ? -10.f : 10.f});
    rw.world().Step(1);
    for (int i : {1, 5}) EXPECT_FALSE(boxes[static_cast<size_t>(i)]->isVisible()) << i;
    for (int i : {2, 6}) EXPECT_TRUE(boxes[static_cast<size_t>(i)]->isVisible()) << i;
    for (int i : {0, 4, 7}) EXPECT_FALSE(boxes[static_cast<size_t>(i)]->isVisible()) << i;
    // Back in, at new places.
    boxes[4]->transform().SetLocalPosition({0, 0, 12});
    boxes[4]->SetEnabled(true);
    boxes[0]->SetEnabled(true);
    rw.world().Step(1);
    EXPECT_TRUE(boxes[4]->isVisible());
    EXPECT_FALSE(boxes[0]->isVisible());
    EXPECT_EQ(rw.render().lastFrameStats().visibleRenderers, 3);
    for (const CullList::Entry& e : CullList::Get().entries())
        EXPECT_EQ(&CullList::Get().entries()[static_cast<size_t>(e.renderer->listSlot_)], &e)
            << e.renderer->gameObject().name;
}

}  // namespace
