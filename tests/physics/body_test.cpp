// Rigid bodies: switching modes at run time, forces, explosions, swept moves, static colliders
// that follow their objects, sleeping and interpolation.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/character_joint.h"
#include "physics_fixture.h"

using namespace engine;
using test::PhysicsTest;

namespace {

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

TEST_F(PhysicsTest, AKinematicFrozenBoneBecomesAFallingBodyInTheNextStep) {
    Rigidbody* rb = Body(Box("Bone", {0, 5, 0}, {0.2f, 0.5f, 0.2f}), 2, true, false);
    rb->FreezeAll(true);
    FixedStep(10);
    EXPECT_EQ(rb->transform().position(), Vector3(0, 5, 0));
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->FreezeAll(false);
    FixedStep();
    EXPECT_NEAR(rb->velocity().y, -kG * kDt, 1e-4f);
    EXPECT_LT(rb->transform().position().y, 5);
    FixedStep(49);  // one second of falling
    EXPECT_NEAR(rb->velocity().y, -kG * 1.0f, 1e-3f);
    // And back: kinematic again, it stops where it is.
    rb->isKinematic = true;
    const Vector3 at = rb->transform().position();
    FixedStep(5);
    EXPECT_EQ(rb->transform().position(), at);
}

TEST_F(PhysicsTest, FrozenAxesAndGravityOffHoldTheBodyThere) {
    Rigidbody* fy = Body(Box("FrozenY", {0, 5, 0}, {1, 1, 1}));
    fy->freezePositionY = true;
    Rigidbody* floating = Body(Box("Floating", {5, 5, 0}, {1, 1, 1}), 1, false, false);
    FixedStep(25);
    EXPECT_FLOAT_EQ(fy->transform().position().y, 5);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5);
    // A frozen axis also ignores pushes along it; the others move.
    fy->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    FixedStep();
    EXPECT_FLOAT_EQ(fy->velocity().y, 0);
    EXPECT_NEAR(fy->velocity().x, 1, 1e-5f);
    // Frozen rotation: a spin does not turn it.
    fy->FreezeAll(true);
    fy->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
    FixedStep(5);
    EXPECT_NEAR(math::Angle(fy->transform().rotation(), math::Identity()), 0, 1e-3f);
}

// One step of each force mode on bodies of different masses, without gravity.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float amount;
    float velocity;  // what the mass predicts after one step
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, GiveTheVelocityTheMassPredicts) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = Body(Ball("Ball", {0, 0, 0}, 0.5f), c.mass, false, false);
    rb->AddForce({c.amount, 0, 0}, c.mode);
    FixedStep();
    EXPECT_NEAR(rb->velocity().x, c.velocity, 1e-4f);
    FixedStep(4);  // a force acts for one step only
    EXPECT_NEAR(rb->velocity().x, c.velocity, 1e-4f);
    EXPECT_NEAR(rb->transform().position().x, c.velocity * 5 * kDt, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{"Force1kg", ForceMode::Force, 1, 100, 100 * kDt},
                                           ForceCase{"Force4kg", ForceMode::Force, 4, 100, 100 * kDt / 4},
                                           ForceCase{"Impulse1kg", ForceMode::Impulse, 1, 10, 10},
                                           ForceCase{"Impulse4kg", ForceMode::Impulse, 4, 10, 2.5f},
                                           ForceCase{"Acceleration4kg", ForceMode::Acceleration, 4, 100, 100 * kDt},
                                           ForceCase{"VelocityChange4kg", ForceMode::VelocityChange, 4, 3, 3}),
                         [](const ::testing::TestParamInfo<ForceCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, ForcesDoNotMoveKinematicBodiesAndWakeSleepingOnes) {
    Rigidbody* k = Body(Ball("K", {0, 0, 0}, 0.5f), 1, true);
    k->AddForce({0, 100, 0}, ForceMode::Impulse);
    FixedStep();
    EXPECT_EQ(k->transform().position(), Vector3(0, 0, 0));
    Rigidbody* d = Body(Ball("D", {5, 0, 0}, 0.5f), 1, false, false);
    d->Sleep();
    FixedStep();
    EXPECT_TRUE(d->IsSleeping());
    d->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(d->IsSleeping());
    FixedStep();
    EXPECT_GT(d->transform().position().y, 0);
}

// Explosion force: force x (1 - d / radius) along centre -> body, nothing at or beyond the radius.
struct BlastCase {
    const char* name;
    Vector3 body;
    float expectedSpeed;
    Vector3 expectedDir;
};

