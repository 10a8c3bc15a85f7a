/*
 * Drives an on-screen stick with scripted touches and mouse moves and checks the axes it reports.
 * The fixture builds a touch area holding a round base and its handle, plus a separate button for
 * a second thumb. A press claims the stick for one pointer, drags of that pointer set the handle
 * and the axes, and its release or the hiding of the area brings both axes to zero. Positions have
 * their origin at the bottom left, and screen pixels equal reference pixels until a test resizes
 * the screen.
 */
#include "engine/ui/joystick.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::Input;
using engine::Joystick;
using engine::JoystickMode;

class Stick : public UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        // The stick's area: the bottom-left 500 x 400; its base centred at (200, 180).
        area = Widget(canvas, "StickArea", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 400});
        // Alpha 0 keeps the image unseen, yet it gives the whole area something to press, also
        // outside the base.
        AddImage(area, {1, 1, 1, 0});
        GameObject* bg = Box(area, "Background", {200, 180}, {220, 220});
        AddImage(bg)->shape = engine::ImageShape::Circle;
        // Anchors and pivot are all at the middle, so the handle's anchoredPosition is its offset
        // from the base's centre and (0, 0) is its rest position.
        GameObject* knob = Widget(bg, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
        AddImage(knob)->shape = engine::ImageShape::Circle;
        stick = area->AddComponent<Joystick>();
        stick->handleRange = 100;
        stick->deadZone = 0.1f;
        stick->background = bg->GetComponent<RectTransform>();
        stick->handle = knob->GetComponent<RectTransform>();
        button = Box(canvas, "Fire", {1100, 200}, {180, 180});
        AddImage(button);
        button->AddComponent<engine::Button>();
    }
    Vector2 Axes() const { return stick->Direction(); }
    GameObject* canvas = nullptr;
    GameObject* area = nullptr;
    GameObject* button = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(Stick, AxesFollowTheFingerWithDeadZoneAndRange) {
    struct Case {
        Vector2 offset;  // from the base's centre, reference pixels
        Vector2 expected;
    };
    // Travel beyond the dead zone is stretched back to 0..1: a pull of 50 out of 100 is 0.5, and
    // (0.5 - 0.1) / 0.9 gives about 0.444.
    const float half = (0.5f - 0.1f) / 0.9f;
    // The offset (5, 5) is about 7 pixels long, under the dead zone's 10, so it reads zero. (60,
    // 80) is exactly 100 long and keeps its direction at full strength, which shows that the range
    // is a circle and not a square.
    const Case cases[] = {
        {{100, 0}, {1, 0}}, {{0, 100}, {0, 1}}, {{-100, 0}, {-1, 0}},     {{0, -50}, {0, -half}},
        {{5, 5}, {0, 0}},   {{300, 0}, {1, 0}}, {{60, 80}, {0.6f, 0.8f}},
    };
    for (const Case& k : cases) {
        Tap(0, {200, 180});
        EXPECT_EQ(Axes(), Vector2(0, 0));  // a fixed stick starts centred
        Drag(0, Vector2(200, 180) + k.offset);
        EXPECT_NEAR(stick->Horizontal(), k.expected.x, 1e-4) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(stick->Vertical(), k.expected.y, 1e-4) << k.offset.x << "," << k.offset.y;
        const float len = glm::length(k.offset);
        const Vector2 knob = stick->handle->anchoredPosition;
        // The dead zone affects the axes only: at (5, 5) the handle has still moved about 7
        // pixels.
        EXPECT_NEAR(glm::length(knob), std::min(len, 100.f), 1e-3);  // the handle stops at the range
        Lift(0, Vector2(200, 180) + k.offset);
        EXPECT_EQ(Axes(), Vector2(0, 0));
        EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0, 0));
    }
}

TEST_F(Stick, RangeIsInReferencePixels) {
    engine::Screen::SetActualSize(2560, 1440);  // twice the reference size
    // A frame has to run before screenRect is read directly, or it would still hold the layout of
    // the old screen size.
    world.Step();
    const Vector2 centre = stick->background->screenRect.center();
    EXPECT_EQ(centre, Vector2(400, 360));
    Tap(0, centre);
    Drag(0, centre + Vector2(100, 0));  // 50 reference pixels
    EXPECT_NEAR(stick->Horizontal(), (0.5f - 0.1f) / 0.9f, 1e-4);
}

