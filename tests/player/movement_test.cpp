// Walking, looking and the alternative fire inputs on the real player and HUD.
#include <cmath>

#include "engine/data/component_registry.h"
#include "engine/platform/application.h"
#include "game/player/camera_movement.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/player_movement.h"
#include "game/player/recoil.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::math::ToEuler;

// Maps a heading in 0 to 360 onto -180 to 180, so a small turn left reads as -40 rather than 320
// and can be compared directly. Exactly 180 stays positive, and values that are already negative
// pass through.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

constexpr double kStep = 0.02;  // one fixed step per frame

// Tests here pass kStep to each world step, so frame counts convert directly to time: 50 steps are
// one second and 5 are a tenth.
class Movement : public PlayerWorld {
protected:
    void SetUp() override { world.Step(2, kStep); }
    game::PlayerMovement& movement() { return *player()->GetComponent<game::PlayerMovement>(); }
    engine::Vector3 position() { return player()->transform().position(); }
    // Pushes the floating stick by `offset` reference pixels from where the finger lands.
    void Stick(Vector2 offset) {
        // Finger 0 is left down on return, so the stick stays pushed through later steps until a
        // test lifts it. A second touch in the same test therefore needs another finger number.
        const Vector2 at{250, 200};
        // The landing gets a step of its own because the floating stick takes its centre from
        // where the finger comes down; the move after it is then measured from there.
        Input::QueueTouchDown(0, at);
        world.Step(1, kStep);
        Input::QueueTouchMove(0, at + offset);
        world.Step(1, kStep);
    }
    // Speed over n steps, metres per second.
    float Speed(int steps) {
        // Measures the straight line between the start and end positions, height included, so a
        // turn or a collision on the way lowers the result. Each call also advances the world: two
        // calls in a row measure consecutive stretches, not the same one.
        const engine::Vector3 a = position();
        world.Step(steps, kStep);
        return glm::length(position() - a) / static_cast<float>(steps * kStep);
    }
};

// One push of the stick with the walk it should give. The direction is in world axes, which works
// because the player starts out facing +z.
struct StickCase {
    Vector2 offset;  // reference pixels; 80 is full deflection
    float speed;     // metres per second
    engine::Vector3 direction;
};
class StickSpeeds : public Movement, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickSpeeds, FullyForwardIsSixAndEverythingElseFour) {
    Stick(GetParam().offset);
    world.Step(2, kStep);  // the speed chosen in one step applies from the next
    // Taken before Speed() moves the player, so the direction check below covers the same 50 steps
    // as the speed check. A dot product of 1 between the two unit vectors means no sideways drift.
    const engine::Vector3 a = position();
    EXPECT_NEAR(Speed(50), GetParam().speed, 1e-3);
    EXPECT_NEAR(glm::dot(glm::normalize(position() - a), GetParam().direction), 1, 1e-4);
}

// Each push is 120 pixels, past the 80 of full deflection, so the speeds differ by direction
// alone.
INSTANTIATE_TEST_SUITE_P(Movement, StickSpeeds,
                         ::testing::Values(StickCase{{0, 120}, 6, {0, 0, 1}}, StickCase{{0, -120}, 4, {0, 0, -1}},
                                           StickCase{{120, 0}, 4, {1, 0, 0}}, StickCase{{-120, 0}, 4, {-1, 0, 0}}));

// W and D each give a full axis, and the two are added without scaling back to length 1. The
// diagonal is therefore 6 * 1.414, about 8.49 metres per second, faster than straight ahead.
TEST_F(Movement, KeyboardAxesAreNotNormalised) {
    movement().joystickControl = false;
    Input::QueueKey(KeyCode::W, true);
    Input::QueueKey(KeyCode::D, true);
    world.Step(3, kStep);
    EXPECT_NEAR(Speed(50), 6 * std::sqrt(2.f), 1e-3);
    Input::QueueKey(KeyCode::W, false);
    Input::QueueKey(KeyCode::D, false);
}

