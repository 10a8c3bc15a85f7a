/*
 * Checks which widget receives a pointer's press and release. A press goes to the topmost graphic
 * under the pointer, or to the button that graphic sits on, and the widget hit is remembered for
 * that pointer id. The release goes back to the remembered widget wherever the pointer is by then,
 * with a flag telling whether it ended over it. Tests read the outcome from a PointerLog beside
 * each button, from the button's pressed state or from the UI system's own queries. Log counts add
 * up over a whole test, so later expectations include the earlier presses.
 */
#include "engine/core/engine.h"
#include "engine/ui/joystick.h"
#include "support/probe.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::Input;

class Routing : public UiTest {
protected:
    void SetUp() override { canvas = MakeCanvas(); }
    // A button object with an image and a pointer log.
    GameObject* MakeButton(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* b = Box(parent, name, centre, size);
        AddImage(b);
        b->AddComponent<engine::Button>();
        b->AddComponent<PointerLog>();
        return b;
    }
    // Dereferences without a check, so the object must carry a PointerLog, as those from
    // MakeButton do.
    PointerLog& LogOf(GameObject* o) { return *o->GetComponent<PointerLog>(); }
    GameObject* canvas = nullptr;
};

TEST_F(Routing, TheTopmostWidgetTakesThePress) {
    GameObject* back = MakeButton(canvas, "Back", {400, 300}, {300, 300});
    GameObject* front = MakeButton(canvas, "Front", {450, 300}, {100, 100});  // later sibling: on top
    // The point lies inside both buttons. Only the front one may log the press; it is not passed
    // on to the one behind.
    Tap(0, {450, 300});
    EXPECT_EQ(LogOf(front).downs(), 1);
    EXPECT_EQ(LogOf(back).downs(), 0);
    Lift(0, {450, 300});
    // A new pointer id is used for each press that is still held, so the presses stay independent.
    Tap(1, {300, 300});  // only the back one is there
    EXPECT_EQ(LogOf(back).downs(), 1);
    EXPECT_EQ(LogOf(back).entries[0].e.pointerId, 1);

    // A canvas with a higher sorting order is on top even if it came first in the scene.
    GameObject* overlay = MakeCanvas("Overlay", 5);
    GameObject* cover = MakeButton(overlay, "Cover", {450, 300}, {50, 50});
    // Sorting order decides before scene order does: 5 for the overlay beats 1 here, so the front
    // button's count stays at 1.
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 1;
    Tap(2, {450, 300});
    EXPECT_EQ(LogOf(cover).downs(), 1);
    EXPECT_EQ(LogOf(front).downs(), 1);
}

