// The world pose a transform keeps between reads: after every kind of change, read in any order and
// at any point of a chain, it is the pose its local values give now. The reference is worked out
// here from the local values alone, level by level, so a stale pose cannot hide behind itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/world.h"

namespace {
using engine::GameObject;
using engine::Matrix4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace math = engine::math;

struct Reference {
    Matrix4 matrix{1.f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

Reference ReferenceOf(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
    Reference r;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        r.matrix = r.matrix * (*it)->localMatrix();
        r.rotation = r.rotation * (*it)->localRotation();
        r.scale = r.scale * (*it)->localScale();
    }
    return r;
}

void ExpectCurrent(const Transform& t, const std::string& when) {
    const Reference want = ReferenceOf(t);
    const Matrix4& got = t.localToWorldMatrix();
    float worst = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) worst = std::max(worst, std::abs(got[c][r] - want.matrix[c][r]));
    EXPECT_LT(worst, 1e-4f) << t.gameObject().name << " " << when << ": world matrix";
    EXPECT_NEAR(glm::distance(t.position(), Vector3(want.matrix[3])), 0, 1e-4) << t.gameObject().name << " " << when;
    EXPECT_NEAR(math::Angle(t.rotation(), want.rotation), 0, 0.01)
        << t.gameObject().name << " " << when << ": rotation";
    EXPECT_NEAR(glm::distance(t.lossyScale(), want.scale), 0, 1e-4) << t.gameObject().name << " " << when << ": scale";
    Vector3 p;
    Quaternion q;
    t.GetPositionAndRotation(p, q);
    EXPECT_NEAR(glm::distance(p, Vector3(want.matrix[3])), 0, 1e-4) << t.gameObject().name << " " << when;
    EXPECT_NEAR(math::Angle(q, want.rotation), 0, 0.01) << t.gameObject().name << " " << when;
    const Vector3 point(0.5f, -1, 2);
    EXPECT_NEAR(glm::distance(t.TransformPoint(point), Vector3(want.matrix * engine::Vector4(point, 1))), 0, 1e-4)
        << t.gameObject().name << " " << when;
}

// root -> a -> b -> c, with d a second child of a, and q a root of its own; every level moved,
// turned and scaled unevenly.
struct Tree {
    explicit Tree(engine::Engine& e) {
        root = e.CreateObject("root");
        a = e.CreateObject("a", &root->transform());
        b = e.CreateObject("b", &a->transform());
        c = e.CreateObject("c", &b->transform());
        d = e.CreateObject("d", &a->transform());
        q = e.CreateObject("q");
        Place(root, {3, -1, 2}, {10, 40, -20}, {2, 1, 0.5f});
        Place(a, {0.5f, 2, -1}, {-30, 15, 70}, {1, 3, 1.5f});
        Place(b, {1, 1, 1}, {5, -60, 25}, {1, 1, 1});
        Place(c, {0, 0.4f, 0.2f}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        Place(d, {-2, 0, 0}, {0, 90, 0}, {1, 2, 1});
        Place(q, {-5, 0, 8}, {0, -45, 0}, {1, 1, 1});
    }
    static void Place(GameObject* o, Vector3 p, Vector3 euler, Vector3 s) {
        o->transform().SetLocalPosition(p);
        o->transform().SetLocalRotation(math::Euler(euler));
        o->transform().SetLocalScale(s);
    }
    std::vector<GameObject*> all() const { return {root, a, b, c, d, q}; }
    GameObject *root, *a, *b, *c, *d, *q;
};

enum class Order { RootFirst, LeafFirst, LeafOnly };

void ExpectAllCurrent(const Tree& t, Order order, const std::string& when) {
    std::vector<GameObject*> all = t.all();
    if (order == Order::LeafFirst) std::reverse(all.begin(), all.end());
    if (order == Order::LeafOnly) all = {t.c};
    for (GameObject* o : all) ExpectCurrent(o->transform(), when);
}

struct Case {
    const char* name;
    std::function<void(Tree&)> change;
};

const Case kCases[] = {
    {"the root moves",
     [](Tree& t) {
         t.root->transform().SetLocalPosition({-4, 2, 9});
     }},
    {"the root turns", [](Tree& t) { t.root->transform().SetLocalRotation(math::Euler(0, 120, 30)); }},
    {"the root scales",
     [](Tree& t) {
         t.root->transform().SetLocalScale({1, 4, 2});
     }},
    {"a middle level turns",
     [](Tree& t) {
         t.a->transform().SetLocalEulerAngles({45, 0, 10});
     }},
    {"a middle level scales",
     [](Tree& t) {
         t.b->transform().SetLocalScale({3, 0.5f, 1});
     }},
    {"a middle level takes a world pose",
     [](Tree& t) {
         t.b->transform().SetPositionAndRotation({1, 2, 3}, math::Euler(0, 30, 0));
     }},
    {"a leaf takes a world position",
     [](Tree& t) {
         t.c->transform().SetPosition({7, 7, 7});
     }},
    {"a leaf takes a world rotation", [](Tree& t) { t.c->transform().SetRotation(math::Euler(20, 0, 0)); }},
    {"a middle level translates and rotates",
     [](Tree& t) {
         t.a->transform().Translate({0, 0, 2});
         t.a->transform().Rotate({0, 15, 0}, true);
     }},
    {"a middle level looks at a point",
     [](Tree& t) {
         t.b->transform().LookAt({10, 0, 10});
     }},
    {"a leaf moves to another root keeping its pose",
     [](Tree& t) { t.c->transform().SetParent(&t.q->transform(), true); }},
    {"a leaf moves to another root keeping its local values",
     [](Tree& t) { t.c->transform().SetParent(&t.q->transform(), false); }},
    {"a middle level leaves its parent", [](Tree& t) { t.b->transform().SetParent(nullptr, false); }},
    {"a root becomes a child", [](Tree& t) { t.q->transform().SetParent(&t.d->transform(), false); }},
    {"the root moves after a leaf moved away",
     [](Tree& t) {
         t.c->transform().SetParent(&t.q->transform(), false);
         t.root->transform().SetLocalPosition({0, 10, 0});
         t.q->transform().SetLocalPosition({0, -3, 0});
     }},
    {"a level is switched off, moved and switched on",
     [](Tree& t) {
         t.a->SetActive(false);
         t.root->transform().SetLocalPosition({1, 1, 1});
         t.a->transform().SetLocalScale({2, 2, 2});
         t.a->SetActive(true);
     }},
    {"two changes, the second undoing the first",
     [](Tree& t) {
         const Vector3 was = t.a->transform().localPosition();
         t.a->transform().SetLocalPosition(was + Vector3(5, 0, 0));
         t.a->transform().SetLocalPosition(was);
     }},
};

class WorldPoseCache : public ::testing::TestWithParam<std::tuple<Case, Order>> {};

// Each change comes after every pose was read (so each is kept), and is read again root first,
// leaf first, or at the leaf alone (the levels above it brought up to date by that one read).
TEST_P(WorldPoseCache, ReadsAfterAChangeGiveTheNewPose) {
    const auto& [c, order] = GetParam();
    test::World world;
    Tree t(world.engine());
    ExpectAllCurrent(t, Order::RootFirst, "before");
    c.change(t);
    ExpectAllCurrent(t, order, std::string("after ") + c.name);
    // And again once everything is kept: a second change of the same kind.
    c.change(t);
    ExpectAllCurrent(t, Order::RootFirst, std::string("after a second ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Changes, WorldPoseCache,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Order::RootFirst, Order::LeafFirst, Order::LeafOnly)),
                         [](const auto& named) {
                             std::string n = std::get<0>(named.param).name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             const Order o = std::get<1>(named.param);
                             return n + (o == Order::RootFirst   ? "_root_first"
                                         : o == Order::LeafFirst ? "_leaf_first"
                                                                 : "_leaf_only");
                         });

// A change between two reads of the same frame is seen by the second: the pose is never a frame old.
TEST(WorldPoseCacheFrames, ComponentsReadTheNewPoseWithinTheFrame) {
    test::World world;
    Tree t(world.engine());
    world.Step(1);
    const Vector3 before = t.c->transform().position();
    t.root->transform().SetLocalPosition(t.root->transform().localPosition() + Vector3(0, 5, 0));
    EXPECT_NEAR(t.c->transform().position().y - before.y, 5, 1e-4);
    ExpectAllCurrent(t, Order::LeafFirst, "in the same frame");
}

// A chain far deeper than any scene: its upper part changed and read at the bottom, and a change
// in the middle read half way down.
TEST(WorldPoseCacheFrames, ADeepChainIsCurrentAtEveryLevel) {
    test::World world;
    std::vector<GameObject*> chain{world.engine().CreateObject("level0")};
    for (int i = 1; i < 150; ++i) {
        GameObject* o = world.engine().CreateObject("level" + std::to_string(i), &chain.back()->transform());
        o->transform().SetLocalPosition({0.1f, 0, 0});
        o->transform().SetLocalRotation(math::Euler(0, 2, 0));
        chain.push_back(o);
    }
    ExpectCurrent(chain.back()->transform(), "at first");
    chain.front()->transform().SetLocalPosition({0, 3, 0});
    ExpectCurrent(chain.back()->transform(), "after the top moved");
    chain[70]->transform().SetLocalRotation(math::Euler(0, -40, 0));
    ExpectCurrent(chain[100]->transform(), "half way down after a middle turn");
    ExpectCurrent(chain.back()->transform(), "at the bottom after a middle turn");
    for (GameObject* o : chain) ExpectCurrent(o->transform(), "everywhere");
}

// A pose nobody changes is computed once: reads leave it kept, a change anywhere above marks it.
TEST(WorldPoseCacheFrames, OnlyChangesAboveMakeAPoseStale) {
    test::World world;
    Tree t(world.engine());
    t.c->transform().position();
    t.d->transform().position();
    EXPECT_FALSE(t.c->transform().worldPoseStale());
    t.d->transform().SetLocalPosition({9, 9, 9});  // a sibling branch
    EXPECT_FALSE(t.c->transform().worldPoseStale());
    t.c->transform().SetLocalPosition(t.c->transform().localPosition());  // the same value
    EXPECT_FALSE(t.c->transform().worldPoseStale());
    t.a->transform().SetLocalScale({1, 1, 2});
    EXPECT_TRUE(t.c->transform().worldPoseStale());
    EXPECT_TRUE(t.d->transform().worldPoseStale());
    EXPECT_FALSE(t.root->transform().worldPoseStale());
}

// Watchers hear of a change to their transform or anything above it; they hear again after they
// read the new pose.
struct Counter final : engine::TransformWatcher {
    int heard = 0;
    void OnTransformChanged(Transform&) override { ++heard; }
};

TEST(WorldPoseCacheFrames, WatchersHearOfChangesAboveThem) {
    test::World world;
    Tree t(world.engine());
    Counter leaf;
    t.c->transform().AddWatcher(&leaf);
    t.c->transform().position();
    struct Step {
        const char* name;
        std::function<void()> change;
        int heard;  // in all, after this step
    };
    const Step steps[] = {
        {"a sibling branch moves",
         [&] {
             t.d->transform().SetLocalPosition({1, 0, 0});
         },
         0},
        {"the root moves",
         [&] {
             t.root->transform().SetLocalPosition({1, 0, 0});
         },
         1},
        {"the root moves again, unread",
         [&] {
             t.root->transform().SetLocalPosition({2, 0, 0});
         },
         1},
        {"read, then the leaf itself turns",
         [&] {
             t.c->transform().rotation();
             t.c->transform().SetLocalRotation(math::Euler(0, 10, 0));
         },
         2},
        {"read, then the leaf moves to another parent",
         [&] {
             t.c->transform().position();
             t.c->transform().SetParent(&t.q->transform(), true);
         },
         3},
        {"read, then the old parent moves",
         [&] {
             t.c->transform().position();
             t.b->transform().SetLocalPosition({0, 0, 0});
         },
         3},
        {"the new parent is switched off", [&] { t.q->SetActive(false); }, 4},
        {"read, then the leaf is marked for destruction",
         [&] {
             t.c->transform().position();
             world.engine().Destroy(t.c);
         },
         5},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(leaf.heard, s.heard) << s.name;
    }
    t.c->transform().RemoveWatcher(&leaf);
}

}  // namespace