// The first pointer owns the stick until it is lifted, so presses, drags and releases of pointers
// 1 and 2 must change neither the axes nor pointerId.
TEST_F(Stick, ASecondFingerDoesNotDisturbIt) {
    Tap(0, {200, 180});
    Drag(0, {300, 180});
    Tap(1, {1100, 200});  // fire with the other thumb
    EXPECT_TRUE(button->GetComponent<engine::Button>()->pressed());
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4);
    Tap(2, {120, 100});  // a third finger on the stick's area is ignored
    Drag(2, {120, 300});
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4);
    EXPECT_EQ(stick->pointerId(), 0);
    Lift(2, {120, 300});
    EXPECT_TRUE(stick->pressed());
    Lift(1, {1100, 200});
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4);
    Lift(0, {300, 180});
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(Stick, FloatingStickJumpsToTheFingerAndGoesBack) {
    stick->mode = JoystickMode::Floating;
    // This point is inside the area but outside the base, which covers x 90 to 310 and y 70 to
    // 290. The base moves under the finger, so the press itself gives no deflection.
    Tap(0, {400, 300});
    EXPECT_EQ(Axes(), Vector2(0, 0));
    world.Step();
    EXPECT_EQ(stick->background->screenRect.center(), Vector2(400, 300));
    Drag(0, {400, 400});
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4);
    Lift(0, {400, 400});
    world.Step();
    EXPECT_EQ(stick->background->screenRect.center(), Vector2(200, 180));
}

TEST_F(Stick, SnappingGivesEightDirections) {
    // Snapped axes are whole numbers, hence the exact comparison below. (80, 20) is 14 degrees off
    // the horizontal and snaps to it, while (-70, 50) is about 35 degrees off and becomes a
    // diagonal. Diagonals are (1, 1), not scaled to length 1, and the dead zone still holds for
    // (3, 2).
    stick->snapX = stick->snapY = true;
    struct Case {
        Vector2 offset, expected;
    };
    const Case cases[] = {
        {{80, 20}, {1, 0}}, {{60, 60}, {1, 1}}, {{-20, -90}, {0, -1}}, {{-70, 50}, {-1, 1}}, {{3, 2}, {0, 0}}};
    for (const Case& k : cases) {
        Tap(0, {200, 180});
        Drag(0, Vector2(200, 180) + k.offset);
        EXPECT_EQ(Axes(), k.expected) << k.offset.x << "," << k.offset.y;
        Lift(0, {0, 0});
    }
}

TEST_F(Stick, HidingTheStickOrLosingThePointerReturnsItToZero) {
    Tap(0, {200, 180});
    Drag(0, {200, 280});
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4);
    // The axes must drop at once, with no frame run in between. Showing the area again does not
    // revive the press although the finger is still down.
    area->SetActive(false);
    EXPECT_EQ(Axes(), Vector2(0, 0));
    area->SetActive(true);
    Drag(0, {200, 80});
    EXPECT_EQ(Axes(), Vector2(0, 0));  // the press ended when it was hidden
    Lift(0, {200, 80});

    // The move is queued ahead of the button so that the press lands on the stick. The mouse then
    // steers it like a finger, under pointer id -1.
    Input::QueueMouseMove({200, 180});
    Input::QueueMouseButton(0, true);
    world.Step();
    Input::QueueMouseMove({100, 180});
    world.Step();
    EXPECT_NEAR(stick->Horizontal(), -1, 1e-4);
    EXPECT_EQ(stick->pointerId(), -1);
    Input::QueueMouseButton(0, false);
    world.Step();
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(Stick, FixedStepsOfTheSameFrameSeeTheNewAxes) {
    struct Reader : engine::Component {
        Joystick* stick = nullptr;
        float seen = 0;
        // Keeps the value of the latest fixed step. The stick pointer is not checked here, so it
        // must be set before a frame runs.
        void FixedUpdate() override { seen = stick->Vertical(); }
    };
    auto* reader = world.engine().CreateObject("Player")->AddComponent<Reader>();
    reader->stick = stick;
    Tap(0, {200, 180});
    engine::Input::QueueTouchMove(0, {200, 280});
    world.Step(2);  // the first of these frames moves the finger and runs a fixed step
    EXPECT_NEAR(reader->seen, 1, 1e-4);
}

}  // namespace
}  // namespace uitest
