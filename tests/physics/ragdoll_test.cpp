// The 11-bone ragdoll at the 0.02 s step: it falls, comes to rest and holds together.
#include <cmath>

#include "physics_fixture.h"
#include "support/figure.h"

using namespace engine;
using test::PhysicsTest;

namespace {

struct Watch {
    float fastest = 0;    // m/s, over every bone and step
    float lowest = 1e9f;  // lowest bone origin
    float widestGap = 0;  // largest distance between the two sides of a joint
};

void Observe(const test::Figure& f, Watch& w) {
    for (size_t i = 0; i < f.bones.size(); ++i) {
        w.fastest = std::max(w.fastest, glm::length(f.bodies[i]->velocity()));
        w.lowest = std::min(w.lowest, f.bones[i]->transform().position().y);
    }
    for (CharacterJoint* j : f.joints)
        w.widestGap = std::max(w.widestGap, glm::distance(j->anchorWorld(), j->connectedAnchorWorld()));
}

class Ragdoll : public PhysicsTest {
protected:
    // Steps `seconds` of 0.02 s steps, watching the figure.
    Watch Run(const test::Figure& f, float seconds) {
        Watch w;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            FixedStep();
            Observe(f, w);
        }
        return w;
    }
    static void ExpectAtRest(const test::Figure& f, const Vector3& dropped, float reach) {
        for (CharacterJoint* j : f.joints)
            EXPECT_LT(glm::distance(j->anchorWorld(), j->connectedAnchorWorld()), 0.01f) << j->gameObject().name;
        for (size_t i = 0; i < f.bones.size(); ++i) {
            EXPECT_LT(glm::length(f.bodies[i]->velocity()), 0.05f) << f.bones[i]->name;
            const Vector3 p = f.bones[i]->transform().position();
            EXPECT_LT(glm::length(Vector3(p.x - dropped.x, 0, p.z - dropped.z)), reach) << f.bones[i]->name;
            EXPECT_GT(p.y, -0.05f) << f.bones[i]->name;
        }
    }
};

TEST_F(Ragdoll, ADroppedFigureComesToRestWithoutExploding) {
    Ground();
    const Vector3 at(0, 0.5f, 0);
    test::Figure f = test::BuildFigure(world.engine(), at, false);
    f.bodies[0]->SetAngularVelocity({0, 0, 60});  // topple it sideways rather than straight down
    const Watch w = Run(f, 6);
    EXPECT_LT(w.fastest, 8.f) << "falling 2.4 m tops out near 7 m/s; more is an explosion";
    EXPECT_GT(w.lowest, -0.1f) << "no bone sinks through the ground";
    EXPECT_LT(w.widestGap, 0.05f) << "the joints stay connected";
    ExpectAtRest(f, at, 2.0f);
    // Lying down: the head is near the ground, not 1.7 m up.
    EXPECT_LT(f.bones[2]->transform().position().y, 0.6f);
}

// As a zombie starts: bones kinematic, frozen, without gravity and triggers, while animation
// moves the figure; at death every bone switches in one frame and the figure falls.
TEST_F(Ragdoll, AFrozenKinematicFigureBecomesARagdollAtOnce) {
    Ground();
    const Vector3 at(0, 0, 0);
    test::Figure f = test::BuildFigure(world.engine(), at, true);
    for (size_t i = 0; i < f.bones.size(); ++i) {
        f.bodies[i]->useGravity = false;
        f.bodies[i]->FreezeAll(true);
        f.colliders[i]->isTrigger = true;
    }
    // Walk the figure forward by its transform for a second, as the navigation agent would.
    for (int i = 0; i < 50; ++i) {
        f.root->transform().SetLocalPosition(f.root->transform().localPosition() + engine::Vector3(0, 0, 0.02f));
        f.bones[3]->transform().SetLocalRotation(math::Euler(0, 0, -30.f * std::sin(i * 0.2f)));  // swing an arm
        FixedStep();
    }
    EXPECT_NEAR(f.bones[2]->transform().position().z, 1, 1e-4f);  // the bones went along, unmoved by physics
    for (size_t i = 0; i < f.bones.size(); ++i) {
        f.colliders[i]->isTrigger = false;
        f.bodies[i]->isKinematic = false;
        f.bodies[i]->useGravity = true;
        f.bodies[i]->FreezeAll(false);
    }
    f.bodies[1]->AddForce({0, 0, 60}, ForceMode::Impulse);  // the killing shot
    FixedStep();
    EXPECT_LT(f.bodies[0]->velocity().y, 0) << "falling from the first step";
    const Watch w = Run(f, 6);
    EXPECT_LT(w.fastest, 10.f);
    EXPECT_LT(w.widestGap, 0.05f);
    ExpectAtRest(f, Vector3(0, 0, 1), 2.5f);
}

TEST_F(Ragdoll, TwentyFiguresInAHeapAllSettle) {
    Ground();
    std::vector<test::Figure> heap;
    for (int i = 0; i < 20; ++i)
        heap.push_back(test::BuildFigure(world.engine(), Vector3((i % 5) * 0.6f, 0.3f + (i / 5) * 0.5f, (i % 3) * 0.3f),
                                         false, "Figure" + std::to_string(i)));
    for (int i = 0; i < 400; ++i) FixedStep();  // 8 s
    float fastest = 0, gap = 0, lowest = 1e9f;
    for (auto& f : heap) {
        for (size_t b = 0; b < f.bones.size(); ++b) {
            fastest = std::max(fastest, glm::length(f.bodies[b]->velocity()));
            lowest = std::min(lowest, f.bones[b]->transform().position().y);
        }
        for (CharacterJoint* j : f.joints)
            gap = std::max(gap, glm::distance(j->anchorWorld(), j->connectedAnchorWorld()));
    }
    // A pile rests on itself and may go on twitching a little (it falls asleep as one); what it
    // must not do is come apart or fly.
    EXPECT_LT(fastest, 0.5f);
    EXPECT_LT(gap, 0.08f);
    EXPECT_GT(lowest, -0.1f);
}

TEST_F(Ragdoll, AJointWithoutAConnectedBodyHoldsItsBoneToTheWorld) {
    auto* bob = Ball("Bob", {1, 5, 0}, 0.2f);
    Rigidbody* rb = Body(bob, 2);
    auto* j = bob->gameObject().AddComponent<CharacterJoint>();
    j->anchor = {-1, 0, 0};  // a pendulum hung from (0, 5, 0)
    j->swingLimit = 120;
    world.Step(120);
    EXPECT_NEAR(glm::distance(bob->transform().position(), Vector3(0, 5, 0)), 1, 0.02f);
    EXPECT_LT(bob->transform().position().y, 5);
    // Switched off, the bone falls freely.
    j->SetEnabled(false);
    world.Step(60);
    EXPECT_LT(rb->transform().position().y, 2);
}

}  // namespace