// The icon and the label cover the button and lie on top of it, but have no button of their own.
// The press must climb to the parent, and PressedObject must name the button, not the graphic that
// was hit.
TEST_F(Routing, GraphicsOnAButtonPassThePressToIt) {
    GameObject* fire = MakeButton(canvas, "Fire", {1100, 200}, {200, 200});
    GameObject* icon = Widget(fire, "Icon", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    AddImage(icon)->shape = engine::ImageShape::Icon;
    icon->GetComponent<engine::Image>()->icon = "fire";
    GameObject* label = Widget(fire, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->AddComponent<engine::Text>()->text = "FIRE";
    Tap(0, {1100, 200});
    EXPECT_EQ(LogOf(fire).downs(), 1);
    EXPECT_TRUE(fire->GetComponent<engine::Button>()->pressed());
    EXPECT_EQ(ui->PressedObject(0), fire);
}

TEST_F(Routing, ReleaseGoesToThePressedWidgetWherever) {
    GameObject* a = MakeButton(canvas, "A", {200, 200}, {100, 100});
    GameObject* b = MakeButton(canvas, "B", {600, 200}, {100, 100});
    int clicks = 0, releases = 0;
    struct Counter : engine::Component {
        // Both pointers lead to locals of the test and are used unchecked. They must be set before
        // the first release, and every press here is lifted before the test returns.
        int* clicks;
        int* releases;
        void OnPointerUp(const engine::PointerEvent& e) override {
            ++*releases;
            if (e.overPressedWidget) ++*clicks;
        }
    };
    auto* counter = a->AddComponent<Counter>();
    counter->clicks = &clicks;
    counter->releases = &releases;

    Tap(0, {200, 200});
    Drag(0, {600, 200});
    Lift(0, {600, 200});  // over B
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
    // B was under the finger at the release but never pressed, so it gets no event at all, neither
    // a down nor an up.
    EXPECT_EQ(LogOf(b).entries.size(), 0u);
    EXPECT_FALSE(LogOf(a).entries.back().down);
    // The event carries the true release point, not one moved back onto the pressed widget.
    EXPECT_EQ(LogOf(a).entries.back().e.position, Vector2(600, 200));

    // Off the screen altogether.
    Tap(0, {200, 200});
    Lift(0, {-50, 2000});
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(clicks, 0);

    Tap(0, {200, 200});
    // Ten pixels of drift stay inside A, which spans 150 to 250 on both axes, so this counts as a
    // click.
    Lift(0, {210, 190});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, TwoFingersOnTwoButtonsAtOnce) {
    GameObject* fire = MakeButton(canvas, "Fire", {1100, 200}, {150, 150});
    GameObject* reload = MakeButton(canvas, "Reload", {900, 120}, {100, 100});
    // Both touches are queued before a single frame, so one frame has to deliver two presses to
    // two widgets.
    Input::QueueTouchDown(0, {1100, 200});
    Input::QueueTouchDown(1, {900, 120});
    world.Step();
    EXPECT_TRUE(fire->GetComponent<engine::Button>()->pressed());
    EXPECT_TRUE(reload->GetComponent<engine::Button>()->pressed());
    Lift(0, {1100, 200});
    EXPECT_FALSE(fire->GetComponent<engine::Button>()->pressed());
    EXPECT_TRUE(reload->GetComponent<engine::Button>()->pressed());
    EXPECT_EQ(LogOf(fire).entries.back().e.pointerId, 0);
    // The point is far from the button; the pointer id alone ties this release to it.
    Lift(1, {0, 0});
    EXPECT_FALSE(reload->GetComponent<engine::Button>()->pressed());
    EXPECT_EQ(LogOf(reload).entries.back().e.pointerId, 1);
}

TEST_F(Routing, TwoFingersOnOneButtonReleaseItOnceWithTheLast) {
    // The arguments 1, 10 and 100 let one sum show which events ran and how often: 111 means one
    // press, one release and one click. A second press or an early release would show up as
    // another total.
    world.WriteScene("S", R"({"objects": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Fire", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 360], "sizeDelta": [200, 200]},
            {"type": "Image"},
            {"type": "Button", "onPress": [{"target": "Target", "method": "Ping", "arg": 1}],
                               "onRelease": [{"target": "Target", "method": "Ping", "arg": 10}],
                               "onClick": [{"target": "Target", "method": "Ping", "arg": 100}]}]}]}]})");
    ASSERT_TRUE(world.LoadScene("S"));
    world.Step();
    auto* probe = world.engine().Find("Target")->GetComponent<test::Probe>();
    Tap(0, {640, 360});
    Tap(1, {660, 340});
    EXPECT_EQ(probe->pings, 1);  // one press
    Lift(0, {640, 360});
    EXPECT_EQ(probe->pings, 1);  // still held by the other finger
    Lift(1, {660, 340});
    EXPECT_EQ(probe->pings, 1 + 10 + 100);
}

TEST_F(Routing, TheMouseIsPointerMinusOne) {
    GameObject* b = MakeButton(canvas, "B", {640, 360}, {200, 100});
    Input::QueueMouseMove({650, 370});
    Input::QueueMouseButton(0, true);
    world.Step();
    // Stops the test here if nothing was logged, since entries[0] would otherwise read past the
    // end of the log.
    ASSERT_EQ(LogOf(b).downs(), 1);
    EXPECT_EQ(LogOf(b).entries[0].e.pointerId, -1);
    EXPECT_EQ(LogOf(b).entries[0].e.position, Vector2(650, 370));
    Input::QueueMouseButton(1, true);  // other buttons are not pointers
    world.Step();
    EXPECT_EQ(LogOf(b).downs(), 1);
    // (900, 600) is outside the button, which spans x 540 to 740 and y 310 to 410, so the release
    // arrives with overPressedWidget false.
    Input::QueueMouseMove({900, 600});
    Input::QueueMouseButton(0, false);
    world.Step();
    ASSERT_EQ(LogOf(b).ups(), 1);
    EXPECT_EQ(LogOf(b).entries.back().e.pointerId, -1);
    EXPECT_FALSE(LogOf(b).entries.back().e.overPressedWidget);
}

