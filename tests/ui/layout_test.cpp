/*
 * Checks where the canvas layout puts widgets on the screen, as rectangles in screen pixels with
 * the origin at the bottom left. The canvas derives a scale from the screen size against a 1280 x
 * 720 reference, and each widget's rectangle then follows from its parent's through anchors,
 * pivot, position and size. The tests cover the scale first, then single widgets, nesting, local
 * transforms and last a canvas loaded from a scene. Expected numbers are worked out by hand, so a
 * change to the reference size changes nearly all of them.
 */
#include <cmath>

#include "engine/data/component_registry.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::Canvas;
using engine::Screen;

class Layout : public UiTest {};

// The scale is (w / 1280) to the power 1 - match, times (h / 720) to the power match. For 2400 x
// 1080 at 0.5 that is sqrt(1.875 * 1.5), about 1.677. A plain average would give 1.6875, which the
// tolerance tells apart.
TEST_F(Layout, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match, expected;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1},    {2560, 1440, 0.5f, 2},       {1920, 1080, 0, 1.5f},
        {2400, 1080, 0, 1.875f}, {2400, 1080, 1, 1.5f},       {2400, 1080, 0.5f, std::sqrt(1.875f * 1.5f)},
        {640, 360, 0.5f, 0.5f},  {1024, 768, 1, 768.f / 720},
    };
    GameObject* c = MakeCanvas();
    for (const Case& k : cases) {
        Screen::SetActualSize(k.w, k.h);
        c->GetComponent<Canvas>()->matchWidthOrHeight = k.match;
        ui->Layout();
        EXPECT_NEAR(c->GetComponent<Canvas>()->scaleFactor, k.expected, 1e-4)
            << k.w << "x" << k.h << " match " << k.match;
    }
}

TEST_F(Layout, PanelAnchoredBottomRightAtTwoScreenSizes) {
    GameObject* canvas = MakeCanvas();
    // 20 reference pixels in from the bottom-right corner, 300 x 100.
    GameObject* panel = Widget(canvas, "Panel", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 100});
    // A child filling the panel with a 10 px margin.
    GameObject* inner = Widget(panel, "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});

    ExpectRect(RectOf(panel), 960, 20, 300, 100, "720p");
    // Between stretched anchors sizeDelta is added to the anchor span, so -20 means a margin of 10
    // on each side: 300 - 20 = 280 wide, starting at 960 + 10.
    ExpectRect(RectOf(inner), 970, 30, 280, 80, "720p inner");

    // Offsets and sizes scale together, while the anchor stays on the real corner: 1920 - 20 * 1.5
    // - 300 * 1.5 = 1440.
    Screen::SetActualSize(1920, 1080);  // scale 1.5
    ExpectRect(RectOf(panel), 1440, 30, 450, 150, "1080p");
    ExpectRect(RectOf(inner), 1455, 45, 420, 120, "1080p inner");

    // A wide phone keeps the panel in its corner.
    Screen::SetActualSize(2400, 1080);
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;  // scale 1.5
    ExpectRect(RectOf(panel), 2400 - 30 - 450, 30, 450, 150, "wide");
}

// Size is the anchor span plus sizeDelta. The pivot picks a point within the span, the position
// shifts it, and the widget's own pivot is placed there. In the stretched case the size is 1280 -
// 40 by 720 - 40, the centre moves to (650, 360), and the corner is therefore (30, 20).
TEST_F(Layout, AnchorsPivotAndStretch) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        Vector2 aMin, aMax, pivot, pos, size;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},  // centred
        {{0, 1}, {0, 1}, {0, 1}, {16, -16}, {300, 40}, {16, 664, 300, 40}},                    // top-left
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {400, 60}, {440, 650, 400, 60}},           // top-centre
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}, {0, 0, 1280, 50}},                        // bottom strip
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -40}, {30, 20, 1240, 680}},              // stretched, shifted
        {{0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0}, {320, 180, 640, 360}},        // anchor box
    };
    for (const Case& k : cases) {
        GameObject* w = Widget(canvas, "W", k.aMin, k.aMax, k.pivot, k.pos, k.size);
        const Rect r = RectOf(w);
        ExpectRect(r, k.expected.x, k.expected.y, k.expected.width, k.expected.height);
        // Each case reuses the same canvas and name, so the old widget is destroyed and a frame
        // run before the next one is made.
        engine::Destroy(w);
        world.Step();
    }
}

TEST_F(Layout, LocalPositionOffsetsAndLocalScaleScalesAboutThePivot) {
    GameObject* canvas = MakeCanvas();
    GameObject* w = Widget(canvas, "W", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject* child = Widget(w, "Child", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    // The local position adds to the anchored one: the centre goes from (640, 360) to (340, 560),
    // so the corner is at (290, 510).
    w->transform().SetLocalPosition({-300, 200, 0});  // a blood splash moved by code
    ExpectRect(RectOf(w), 290, 510, 100, 100);
    // The pivot at (340, 560) stays put and the box grows around it, to a corner at 340 - 100 =
    // 240. The child's offset of 10 doubles to 20, giving x = 260.
    w->transform().SetLocalScale({2, 2, 1});
    ExpectRect(RectOf(w), 240, 460, 200, 200);
    ExpectRect(RectOf(child), 260, 480, 40, 40);  // the child's reference pixels scale too
    EXPECT_FLOAT_EQ(child->GetComponent<RectTransform>()->screenScale.x, 2);
}

TEST_F(Layout, ObjectsWithoutRectTransformPassTheirParentsRectOn) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Widget(canvas, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    // The group has no rectangle of its own. The leaf's top-right anchor must therefore resolve to
    // the panel's corner at (300, 300), not to the canvas's.
    GameObject* group = world.engine().CreateObject("Group", &panel->transform());
    GameObject* leaf = Widget(group, "Leaf", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    ExpectRect(RectOf(leaf), 250, 250, 50, 50);
}

TEST_F(Layout, WidgetsReadFromASceneFile) {
    // The scene names no reference size, so the expected scale of 2, from 1440 / 720, also relies
    // on the canvas default. The margin of 24 becomes 48 and the 320 x 56 box becomes 640 x 112.
    world.WriteScene("Hud",
                     R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}],
        "children": [{"name": "Cash", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-24, -24], "sizeDelta": [320, 56]},
            {"type": "Text", "text": "Cash : 250", "fontSize": 36, "alignment": "UpperRight", "bold": true}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Hud"));
    Screen::SetActualSize(2560, 1440);
    // The rectangle is read straight from the component below, so a frame must lay it out at the
    // new size first.
    world.Step();
    GameObject* cash = world.engine().Find("Canvas/Cash");
    ASSERT_NE(cash, nullptr);
    ExpectRect(cash->GetComponent<RectTransform>()->screenRect, 2560 - 48 - 640, 1440 - 48 - 112, 640, 112);
}

}  // namespace
}  // namespace uitest