TEST_F(Movement, TheFirstStepForwardAfterWalkingBackStillUsesTheSlowSpeed) {
    movement().joystickControl = false;
    Input::QueueKey(KeyCode::S, true);
    world.Step(5, kStep);
    // Both key changes are queued before the next step, so the player goes from back to forward
    // with no idle step between them.
    Input::QueueKey(KeyCode::S, false);
    Input::QueueKey(KeyCode::W, true);
    // The order of these two lines is the test. The first step still moves at the 4 chosen while
    // walking back, 0.08 m in 0.02 s, and picks 6 for the next, which covers 0.12 m.
    EXPECT_NEAR(Speed(1), 4, 1e-3);
    EXPECT_NEAR(Speed(1), 6, 1e-3);
    Input::QueueKey(KeyCode::W, false);
}

// Clearing canMove holds back only the displacement. The chosen speed, the recoil and the
// crosshair's spread still answer to the stick, so code reading them sees a walking player.
TEST_F(Movement, WithoutCanMoveThePlayerStandsButTheSpeedAndShakeFollow) {
    movement().canMove = false;
    auto* recoil = Find("Player/Camera/Recoil")->GetComponent<game::Recoil>();
    Stick({0, 120});
    world.Step(10, kStep);
    EXPECT_NEAR(Speed(20), 0, 1e-6);
    EXPECT_FLOAT_EQ(movement().speed, 6);
    EXPECT_TRUE(recoil->hasRecoil);
    EXPECT_TRUE(Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>()->resizing);
}

TEST_F(Movement, WalkingShakesAtMostEveryPointOneFiveSecondsAndStoppingSettles) {
    auto* recoil = Find("Player/Camera/Recoil")->GetComponent<game::Recoil>();
    auto* crosshair = Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>();
    recoil->maxRecoil = 100;  // keep every kick a random one
    recoil->recoilPower = 1;
    Stick({0, 120});
    // A kick is counted when RotationY differs from the previous frame. With 0.02 s frames a 0.15
    // s wait ends on the eighth frame, at 0.16 s, so 50 frames hold six or seven kicks. Two equal
    // random values in a row would count once less, which the lower bound of 5 allows for.
    int kicks = 0;
    float last = recoil->RotationY;
    for (int i = 0; i < 50; ++i) {  // one second
        world.Step(1, kStep);
        kicks += recoil->RotationY != last;
        last = recoil->RotationY;
    }
    EXPECT_GE(kicks, 5);
    EXPECT_LE(kicks, 7);
    EXPECT_TRUE(crosshair->resizing);
    // The finger lifts where Stick() left it, 200 + 120 = 320. The ten steps that follow last 0.2
    // s, longer than one shake interval.
    Input::QueueTouchUp(0, {250, 320});
    world.Step(10, kStep);
    EXPECT_FALSE(recoil->hasRecoil);
    EXPECT_FALSE(crosshair->resizing);
}

TEST_F(Movement, AfterDeathNeitherWalkingNorLookingReacts) {
    health().curHealth = 0;
    // The death flag is not set by writing the health; it takes a step to follow.
    world.Step(1, kStep);
    ASSERT_TRUE(health().death);
    // Read after the death step, so only a turn caused by the touches below can make the exact
    // comparison fail.
    const engine::Quaternion view = player()->transform().rotation();
    Stick({0, 120});
    EXPECT_NEAR(Speed(20), 0, 1e-6);
    // Finger 0 is still holding the stick, so the look drag uses finger 1. It lands on the same
    // spot from which the Look tests turn the view.
    Input::QueueTouchDown(1, {640, 500});
    world.Step(1, kStep);
    Input::QueueTouchMove(1, {740, 560});
    world.Step(2, kStep);
    EXPECT_EQ(player()->transform().rotation(), view);
}

// The view is split over two objects: yaw is read from the player's body, and pitch from the
// camera's rotation relative to that body. A test that checks only one of them misses half of a
// drag.
class Look : public PlayerWorld {
protected:
    void SetUp() override { world.Step(2); }
    game::CameraMovement& bodyLook() { return *player()->GetComponent<game::CameraMovement>(); }
    float yaw() { return Signed(ToEuler(player()->transform().rotation()).y); }
    float pitch() { return Signed(ToEuler(Find("Player/Camera")->transform().localRotation()).x); }
    game::FixedTouchField& lookArea() { return *Find("Player/HUD/LookArea")->GetComponent<game::FixedTouchField>(); }
};