class Explosions : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Explosions, FallOffWithDistanceFromTheCentre) {
    const BlastCase& c = GetParam();
    Rigidbody* rb = Body(Ball("Part", c.body, 0.2f), 2, false, false);
    // force 300, radius 4, as an impulse so the velocity shows it at once: v = 300 (1 - d/4) / 2
    rb->AddExplosionForce(300, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    const Vector3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f);
    if (c.expectedSpeed > 0) {
        EXPECT_NEAR(glm::distance(glm::normalize(v), c.expectedDir), 0, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, Explosions,
                         ::testing::Values(BlastCase{"AtTheCentre", {0, 0, 0}, 150, {0, 1, 0}},
                                           BlastCase{"HalfTheRadius", {2, 0, 0}, 75, {1, 0, 0}},
                                           BlastCase{"HalfTheRadiusAbove", {0, 0, -2}, 75, {0, 0, -1}},
                                           BlastCase{"AtTheRadius", {0, 4, 0}, 0, {}},
                                           BlastCase{"Beyond", {6, 0, 0}, 0, {}}),
                         [](const ::testing::TestParamInfo<BlastCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, ExplosionForceModeActsThroughOneStepAndUpwardsModifierLifts) {
    Rigidbody* a = Body(Ball("A", {2, 0, 0}, 0.2f), 2, false, false);
    a->AddExplosionForce(300, {0, 0, 0}, 4);  // continuous force for one step
    Rigidbody* b = Body(Ball("B", {2, 0, 10}, 0.2f), 2, false, false);
    b->AddExplosionForce(300, {0, 0, 10}, 4, 2, ForceMode::Impulse);
    FixedStep();
    EXPECT_NEAR(a->velocity().x, 150.f / 2 * kDt, 1e-4f);
    const Vector3 bv = b->velocity();
    EXPECT_NEAR(glm::length(bv), 75, 1e-3f);  // magnitude from the true distance
    EXPECT_NEAR(bv.y / bv.x, 1, 1e-4f);       // direction from 2 m below the centre
}

// Moving into a wall with MovePosition, as the player walks: stopped at the wall.
class MoveIntoWall : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MoveIntoWall, StopsAtTheWall) {
    const bool kinematic = GetParam();
    Ground();
    Box("Wall", {5.5f, 1, 0}, {1, 4, 40});  // near face at x = 5
    auto* cap = Make("Player", {0, 1.0f, 0})->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 2;
    Rigidbody* rb = Body(cap, 70, kinematic);
    rb->FreezeAll(false);
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    FixedStep(10);          // settle on the ground
    const float speed = 6;  // metres per second, straight at the wall
    for (int i = 0; i < 100; ++i) {
        rb->MovePosition(rb->transform().position() + Vector3(speed * kDt, 0, 0));
        FixedStep();
        ASSERT_LE(rb->transform().position().x, 5 - 0.4f + 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(rb->transform().position().x, 5 - 0.4f, 0.02f);
    EXPECT_NEAR(rb->transform().position().y, 1.0f, 0.03f);
    // Walking along the wall, pressed against it, still goes sideways.
    const float z0 = rb->transform().position().z;
    for (int i = 0; i < 50; ++i) {
        rb->MovePosition(rb->transform().position() + Vector3(speed * kDt, 0, speed * kDt));
        FixedStep();
    }
    EXPECT_NEAR(rb->transform().position().z - z0, speed * 50 * kDt, 0.1f);
    EXPECT_LE(rb->transform().position().x, 5 - 0.4f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MoveIntoWall, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Kinematic" : "Dynamic"; });

TEST_F(PhysicsTest, MovePositionWalksFreelyOverTheGroundAndUpARamp) {
    Ground();
    auto* ramp = Make("Ramp", {0, 1, 10})->AddComponent<MeshCollider>();  // 2 m up over 8 m from z = 6
    ramp->mesh.shape = MeshShape::Ramp;
    ramp->mesh.size = {4, 2, 8};
    auto* cap = Make("Player", {0, 1.0f, 0})->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 2;
    Rigidbody* rb = Body(cap, 70);
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    FixedStep(10);
    for (int i = 0; i < 25; ++i) {  // half a second at 4 m/s on flat ground
        rb->MovePosition(rb->transform().position() + Vector3(0, 0, 4 * kDt));
        FixedStep();
    }
    EXPECT_NEAR(rb->transform().position().z, 2, 0.01f);
    while (rb->transform().position().z < 13.5f && Time::time < 10) {
        rb->MovePosition(rb->transform().position() + Vector3(0, 0, 4 * kDt));
        FixedStep();
    }
    // Up the slope, standing on it: 2 m x (13.5 - 6) / 8 under the capsule's centre.
    EXPECT_NEAR(rb->transform().position().y, 1 + 2 * 7.5f / 8, 0.1f);
    EXPECT_LT(Time::time, 5);
}

TEST_F(PhysicsTest, AKinematicMovePushesADynamicBodyAndCarriesItsVelocity) {
    Ground();
    Rigidbody* crate = Body(Box("Crate", {2, 0.5f, 0}, {1, 1, 1}), 5);
    Rigidbody* pusher = Body(Box("Pusher", {0, 0.5f, 0}, {1, 1, 1}), 1, true);
    FixedStep(5);
    for (int i = 0; i < 50; ++i) {
        pusher->MovePosition(pusher->transform().position() + Vector3(3 * kDt, 0, 0));
        FixedStep();
    }
    EXPECT_NEAR(pusher->velocity().x, 3, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 3.4f);  // shoved along by the pusher
    EXPECT_LT(pusher->transform().position().x, crate->transform().position().x - 0.9f);
}

TEST_F(PhysicsTest, MoveRotationTurnsAKinematicBodyWithTheSpinOfTheTurn) {
    Rigidbody* door = Body(Box("Door", {0, 1, 0}, {1, 2, 0.1f}), 1, true);
    for (int i = 0; i < 25; ++i) {  // 90 degrees a second, for half a second
        door->MoveRotation(door->rotation() * math::Euler(0, 90 * kDt, 0));
        FixedStep();
    }
    EXPECT_NEAR(door->transform().eulerAngles().y, 45, 1e-2f);
    EXPECT_NEAR(door->angularVelocity().y, 90, 0.1f);
}

TEST_F(PhysicsTest, APushAboveTheCentreTipsTheBodyTheWayItIsPushed) {
    Rigidbody* post = Body(Box("Post", {0, 0, 0}, {0.2f, 2, 0.2f}), 1, false, false);
    post->angularDrag = 0;
    post->AddForceAtPosition({1, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(post->velocity().x, 1, 1e-4f);  // the whole impulse moves the centre too
    FixedStep(5);
    // The top has gone ahead of the centre, the bottom behind it.
    const Vector3 top = post->transform().TransformPoint({0, 1, 0}) - post->transform().position();
    EXPECT_GT(top.x, 0.01f);
    EXPECT_LT(post->transform().TransformPoint({0, -1, 0}).x - post->transform().position().x, -0.01f);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsObjectWhenMoved) {
    Ground(-10);
    auto* lift = Box("Lift", {0, 0, 0}, {4, 0.2f, 4});
    Rigidbody* crate = Body(Box("Crate", {0, 1, 0}, {1, 1, 1}));
    world.Step(60);
    EXPECT_NEAR(crate->transform().position().y, 0.6f, 0.02f);
    lift->transform().SetLocalPosition({0, -3, 0});  // the platform drops away
    world.Step(90);
    EXPECT_NEAR(crate->transform().position().y, -2.4f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 10, 0}, {0, -1, 0}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, lift);
    EXPECT_NEAR(hit.point.y, -2.9f, 1e-4f);
}

TEST_F(PhysicsTest, SwitchingAColliderToATriggerOrOffLetsBodiesThrough) {
    auto* shelf = Box("Shelf", {0, 0, 0}, {4, 0.2f, 4});
    auto* floor = Box("Floor", {0, -3, 0}, {4, 0.2f, 4});
    Rigidbody* crate = Body(Box("Crate", {0, 1, 0}, {1, 1, 1}));
    world.Step(60);
    EXPECT_NEAR(crate->transform().position().y, 0.6f, 0.02f);
    shelf->isTrigger = true;
    world.Step(60);
    EXPECT_NEAR(crate->transform().position().y, -2.4f, 0.02f);
    floor->SetEnabled(false);
    world.Step(30);
    EXPECT_LT(crate->transform().position().y, -3.5f);
}

TEST_F(PhysicsTest, ABodyAsleepOnAStaticColliderWakesWhenItMovesOrGoes) {
    auto* lift = Box("Lift", {0, 0, 0}, {4, 0.2f, 4});
    auto* floor = Box("Floor", {0, -3, 0}, {4, 0.2f, 4});
    Rigidbody* crate = Body(Box("Crate", {0, 1, 0}, {1, 1, 1}));
    world.Step(240);
    ASSERT_TRUE(crate->IsSleeping());
    lift->transform().SetLocalPosition({0, -1.5f, 0});
    world.Step(90);
    EXPECT_NEAR(crate->transform().position().y, -0.9f, 0.02f);
    world.Step(240);
    ASSERT_TRUE(crate->IsSleeping());
    lift->gameObject().SetActive(false);
    world.Step(90);
    EXPECT_NEAR(crate->transform().position().y, -2.4f, 0.02f);
    world.Step(240);
    ASSERT_TRUE(crate->IsSleeping());
    floor->isTrigger = true;
    world.Step(30);
    EXPECT_LT(crate->transform().position().y, -3);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Rigidbody* rb = Body(Ball("Ball", {0, 0, 0}, 0.5f), 1, false, false);
    rb->SetVelocity({1, 0, 0});
    FixedStep();
    rb->transform().SetLocalPosition({10, 0, 0});
    FixedStep();
    EXPECT_NEAR(rb->transform().position().x, 10 + kDt, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, ABodyWithPartsOnChildrenTurnsAboutTheirCommonCentre) {
    Ground();
    // A dumbbell: two equal balls on children, the body's object at the left ball.
    GameObject* bar = Make("Bar", {0, 3, 0});
    GameObject* left = world.engine().CreateObject("Left", &bar->transform());
    left->AddComponent<SphereCollider>()->radius = 0.3f;
    GameObject* right = world.engine().CreateObject("Right", &bar->transform());
    right->transform().SetLocalPosition({2, 0, 0});
    right->AddComponent<SphereCollider>()->radius = 0.3f;
    Rigidbody* rb = bar->AddComponent<Rigidbody>();
    EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), Vector3(1, 3, 0)), 0, 1e-5f);
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Spinning about the centre moves both ends, the object's origin with them.
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->SetAngularVelocity({0, 90, 0});
    FixedStep(50);  // a quarter turn in one second
    EXPECT_NEAR(glm::distance(left->transform().position(), Vector3(1, 3, 1)), 0, 0.01f);
    EXPECT_NEAR(glm::distance(right->transform().position(), Vector3(1, 3, -1)), 0, 0.01f);
    // Dropped, it lands level on both balls.
    rb->useGravity = true;
    rb->SetAngularVelocity({0, 0, 0});
    world.Step(120);
    EXPECT_NEAR(left->transform().position().y, 0.3f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 0.3f, 0.02f);
}

TEST_F(PhysicsTest, ABodyAtRestFallsAsleepAndWakesWhenTouched) {
    Ground();
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    world.Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    // Sleeping in mid air holds it there until something wakes it.
    Rigidbody* hung = Body(Box("Hung", {5, 3, 0}, {1, 1, 1}));
    hung->Sleep();
    world.Step(30);
    EXPECT_FLOAT_EQ(hung->transform().position().y, 3);
    hung->SetVelocity({0, -1, 0});
    world.Step(60);
    EXPECT_LT(hung->transform().position().y, 1);
}

// LateUpdate (and drawing) sees the pose blended between the last two steps; fixed steps and
// Update see the physics pose.
class PoseProbe : public Component {
public:
    float updateX = 0, lateX = 0;
    Rigidbody* rb = nullptr;
    void Update() override { updateX = transform().position().x; }
    void LateUpdate() override { lateX = transform().position().x; }
};

TEST_F(PhysicsTest, InterpolatedBodiesAreShownBetweenSteps) {
    Rigidbody* rb = Body(Ball("Ball", {0, 0, 0}, 0.5f), 1, false, false);
    rb->interpolate = true;
    auto* probe = rb->gameObject().AddComponent<PoseProbe>();
    rb->SetVelocity({1, 0, 0});
    world.Step(1, 0.03);  // one step of 0.02 s, 0.01 s left over
    EXPECT_NEAR(probe->updateX, 0.02f, 1e-5f);
    EXPECT_NEAR(probe->lateX, 0.01f, 1e-5f);  // halfway between 0 and 0.02
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-5f);
    world.Step(1, 0.005);  // no step this frame: 0.015 s past the last one
    EXPECT_NEAR(probe->updateX, 0.02f, 1e-5f);
    EXPECT_NEAR(probe->lateX, 0.015f, 1e-5f);
    rb->interpolate = false;
    world.Step(1, 0.005);  // the step at 0.04 s
    EXPECT_NEAR(probe->lateX, 0.04f, 1e-5f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndNamedOnce) {
    Ground();
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    Rigidbody* other = Body(Box("Other", {0, 1.5f, 0}, {1, 1, 1}));
    const float nan = std::nanf("");
    rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
    rb->SetVelocity({0, std::numeric_limits<float>::infinity(), 0});
    rb->AddExplosionForce(nan, {0, 0, 0}, 5);
    EXPECT_FALSE(Physics::Raycast({nan, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({0, nan, 0}, 1).empty());
    world.Step(30);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(std::isfinite(other->transform().position().y));
    int said = 0;
    for (const auto& l : world.logLines()) said += l.find("'Crate': ignored a non-finite") != std::string::npos;
    EXPECT_EQ(said, 1);
    // A transform gone bad: the world keeps the last good pose instead of spreading the NaN.
    rb->transform().SetLocalPosition({nan, 0, 0});
    world.Step(30);
    EXPECT_TRUE(world.LogContains("'Crate': its transform is not a finite pose"));
    EXPECT_NEAR(other->transform().position().y, 1.5f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Other");
}

TEST_F(PhysicsTest, NoFixedStepsWhileTimeStandsStill) {
    Rigidbody* rb = Body(Ball("Ball", {0, 5, 0}, 0.5f));
    Time::timeScale = 0;
    world.Step(30);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5);
    Time::timeScale = 1;
    world.Step(3);
    EXPECT_LT(rb->transform().position().y, 5);
}

// The world keeps its colliders, bodies and joints in lists that close the gap a removal leaves
// with the last entry; whatever the order things are switched off in, each removal must take out
// exactly the one switched off and leave the rest working.
class SwitchOffOrder : public PhysicsTest, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(SwitchOffOrder, TakesOutExactlyWhatIsSwitchedOff) {
    constexpr int kCount = 4;
    std::array<Collider*, kCount> walls{};
    std::array<SphereCollider*, kCount> bobs{};  // each hung on a joint from (10 k, 5, 0)
    std::array<CharacterJoint*, kCount> joints{};
    std::array<Rigidbody*, kCount> fallers{};  // falling freely, no joint
    for (int k = 0; k < kCount; ++k) {
        const float x = 10.f * static_cast<float>(k);
        walls[k] = Box("Wall" + std::to_string(k), {x, 0, 20}, {1, 1, 1});
        bobs[k] = Ball("Bob" + std::to_string(k), {x + 1, 5, 0}, 0.2f);
        Body(bobs[k], 2);
        joints[k] = bobs[k]->gameObject().AddComponent<CharacterJoint>();
        joints[k]->anchor = {-1, 0, 0};
        joints[k]->swingLimit = 120;
        fallers[k] = Body(Ball("Faller" + std::to_string(k), {x, 100, 10}, 0.2f));
    }
    std::array<bool, kCount> off{};
    for (int k : GetParam()) {
        walls[k]->SetEnabled(false);
        joints[k]->SetEnabled(false);
        fallers[k]->SetEnabled(false);
        off[k] = true;
        std::array<float, kCount> fallerY{};
        for (int j = 0; j < kCount; ++j) fallerY[j] = fallers[j]->transform().position().y;
        world.Step(60);
        for (int j = 0; j < kCount; ++j) {
            SCOPED_TRACE("after switching off " + std::to_string(k) + ", looking at " + std::to_string(j));
            const float x = 10.f * static_cast<float>(j);
            EXPECT_EQ(Physics::Raycast({x, 5, 20}, {0, -1, 0}, 10), !off[j]);
            const float fromPivot = glm::distance(bobs[j]->transform().position(), Vector3(x, 5, 0));
            if (off[j]) EXPECT_GT(fromPivot, 2);
            else EXPECT_NEAR(fromPivot, 1, 0.05f);
            // A body switched off leaves its collider behind as a static one, where it was.
            const float fell = fallerY[j] - fallers[j]->transform().position().y;
            if (off[j]) EXPECT_EQ(fell, 0);
            else EXPECT_GT(fell, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, SwitchOffOrder,
                         ::testing::Values(std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{3, 2, 1, 0},
                                           std::array<int, 4>{1, 3, 0, 2}, std::array<int, 4>{2, 0, 3, 1}));

}  // namespace