TEST_F(Routing, InactiveDisabledAndDestroyedWidgets) {
    GameObject* under = MakeButton(canvas, "Under", {640, 360}, {400, 400});
    // As the later sibling it lies on top of the other button, and would take the presses at the
    // centre if it were active.
    GameObject* hidden = MakeButton(canvas, "Hidden", {640, 360}, {100, 100});
    hidden->SetActive(false);
    Tap(0, {640, 360});
    EXPECT_EQ(LogOf(under).downs(), 1);  // the hidden one is not there
    Lift(0, {640, 360});

    // An image that does not take pointers lets them through.
    hidden->SetActive(true);
    hidden->GetComponent<engine::Image>()->raycastTarget = false;
    // The button is disabled as well as its image made transparent to pointers, so neither part
    // may claim the press meant for the one underneath.
    hidden->GetComponent<engine::Button>()->SetEnabled(false);
    Tap(0, {640, 360});
    EXPECT_EQ(LogOf(under).downs(), 2);
    Lift(0, {640, 360});

    // Hidden while held: the release still arrives (not over it), so held flags come back down.
    Tap(0, {640, 360});
    under->SetActive(false);
    world.Step();
    Lift(0, {640, 360});
    // One release for each of the three presses so far: hiding the widget neither loses its
    // release nor sends a second one.
    EXPECT_EQ(LogOf(under).ups(), 3);
    EXPECT_FALSE(LogOf(under).entries.back().e.overPressedWidget);
    EXPECT_FALSE(under->GetComponent<engine::Button>()->pressed());

    // Destroyed while held: the press is dropped quietly.
    under->SetActive(true);
    // Lower than the other presses on purpose: y = 200 is inside the large button, which starts at
    // 160, but clear of the small one, which is active again and starts at 310.
    Tap(0, {640, 200});
    EXPECT_EQ(ui->PressedObject(0), under);
    engine::Destroy(under);
    // Once this frame has run the destroyed button must not be touched, so the last check asks the
    // UI system and not the object.
    world.Step();
    Lift(0, {640, 200});
    EXPECT_EQ(ui->PressedObject(0), nullptr);
}

TEST_F(Routing, OddTouchesAreSurvivedQuietly) {
    GameObject* b = MakeButton(canvas, "B", {640, 360}, {200, 200});
    // No press is on record for pointer 3, so its end must not reach the widget it happens to be
    // over.
    Lift(3, {640, 360});  // ends without starting
    EXPECT_EQ(LogOf(b).entries.size(), 0u);
    Tap(0, {640, 360});
    Input::Reset();  // the pointer vanishes without an end
    // The frame finds the held pointer gone and ends its press. Without that the button would stay
    // pressed for good.
    world.Step();
    EXPECT_EQ(LogOf(b).ups(), 1);
    EXPECT_FALSE(b->GetComponent<engine::Button>()->pressed());
    // A tap that misses every widget reaches nothing, and a later tap works as usual.
    Tap(1, {10, 10});
    Lift(1, {10, 10});
    Tap(2, {640, 360});
    // Counts the press before the reset and the one just made; the tap at (10, 10) added none.
    EXPECT_EQ(LogOf(b).downs(), 2);
}

TEST_F(Routing, IsPointerOverUi) {
    GameObject* b = MakeButton(canvas, "B", {1100, 200}, {200, 200});
    GameObject* label = Box(canvas, "Label", {640, 680}, {400, 60});
    label->AddComponent<engine::Text>()->text = "WAVE 3";
    EXPECT_TRUE(ui->IsPointerOverUi({1100, 200}));
    EXPECT_FALSE(ui->IsPointerOverUi({400, 400}));
    EXPECT_FALSE(ui->IsPointerOverUi({640, 680}));  // plain labels let pointers through
    // Raycast returns the object hit, here for a point off the button's centre but within its 1000
    // to 1200 by 100 to 300 box.
    EXPECT_EQ(ui->Raycast({1150, 250}), b);
    b->SetActive(false);
    // Asked right after hiding, with no frame in between, so the query has to look at the current
    // active state.
    EXPECT_FALSE(ui->IsPointerOverUi({1100, 200}));
}

}  // namespace
}  // namespace uitest
