/*
 * Pins down the conventions the rest of the engine builds on: rotations and angles, the random
 * sequence and its limits, input state from frame to frame, and the platform overrides. The maths
 * tests call plain functions and compare within a tolerance. The input tests queue events and then
 * step a test world, because a queued event shows in the getters only after a step. Random and
 * Input keep static state, so sequences are seeded before use and a button left held is reset
 * before the next one is tried.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "support/world.h"

using engine::Input;
using engine::KeyCode;
using engine::Random;
using engine::TouchPhase;
using engine::Vector3;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    // The tolerance is an absolute distance, which suits the vectors of about unit length compared
    // here.
    if (glm::distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

TEST(Space, EulerConventionIsLeftHandedYawPitchRoll) {
    using engine::math::Euler;
    // Positive yaw turns forward to the right; positive pitch turns it down.
    EXPECT_TRUE(Near(Euler(0, 90, 0) * engine::math::kForward, {1, 0, 0}));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * engine::math::kForward, {0, -1, 0}));
    // Roll is applied first, then pitch, then yaw.
    const engine::Quaternion q = Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first, so roll stands last. Euler takes
    // its arguments as x, y, z: 30 is the pitch, 40 the yaw and 50 the roll.
    const engine::Quaternion manual = engine::math::AngleAxis(40, {0, 1, 0}) * engine::math::AngleAxis(30, {1, 0, 0}) *
                                      engine::math::AngleAxis(50, {0, 0, 1});
    EXPECT_NEAR(engine::math::Angle(q, manual), 0, 1e-3);
}

TEST(Space, EulerRoundTrips) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 5, 0), Vector3(0, 270, 0), Vector3(45, 180, 10)}) {
        const Vector3 back = engine::math::ToEuler(engine::math::Euler(e));
        // Compares the rotations and not the numbers, because several sets of angles describe one
        // rotation: a pitch of 350 may just as well come back as -10.
        EXPECT_NEAR(engine::math::Angle(engine::math::Euler(back), engine::math::Euler(e)), 0, 1e-2);
    }
}

TEST(Space, LookRotationFacesTheTarget) {
    // The direction is not of unit length, so this also covers input that has not been normalised.
    // It lies midway between forward and right, hence the yaw of 45.
    const engine::Quaternion q = engine::math::LookRotation({1, 0, 1});
    EXPECT_TRUE(Near(q * engine::math::kForward, glm::normalize(Vector3(1, 0, 1))));
    EXPECT_NEAR(engine::math::ToEuler(q).y, 45, 1e-3);
}

// Angles between rotations and between directions hold to float precision down to the smallest:
// an acos of a dot product would be 0.04 degrees off from one rounding step near 1.
TEST(Space, AnglesAreExactFromTheSmallestToHalfATurn) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    const Case cases[] = {{0, {0, 1, 0}},  {0.0005f, {0, 1, 0}}, {0.003f, {1, 0, 0}}, {0.04f, {0.3f, 0.9f, -0.2f}},
                          {1, {0, 0, 1}},  {45, {1, 1, 0}},      {90, {0, 1, 0}},     {179.5f, {1, 0, 0}},
                          {180, {0, 0, 1}}};
    const engine::Quaternion base = engine::math::Euler(20, -35, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The turn is multiplied on the right of `base`, so the angle between the two is the
        // turn's own, whatever `base` is.
        const engine::Quaternion turned = base * engine::math::AngleAxis(c.degrees, glm::normalize(c.axis));
        // A fixed part for the tiny angles and a relative part for the large ones: about 0.00001
        // degrees at 0.0005, and about 0.0018 at 180.
        const float tolerance = 1e-5f + c.degrees * 1e-5f;
        EXPECT_NEAR(engine::math::Angle(base, turned), c.degrees, tolerance);
        EXPECT_NEAR(engine::math::Angle(turned, base), c.degrees, tolerance);
        EXPECT_NEAR(engine::math::Angle(base, -turned), c.degrees, tolerance) << "q and -q are one rotation";
        EXPECT_NEAR(engine::math::Angle(base, turned * 3.f), c.degrees, tolerance) << "unnormalised";
        const Vector3 forward = base * Vector3(0.2f, 0.1f, 1);
        // Turning about an axis at right angles to the vector moves it by the full angle; about a
        // slanted axis it would move by less. The cross product is usable because `forward` is not
        // vertical.
        const Vector3 perpendicular = glm::normalize(glm::cross(forward, Vector3(0, 1, 0)));
        const Vector3 other = engine::math::AngleAxis(c.degrees, perpendicular) * forward;
        // Doubling one vector shows that length does not matter. The extra tolerance covers the
        // rounding of the additional steps.
        EXPECT_NEAR(engine::math::Angle(forward, other * 2.f), c.degrees, tolerance + 2e-5f);
    }
    // A zero vector has no direction; the answer is 0 and not the NaN that dividing by its length
    // would give.
    EXPECT_EQ(engine::math::Angle(Vector3(0), Vector3(1, 0, 0)), 0.f);
}

TEST(RandomNumbers, SameSeedSameSequence) {
    Random::InitState(1234);
    std::vector<float> a;
    // Mixes real and integer draws, so both overloads must repeat after the same seed.
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0.f, 10.f) + static_cast<float>(Random::Range(0, 1000)));
    Random::InitState(1234);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a[static_cast<size_t>(i)], Random::Range(0.f, 10.f) + static_cast<float>(Random::Range(0, 1000)));
    Random::InitState(1235);
    // A seed only one higher must already differ in the first value.
    EXPECT_NE(a[0], Random::Range(0.f, 10.f) + static_cast<float>(Random::Range(0, 1000)));
}

TEST(RandomNumbers, IntegerTopIsNeverReachedRealEndsAre) {
    Random::InitState(7);
    bool sawLo = false, sawHi = false;
    // With three possible results, 20000 draws make it practically impossible to miss 3 or 5 by
    // chance.
    for (int i = 0; i < 20000; ++i) {
        const int r = Random::Range(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 6);
        sawLo |= r == 3;
        sawHi |= r == 5;
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back the first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f);
}

TEST(Inputs, KeysAreDownForOneFrameAndAPressReleasedInOneFrameIsStillSeen) {
    test::World world;
    // Both events arrive before one step. The press shows in that frame and the release is held
    // over to the next, so a quick tap is not lost.
    Input::QueueKey(KeyCode::E, true);
    Input::QueueKey(KeyCode::E, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    Input::QueueKey(KeyCode::D, true);
    Input::QueueKey(KeyCode::W, true);
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
    Input::QueueKey(KeyCode::A, true);
    world.Step();
    // A and D are both held now, so -1 and +1 cancel out.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // An axis name that is not known reads as 0.
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.f);
}

// Keys and mouse buttons keep their state by the same rules; each row is one device's button.
TEST(Inputs, KeysAndMouseButtonsFollowOneSetOfRules) {
    // One row of the table. The lambdas capture nothing, so they convert to plain function
    // pointers and the same steps can run for keys and mouse buttons.
    struct Button {
        const char* name;
        void (*queue)(bool down);
        bool (*held)();
        bool (*down)();
        bool (*up)();
    };
    const Button buttons[] = {
        {"key Q", [](bool d) { Input::QueueKey(KeyCode::Q, d); }, [] { return Input::GetKey(KeyCode::Q); },
         [] { return Input::GetKeyDown(KeyCode::Q); }, [] { return Input::GetKeyUp(KeyCode::Q); }},
        {"key F12", [](bool d) { Input::QueueKey(KeyCode::F12, d); }, [] { return Input::GetKey(KeyCode::F12); },
         [] { return Input::GetKeyDown(KeyCode::F12); }, [] { return Input::GetKeyUp(KeyCode::F12); }},
        {"left button", [](bool d) { Input::QueueMouseButton(0, d); }, [] { return Input::GetMouseButton(0); },
         [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButtonUp(0); }},
        {"middle button", [](bool d) { Input::QueueMouseButton(2, d); }, [] { return Input::GetMouseButton(2); },
         [] { return Input::GetMouseButtonDown(2); }, [] { return Input::GetMouseButtonUp(2); }},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        test::World world;
        // A release with no press before it is nothing.
        b.queue(false);
        world.Step();
        EXPECT_FALSE(b.held() || b.down() || b.up());
        // Held over frames: down in the first only; a repeated press is no new one.
        b.queue(true);
        world.Step();
        EXPECT_TRUE(b.held() && b.down());
        b.queue(true);
        world.Step();
        EXPECT_TRUE(b.held());
        EXPECT_FALSE(b.down() || b.up());
        b.queue(false);
        world.Step();
        EXPECT_TRUE(b.up());
        EXPECT_FALSE(b.held() || b.down());
        world.Step();
        EXPECT_FALSE(b.held() || b.down() || b.up());
        // A click and a second press inside one frame: the press is seen this frame; the release
        // waits for the next, and the second press with it (seen there as a new press).
        b.queue(true);
        b.queue(false);
        b.queue(true);
        world.Step();
        EXPECT_TRUE(b.down() && b.held());
        EXPECT_FALSE(b.up());
        world.Step();
        EXPECT_TRUE(b.up() && b.down() && b.held());
        world.Step();
        EXPECT_TRUE(b.held());
        EXPECT_FALSE(b.down() || b.up());
        // The second press was never released, so the button is still held here and would carry
        // over into the next row.
        Input::Reset();
    }
}

TEST(Inputs, CodesOutsideTheKeysAndButtonsAreIgnoredAndReadAsUp) {
    test::World world;
    Input::QueueKey(KeyCode::None, true);
    Input::QueueKey(KeyCode::Count, true);
    // Valid buttons are 0 to 2, so these lie just below, just above and far above the range.
    for (int b : {-1, 3, 1000}) Input::QueueMouseButton(b, true);
    Input::QueueKey(KeyCode::E, true);  // not held back by the ignored ones before it
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    for (KeyCode k : {KeyCode::None, KeyCode::Count}) {
        EXPECT_FALSE(Input::GetKey(k));
        EXPECT_FALSE(Input::GetKeyDown(k));
        EXPECT_FALSE(Input::GetKeyUp(k));
    }
    for (int b : {-1, 3, 1000}) {
        EXPECT_FALSE(Input::GetMouseButton(b));
        EXPECT_FALSE(Input::GetMouseButtonDown(b));
        EXPECT_FALSE(Input::GetMouseButtonUp(b));
    }
}

TEST(Inputs, TouchPhasesFollowTheFinger) {
    test::World world;
    Input::QueueTouchDown(0, {100, 100});
    Input::QueueTouchDown(1, {900, 100});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::QueueTouchMove(0, {120, 110});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move since the last frame: 120 - 100 and 110 - 100.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(20, 10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::QueueTouchUp(1, {900, 100});
    world.Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    world.Step();
    // The lifted finger was still listed in the frame that reported Ended and is dropped one step
    // later.
    EXPECT_EQ(Input::touchCount(), 1);
    // A tap inside one frame: Began now, Ended next frame.
    Input::QueueTouchDown(2, {5, 5});
    Input::QueueTouchUp(2, {5, 5});
    world.Step();
    // GetTouch takes a place in the list and not a finger's id: finger 1 is gone, so finger 2 is
    // found at place 1.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    world.Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST(Platform, DataFolderOverridesAndMemoryOverride) {
    test::World world;
    EXPECT_EQ(engine::Application::persistentDataPath(), world.dataDir().string());
    engine::Application::SetSystemMemoryOverride(2999);
    EXPECT_EQ(engine::Application::systemMemorySize(), 2999);
    // -1 ends the override, after which the machine's real memory size is reported again.
    engine::Application::SetSystemMemoryOverride(-1);
    EXPECT_GT(engine::Application::systemMemorySize(), 0);
}

}  // namespace