TEST_F(Look, DraggingTheLookAreaTurnsAndThePitchStopsAtSixty) {
    Input::QueueTouchDown(0, {640, 500});
    world.Step();
    Input::QueueTouchMove(0, {740, 500});
    world.Step(2);  // the look reads the drag the area measured last
    EXPECT_NEAR(yaw(), 100 * bodyLook().sensitivityXNormal, 1e-3);
    EXPECT_NEAR(pitch(), 0, 1e-3);
    // Twenty moves of 40 pixels take the finger from y = 500 to -300, below the screen. The area
    // keeps following a finger it already holds, so the drag can run long enough to reach the
    // stop.
    for (int i = 1; i <= 20; ++i) {
        Input::QueueTouchMove(0, {740, 500.f - 40 * i});  // dragging down pitches the view down
        world.Step();
    }
    EXPECT_NEAR(pitch(), 60, 1e-3) << "positive x looks down";
    // Twice as many moves as on the way down, from -300 up to 1300, because the pitch now has to
    // cross the whole 120 degrees from one stop to the other.
    for (int i = 1; i <= 40; ++i) {
        Input::QueueTouchMove(0, {740, -300.f + 40 * i});
        world.Step();
    }
    EXPECT_NEAR(pitch(), -60, 1e-3);
    Input::QueueTouchUp(0, {740, 1300});
    world.Step();
}

// TouchDist is the movement of the last frame, not the distance from where the finger landed. It
// is 10 on the frame of the move and must fall to 0 on the next, or a resting finger would keep
// turning the view.
TEST_F(Look, ARestingFingerGivesNoDragAndReleaseClearsIt) {
    Input::QueueTouchDown(0, {640, 500});
    world.Step();
    Input::QueueTouchMove(0, {650, 500});
    world.Step();
    EXPECT_EQ(lookArea().TouchDist, Vector2(10, 0));
    world.Step();
    EXPECT_EQ(lookArea().TouchDist, Vector2(0, 0));
    // The move and the lift arrive in the same step, so this checks that the last 10 pixels do not
    // linger in TouchDist after the release.
    Input::QueueTouchMove(0, {660, 500});
    Input::QueueTouchUp(0, {660, 500});
    world.Step();
    world.Step();
    EXPECT_FALSE(lookArea().Pressed);
    EXPECT_EQ(lookArea().TouchDist, Vector2(0, 0));
}

TEST_F(Look, DraggingTheFireButtonAimsAtTheFireSensitivity) {
    const Vector2 fire = Centre(kFire);
    Input::QueueTouchDown(0, fire);
    world.Step();
    ASSERT_TRUE(wc().fireButton);
    // Read once fire is already held, since the fire sensitivity applies only while it is.
    const float before = yaw();
    Input::QueueTouchMove(0, fire + Vector2(-100, 0));
    world.Step(2);
    EXPECT_NEAR(yaw() - before, -100 * bodyLook().sensitivityXFire, 1e-3);
    EXPECT_LT(bodyLook().sensitivityXFire, bodyLook().sensitivityXNormal);
    Input::QueueTouchUp(0, fire);
    world.Step();
    EXPECT_FALSE(wc().fireButton);
}

// Update() is called by hand and the world is never stepped, so the drags set below stay at one
// pixel for both calls.
TEST(CameraMovement, TheDefaultSensitivitiesAreFiveWhileFiringAndTenOtherwise) {
    test::World world;
    GameObject* area = world.engine().CreateObject("Area");
    auto* look = area->AddComponent<game::FixedTouchField>();
    auto* fireArea = world.engine().CreateObject("Fire")->AddComponent<game::FixedTouchField>();
    GameObject* body = world.engine().CreateObject("Body");
    auto* wc = body->AddComponent<game::WeaponController>();
    auto* cam = body->AddComponent<game::CameraMovement>();
    cam->axes = game::RotationAxes::MouseX;
    cam->weaponController = wc;
    cam->touchField = look;
    cam->fireTouchField = fireArea;
    look->TouchDist = {1, 0};
    // Both fields carry the same drag, so the sensitivity is the only thing that can make the two
    // turns differ.
    fireArea->TouchDist = {1, 0};
    cam->Update();
    EXPECT_NEAR(Signed(ToEuler(body->transform().rotation()).y), 10, 1e-3);
    wc->fireButton = true;
    cam->Update();
    // The turns add up: 10 degrees from the first update and 5 from this one make 15.
    EXPECT_NEAR(Signed(ToEuler(body->transform().rotation()).y), 15, 1e-3);
}

