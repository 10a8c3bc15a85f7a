// Canvases and the screen's safe area: a canvas that respects it fits its reference layout into
// the safe rectangle (its scale from that rectangle's size), one that does not spans the screen, and
// a nested canvas that ignores it spans the screen again inside a safe one. The safe rectangle
// never turns negative, and a touch drag is scaled by the display's density.
#include <cmath>

#include "ui_fixture.h"

namespace uitest {
namespace {

class SafeAreaTest : public UiTest {
protected:
    ~SafeAreaTest() override {
        engine::Screen::SetSafeAreaInsets({});
        engine::Screen::SetDpi(0);
    }
};

TEST_F(SafeAreaTest, ASafeCanvasFitsItsLayoutIntoTheSafeRectangle) {
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<engine::Canvas>()->respectSafeArea = true;
    GameObject* topRight = Widget(canvas, "TopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    GameObject* bottomLeft = Widget(canvas, "BottomLeft", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    GameObject* fill = Widget(canvas, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A shade inside the safe canvas that belongs to the whole screen, and a widget on it.
    GameObject* shade = Widget(canvas, "Shade", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    shade->AddComponent<engine::Canvas>()->respectSafeArea = false;
    GameObject* onShade = Widget(shade, "OnShade", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});

    const struct Case {
        const char* name;
        int w, h;
        engine::Screen::Insets insets;
    } cases[] = {
        {"no insets at 720p", 1280, 720, {}},
        {"notch on the right of a 20:9 phone", 2400, 1080, {0, 0, 90, 0}},
        {"notch on the left of a 20:9 phone", 2400, 1080, {90, 0, 0, 0}},
        {"every edge", 2400, 1080, {90, 30, 60, 40}},
        {"a tablet's home bar", 2048, 1536, {0, 0, 0, 40}},
    };
    for (const Case& c : cases) {
        engine::Screen::SetActualSize(c.w, c.h);
        engine::Screen::SetSafeAreaInsets(c.insets);
        const float sx = static_cast<float>(c.insets.left), sy = static_cast<float>(c.insets.bottom);
        const float sw = static_cast<float>(c.w - c.insets.left - c.insets.right);
        const float sh = static_cast<float>(c.h - c.insets.top - c.insets.bottom);
        const float s = std::sqrt(sw / 1280 * (sh / 720));
        const Rect r = RectOf(topRight);
        EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->scaleFactor, s, 1e-4) << c.name;
        ExpectRect(r, sx + sw - 100 * s, sy + sh - 100 * s, 100 * s, 100 * s, c.name);
        ExpectRect(RectOf(bottomLeft), sx, sy, 100 * s, 100 * s, c.name);
        ExpectRect(RectOf(fill), sx, sy, sw, sh, c.name);
        ExpectRect(RectOf(shade), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), c.name);
        // Laid out on the whole screen, at the safe canvas's scale.
        ExpectRect(RectOf(onShade), static_cast<float>(c.w) - 100 * s, 0, 100 * s, 100 * s, c.name);
    }
}

TEST_F(SafeAreaTest, ACanvasThatDoesNotRespectItSpansTheScreen) {
    GameObject* canvas = MakeCanvas();
    GameObject* topRight = Widget(canvas, "TopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    engine::Screen::SetActualSize(2400, 1080);
    engine::Screen::SetSafeAreaInsets({90, 0, 90, 0});
    const float s = std::sqrt(2400.f / 1280 * (1080.f / 720));
    ExpectRect(RectOf(topRight), 2400 - 100 * s, 1080 - 100 * s, 100 * s, 100 * s);
}

TEST_F(SafeAreaTest, AButtonUnderTheInsetIsMovedOutOfReachOfATapThere) {
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<engine::Canvas>()->respectSafeArea = true;
    GameObject* button = Widget(canvas, "Button", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {60, 60});
    AddImage(button)->raycastTarget = true;
    auto* log = button->AddComponent<PointerLog>();
    engine::Screen::SetActualSize(2400, 1080);
    engine::Screen::SetSafeAreaInsets({0, 0, 90, 0});
    ui->Layout();
    const Rect r = button->GetComponent<RectTransform>()->screenRect;
    EXPECT_NEAR(r.x + r.width, 2310, 1e-3);
    // The strip under the notch takes nothing; the button at the safe edge still does.
    Tap(1, {2350, 540});
    EXPECT_EQ(log->downs(), 0);
    Tap(2, {2300, 540});
    EXPECT_EQ(log->downs(), 1);
}

TEST(SafeArea, InsetsStayNonNegativeAndTheRectangleNeverInverts) {
    const struct Case {
        const char* name;
        engine::Screen::Insets insets;
        Rect expected;
    } cases[] = {
        {"none", {0, 0, 0, 0}, {0, 0, 800, 400}},
        {"each edge", {10, 20, 30, 40}, {10, 40, 760, 340}},
        {"negative insets count as none", {-5, -5, -5, -5}, {0, 0, 800, 400}},
        {"wider than the screen", {700, 0, 700, 0}, {700, 0, 1, 400}},
        {"taller than the screen", {0, 0, 0, 5000}, {0, 399, 800, 1}},
    };
    engine::Screen::SetActualSize(800, 400);
    for (const Case& c : cases) {
        engine::Screen::SetSafeAreaInsets(c.insets);
        Rect r;
        engine::Screen::SafeArea(r.x, r.y, r.width, r.height);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
        const auto in = engine::Screen::safeAreaInsets();
        EXPECT_TRUE(in.left >= 0 && in.top >= 0 && in.right >= 0 && in.bottom >= 0) << c.name;
    }
    engine::Screen::SetSafeAreaInsets({});
    engine::Screen::SetActualSize(1280, 720);
}

// A level asks for a smaller frame that the phone stretches onto its glass (1280x600 on a 20:9
// phone): the notch covers the same share of it, so the insets shrink with the frame, rounded
// out, and come back as measured, however often the size goes back and forth.
TEST(SafeAreaStretch, InsetsFollowAStretchedFrameInProportion) {
    const struct Case {
        const char* name;
        int w, h;
        engine::Screen::Insets insets;
        int toW, toH;
        engine::Screen::Insets expected;
    } cases[] = {
        {"a level's frame on a notched 20:9 phone", 2400, 1080, {0, 0, 90, 0}, 1280, 600, {0, 0, 48, 0}},
        {"every edge, rounded out", 2400, 1080, {91, 31, 1, 45}, 1280, 600, {49, 18, 1, 25}},
        {"a tablet's 16:9 frame", 2048, 1536, {0, 0, 0, 40}, 1280, 720, {0, 0, 0, 19}},
        {"a bigger frame", 1280, 600, {0, 0, 48, 0}, 2400, 1080, {0, 0, 90, 0}},
        {"no insets", 2400, 1080, {}, 1280, 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetActualSize(c.w, c.h);
        engine::Screen::SetSafeAreaInsets(c.insets);
        engine::Screen::StretchTo(c.toW, c.toH);
        EXPECT_EQ(engine::Screen::width(), c.toW);
        EXPECT_EQ(engine::Screen::height(), c.toH);
        EXPECT_EQ(engine::Screen::safeAreaInsets(), c.expected);
        for (int i = 0; i < 3; ++i) {
            engine::Screen::StretchTo(c.w, c.h);
            engine::Screen::StretchTo(c.toW, c.toH);
        }
        EXPECT_EQ(engine::Screen::safeAreaInsets(), c.expected) << "no creep";
        engine::Screen::StretchTo(c.w, c.h);
        EXPECT_EQ(engine::Screen::safeAreaInsets(), c.insets);
    }
    engine::Screen::SetSafeAreaInsets({});
    engine::Screen::SetActualSize(1280, 720);
}

TEST(ScreenDensity, ADragIsScaledToTheReferenceDensityAndLeftAloneWhenUnknown) {
    const struct Case {
        float dpi, scale;
    } cases[] = {
        {0, 1},   // unknown: a desktop window keeps its feel
        {-3, 1},  // nonsense from a driver counts as unknown
        {std::nanf(""), 1},
        {engine::Screen::kReferenceDpi, 1},
        {480, engine::Screen::kReferenceDpi / 480},  // a dense phone: three times the pixels per millimetre
        {80, 2},
    };
    for (const Case& c : cases) {
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(engine::Screen::densityScale(), c.scale) << c.dpi;
    }
    engine::Screen::SetDpi(0);
}

}  // namespace
}  // namespace uitest
