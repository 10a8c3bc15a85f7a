// The demo HUD scene from the game's own content folder: its touch targets are large, apart and
// on screen at common phone sizes, and its pause button works.
#include "engine/ui/joystick.h"
#include "support/shipped_assets.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class DemoScene : public UiTest {
protected:
    void SetUp() override {
        // The shipped folders have to be set before LoadScene, which looks the scene up by name. A
        // failed assertion in SetUp makes googletest skip the test body, so the tests can use the
        // scene's objects directly.
        test::UseShippedAssets();
        ASSERT_TRUE(world.LoadScene("UiDemo"));
        // The pause test reads screen rectangles without calling Layout itself, so it relies on
        // this frame.
        world.Step();
    }
    std::vector<GameObject*> Buttons() {
        std::vector<GameObject*> out;
        for (auto* b : world.engine().Find("Canvas")->GetComponentsInChildren<engine::Button>())
            out.push_back(&b->gameObject());
        return out;
    }
};

TEST_F(DemoScene, TouchTargetsAreLargeApartAndOnScreen) {
    const int sizes[][2] = {{1280, 720}, {2400, 1080}, {1920, 1080}, {1024, 768}, {2960, 1440}};
    for (const auto& s : sizes) {
        engine::Screen::SetActualSize(s[0], s[1]);
        // No frame runs between the new screen size and the checks, so the rectangles are brought
        // up to date by hand.
        ui->Layout();
        const float scale = world.engine().Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor;
        const std::string where = std::to_string(s[0]) + "x" + std::to_string(s[1]);
        std::vector<GameObject*> targets = Buttons();
        // The stick has to be added separately, because Buttons() gathers Button components. The
        // minimum of nine below is thus eight buttons and the stick.
        targets.push_back(world.engine().Find("Canvas/HUD/StickArea"));
        ASSERT_GE(targets.size(), 9u);
        for (size_t i = 0; i < targets.size(); ++i) {
            const Rect a = targets[i]->GetComponent<RectTransform>()->screenRect;
            // The minimum height is 88 canvas units, so it grows with the canvas: at a scale of
            // 1.5 it is 132 pixels. The small allowance absorbs float rounding.
            EXPECT_GE(a.height, 88 * scale - 1e-3) << targets[i]->name << " " << where;
            EXPECT_GE(a.x, 0) << targets[i]->name << " " << where;
            EXPECT_GE(a.y, 0) << targets[i]->name << " " << where;
            EXPECT_LE(a.x + a.width, static_cast<float>(s[0])) << targets[i]->name << " " << where;
            EXPECT_LE(a.y + a.height, static_cast<float>(s[1])) << targets[i]->name << " " << where;
            // Starting at i + 1 tests a pair once and never a target against itself.
            for (size_t j = i + 1; j < targets.size(); ++j)
                EXPECT_FALSE(a.Overlaps(targets[j]->GetComponent<RectTransform>()->screenRect))
                    << targets[i]->name << " and " << targets[j]->name << " at " << where;
        }
        // Stick bottom-left, fire button bottom-right.
        const Rect stick = world.engine().Find("Canvas/HUD/StickArea")->GetComponent<RectTransform>()->screenRect;
        const Rect fire = world.engine().Find("Canvas/HUD/FireButton")->GetComponent<RectTransform>()->screenRect;
        EXPECT_LT(stick.center().x, static_cast<float>(s[0]) / 2) << where;
        // Y grows upward, so a centre below half the height is in the lower half.
        EXPECT_LT(stick.center().y, static_cast<float>(s[1]) / 2) << where;
        EXPECT_GT(fire.center().x, static_cast<float>(s[0]) * 0.75f) << where;
        EXPECT_LT(fire.center().y, static_cast<float>(s[1]) / 2) << where;
    }
}

TEST_F(DemoScene, PauseOpensThePanelAndResumeClosesIt) {
    GameObject* panel = world.engine().Find("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    const Vector2 pause =
        world.engine().Find("Canvas/HUD/PauseButton")->GetComponent<RectTransform>()->screenRect.center();
    Tap(0, pause);
    Lift(0, pause);
    EXPECT_TRUE(panel->activeSelf());
    // The panel covers the HUD: the fire button is out of reach under it.
    const Vector2 fire =
        world.engine().Find("Canvas/HUD/FireButton")->GetComponent<RectTransform>()->screenRect.center();
    EXPECT_EQ(ui->Raycast(fire), panel);
    // Looked up after the panel has opened, when the button is part of the active tree.
    const Vector2 resume =
        world.engine().Find("Canvas/PausePanel/ResumeButton")->GetComponent<RectTransform>()->screenRect.center();
    Tap(1, resume);
    Lift(1, resume);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DemoScene, TheStickDrivesItsAxes) {
    auto* stick = world.engine().Find("Canvas/HUD/StickArea")->GetComponent<engine::Joystick>();
    ASSERT_NE(stick, nullptr);
    Tap(0, {300, 250});
    // The finger moves 150 pixels straight up with x unchanged, which has to be enough for full
    // deflection.
    Drag(0, {300, 400});
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4);
    EXPECT_FALSE(ui->drawList().vertices.empty());
    Lift(0, {300, 400});
    // Compared exactly: a released stick returns to zero, with no remainder of the drag.
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

}  // namespace
}  // namespace uitest