// The same swipe in millimetres turns the view as far on a coarse screen as on a dense one; where the
// density is unknown (a desktop window) a drag's pixels count as they are.
TEST(CameraMovement, ASwipeOfTheSameLengthTurnsAlikeAtEveryDensity) {
    test::World world;
    auto* look = world.engine().CreateObject("Area")->AddComponent<game::FixedTouchField>();
    GameObject* body = world.engine().CreateObject("Body");
    auto* cam = body->AddComponent<game::CameraMovement>();
    cam->axes = game::RotationAxes::MouseX;
    cam->touchField = look;
    // Each call puts the body back to no rotation first, so the angle returned is that of one
    // swipe and the order of the calls does not matter.
    auto turnFor = [&](float dpi, float pixels) {
        engine::Screen::SetDpi(dpi);
        body->transform().SetRotation(engine::Quaternion(1, 0, 0, 0));
        look->TouchDist = {pixels, 0};
        cam->Update();
        return Signed(ToEuler(body->transform().rotation()).y);
    };
    const float unknown = turnFor(0, 2);  // the desktop's feel: 2 pixels as tuned
    // With 160 as the reference, the equal swipes are 4 pixels at 320, 6 at 480 and 1.5 at 120.
    const struct Case { float dpi; } cases[] = {{engine::Screen::kReferenceDpi}, {320}, {480}, {120}};
    // 2 pixels at the reference density is 1/80 inch; the same length elsewhere.
    for (const Case& c : cases)
        EXPECT_NEAR(turnFor(c.dpi, 2 * c.dpi / engine::Screen::kReferenceDpi), unknown, 1e-3) << c.dpi;
    // The same 2 pixels at 480 are a third of the reference length and turn a third as far, which
    // is under the half asked for.
    EXPECT_LT(turnFor(480, 2), unknown / 2) << "a dense screen's pixel is a shorter swipe";
    // The density is set through a static call and outlives this world, so it goes back to unknown
    // for the tests that run after.
    engine::Screen::SetDpi(0);
}

class AlternativeFire : public PlayerWorld {
protected:
    void SetUp() override { world.Step(2); }
    // Builds the component from its registered name, so a misspelt or renamed type shows up only
    // when the test runs.
    void Add(const char* type) {
        Find("Player/HUD")->AddComponentObject(engine::ComponentRegistry::Global().Create(type), true);
    }
};

struct MouseCase {
    Vector2 mouse;
    bool fire;
};
class MouseCheckArea : public AlternativeFire, public ::testing::WithParamInterface<MouseCase> {};

// No mouse button is pressed: the pointer's position alone holds fire.
TEST_P(MouseCheckArea, HoldsFireOnlyStrictlyInsideItsRectangle) {
    Add("MouseCheck");
    Input::QueueMouseMove(GetParam().mouse);
    world.Step();
    EXPECT_EQ(wc().fireButton, GetParam().fire);
}

// The pairs straddle the edges. In x, 1074 and 1300 are out while 1075 and 1299.5 are in; in y,
// 211 and 433 are out while 432.5 is in.
INSTANTIATE_TEST_SUITE_P(AlternativeFire, MouseCheckArea,
                         ::testing::Values(MouseCase{{1074, 300}, false}, MouseCase{{1075, 300}, true},
                                           MouseCase{{1299.5f, 432.5f}, true}, MouseCase{{1300, 300}, false},
                                           MouseCase{{1200, 211}, false}, MouseCase{{1200, 433}, false}));

TEST_F(AlternativeFire, ButtonGuiReleasesOnAnyTouchThatEnds) {
    Add("ButtonGUI");
    Input::QueueTouchDown(0, {1100, 600});  // over nothing but the look area
    world.Step();
    EXPECT_TRUE(wc().fireButton);
    // Finger 0 stays down from here to the end, so the release below can only come from this
    // second finger being lifted.
    Input::QueueTouchDown(1, {300, 600});
    world.Step();
    Input::QueueTouchUp(1, {300, 600});
    world.Step();
    EXPECT_FALSE(wc().fireButton) << "a finger lifted elsewhere releases fire";
    EXPECT_TRUE(world.LogContains("(")) << "the pointer position is logged";
    // Same height as the first touch, which did fire at x = 1100, so only x can account for the
    // different result.
    Input::QueueTouchDown(2, {1250, 600});
    world.Step();
    EXPECT_FALSE(wc().fireButton) << "x = 1250 is outside the band";
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

TEST_F(Look, TheFireDragFollowsItsOwnFingerWhenTheStickFingerLifts) {
    Input::QueueTouchDown(0, {250, 200});  // the stick
    world.Step();
    const Vector2 fire = Centre(kFire);
    Input::QueueTouchDown(1, fire);
    world.Step();
    // The mouse is parked far from the fire button, so a drag measured from the pointer instead of
    // finger 1 would give a turn nowhere near the 50 pixels expected.
    Input::QueueMouseMove({10, 10});
    Input::QueueTouchUp(0, {250, 200});
    world.Step();
    const float before = yaw();
    Input::QueueTouchMove(1, fire + Vector2(-50, 0));
    world.Step(2);
    EXPECT_NEAR(yaw() - before, -50 * bodyLook().sensitivityXFire, 1e-3) << "no jump to the mouse position";
    Input::QueueTouchUp(1, fire);
    world.Step();
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

TEST_F(Look, TheMouseLooksAndFiresOnADesktop) {
    Input::QueueMouseMove({640, 500});
    Input::QueueMouseButton(0, true);
    world.Step();
    Input::QueueMouseMove({600, 500});
    world.Step(2);
    EXPECT_NEAR(yaw(), -40 * bodyLook().sensitivityXNormal, 1e-3);
    // Released before the pointer travels to the fire button; otherwise that trip would be one
    // more look drag.
    Input::QueueMouseButton(0, false);
    world.Step();
    Input::QueueMouseMove(Centre(kFire));
    Input::QueueMouseButton(0, true);
    world.Step();
    EXPECT_TRUE(wc().fireButton);
    Input::QueueMouseButton(0, false);
    world.Step();
    EXPECT_FALSE(wc().fireButton);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

TEST_F(Movement, WallsStopTheBody) {
    // The north wall's inner face is at z = 19.75; the body is 0.35 thick around its centre.
    player()->transform().SetPosition({0, 1, 17});
    world.Step(2, kStep);
    Stick({0, 120});
    // Two seconds at 6 metres per second would cover 12 m, but the body meets the wall after 2.4
    // m, at 19.75 - 0.35 = 19.4, and spends the rest pushing against it.
    world.Step(100, kStep);
    EXPECT_NEAR(position().z, 19.75f - 0.35f, 0.05f);
    EXPECT_NEAR(position().y, 1, 0.05f) << "standing on the floor";
}

TEST_F(Movement, ATossThrowsThePlayerBackAndUp) {
    const engine::Vector3 start = position();
    wc().Tossed();
    // A tenth of a second catches the player still in the air; the 100 steps further down add two
    // seconds for the landing.
    world.Step(5, kStep);
    EXPECT_LT(position().z, start.z - 0.05f) << "backwards (the player faces +z)";
    EXPECT_GT(position().y, start.y + 0.005f);
    world.Step(100, kStep);
    EXPECT_NEAR(position().y, start.y, 0.05f) << "and lands again";
    EXPECT_GT(start.z - position().z, 1.0f) << "a knock-back the player feels";
}

}  // namespace
}  // namespace playertest
