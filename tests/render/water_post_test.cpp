// Offscreen pixels of the quality-dependent looks: reflective water mirrors what stands above it
// (upside down) only at high quality; the post-processing stack makes a bright lamp glow only while
// it is on. Both driven the way a level drives them, by the player record's quality level.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/water_surface.h"
#include "game/settings/fps_display.h"
#include "game/settings/post_process_settings.h"
#include "game/settings/water_quality.h"
#include "game/state/save_data.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::Measure;
using test::RenderWorld;
constexpr auto kOffscreen = EngineOptions::Backend::Offscreen;

// The game controller with the player's record at a quality level.
void AddController(int quality) {
    GameObject* o = CreateObject("GameController");
    o->tag = "GameController";
    auto* save = o->AddComponent<game::SaveData>();
    save->qualityLevel = quality;
}

MeshRenderer* Glowing(RenderWorld& rw, Vector3 position, Vector3 size, Color emission) {
    MeshRenderer* r = rw.AddBox(position, size, {0, 0, 0, 1});
    r->GetMaterial().emission = emission;
    return r;
}

// Where red and green show in the rows below `rowsBelow`, columns x0..x1.
struct Colours {
    int red = 0, green = 0;
    double redRow = 0, greenRow = 0;  // mean row
};
Colours Find(const Bitmap& img, int x0, int x1, int y0, int y1) {
    Colours c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = img.at(x, y);
            if (p.r > 30 && p.r > 2 * std::max(p.g, p.b)) ++c.red, c.redRow += y;
            if (p.g > 30 && p.g > 2 * std::max(p.r, p.b)) ++c.green, c.greenRow += y;
        }
    if (c.red) c.redRow /= c.red;
    if (c.green) c.greenRow /= c.green;
    return c;
}

class Reflection : public ::testing::TestWithParam<int> {};

TEST_P(Reflection, ShowsWhatStandsAboveTheWaterUpsideDownOnlyAtHighQuality) {
    const int quality = GetParam();
    RenderWorld rw(kOffscreen, 96, 72, quality);
    SKIP_WITHOUT_GL(rw);
    AddController(quality);
    // Eye 0.5 m over a calm black pond, looking level; a post 10 m ahead, green below, red on top.
    rw.AddCamera({0, 0.5f, 0});
    GameObject* pond = CreateObject("Pond");
    auto* water = pond->AddComponent<WaterSurface>();
    water->size = {60, 60};
    water->color = {0, 0, 0, 1};
    water->opacity = 1;
    water->waveStrength = 0;
    pond->AddComponent<game::WaterQuality>();
    Glowing(rw, {0, 1, 10}, {1, 1, 1}, {0, 1, 0, 1});
    Glowing(rw, {0, 2, 10}, {1, 1, 1}, {1, 0, 0, 1});
    rw.world().Step(2);
    const Bitmap img = rw.Capture();
    ASSERT_EQ(img.height, 72);

    // Above the horizon (row 36) the post itself: red over green.
    const Colours direct = Find(img, 36, 60, 37, 72);
    ASSERT_GT(direct.red, 10);
    ASSERT_GT(direct.green, 10);
    EXPECT_GT(direct.redRow, direct.greenRow);

    const Colours mirrored = Find(img, 36, 60, 0, 34);  // clear of the post's foot on the horizon
    EXPECT_EQ(water->mode, quality == 2 ? WaterSurface::kReflective : WaterSurface::kSimple);
    if (quality == 2) {
        EXPECT_GT(mirrored.red, 5);
        EXPECT_GT(mirrored.green, 5);
        EXPECT_LT(mirrored.redRow, mirrored.greenRow) << "the image in the water is upside down";
        // Nothing of the post below the water shows in the mirror: its foot meets its image.
        EXPECT_GT(mirrored.greenRow, mirrored.redRow);
        EXPECT_GT(rw.render().lastFrameStats().reflectionDraws, 0);
    } else {
        EXPECT_EQ(mirrored.red, 0);
        EXPECT_EQ(mirrored.green, 0);
        EXPECT_EQ(rw.render().lastFrameStats().reflectionDraws, 0);
    }
    EXPECT_EQ(rw.render().lastFrameStats().waterDraws, 1);
}

INSTANTIATE_TEST_SUITE_P(Water, Reflection, ::testing::Values(1, 2),
                         [](const auto& testInfo) { return "quality" + std::to_string(testInfo.param); });

TEST(Water, WhatIsUnderTheWaterIsNotMirrored) {
    RenderWorld rw(kOffscreen, 96, 72, 2);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0.5f, 0});
    GameObject* pond = CreateObject("Pond");
    auto* water = pond->AddComponent<WaterSurface>();
    water->mode = WaterSurface::kReflective;
    water->size = {60, 60};
    water->color = {0, 0, 0, 1};
    water->opacity = 1;
    water->waveStrength = 0;
    // Sunk below the surface, wholly: neither seen through the opaque water nor in its mirror.
    Glowing(rw, {0, -1.2f, 10}, {1, 2, 1}, {1, 0, 0, 1});
    const Colours c = Find(rw.Capture(), 0, 96, 0, 72);
    EXPECT_EQ(c.red, 0);
}

// A see-through pane in front of the eye, over water and without: it shows the same either way
// (the water has a program of its own, and the see-through meshes come after it).
TEST(Water, SeeThroughSurfacesDrawOverIt) {
    for (const bool withWater : {false, true}) {
        RenderWorld rw(kOffscreen, 96, 72, 1);
        SKIP_WITHOUT_GL(rw);
        rw.AddCamera({0, 0.5f, 0});
        if (withWater) {
            auto* water = CreateObject("Pond")->AddComponent<WaterSurface>();
            water->size = {60, 60};
            water->color = {0, 0, 0, 1};
            water->opacity = 1;
            water->waveStrength = 0;
        }
        MeshRenderer* pane = Glowing(rw, {0, 0.5f, 5}, {3, 3, 0.1f}, {1, 0, 0, 1});
        pane->GetMaterial().transparency = 0.5f;
        const Colours c = Find(rw.Capture(), 0, 96, 0, 72);
        EXPECT_GT(c.red, 200) << (withWater ? "over water" : "alone");
    }
}

// The lamp is a small glowing box in the dark; the ring beside it stays black without the stack.
struct LampPicture {
    double ring;    // mean brightness beside the lamp
    double corner;  // far from it
    double lamp;
};

LampPicture Lamp(int quality, bool withStack) {
    RenderWorld rw(kOffscreen, 64, 48, quality);
    if (!rw.drawing()) return {-1, -1, -1};
    AddController(quality);
    GameObject* cam = rw.AddCamera({0, 0, 0});
    if (withStack) {
        auto* stack = cam->AddComponent<PostProcessStack>();
        auto* settings = cam->AddComponent<game::PostProcessSettings>();
        settings->postProcess = stack;
    }
    // A lamp 1 m across 6 m ahead: columns 27 to 37, rows 19 to 29.
    Glowing(rw, {0, 0, 6}, {1, 1, 1}, {4, 3.6f, 3, 1});
    rw.world().Step(2);
    const Bitmap img = rw.Capture();
    return {Measure(img, 39, 20, 45, 28).mean, Measure(img, 0, 0, 6, 6).mean, Measure(img, 30, 22, 34, 26).mean};
}

TEST(PostProcessing, ALampGlowsOnlyWithTheStackOn) {
    const LampPicture plain = Lamp(2, false);
    if (plain.ring < 0) GTEST_SKIP() << "no offscreen OpenGL ES 3.0 on this machine";
    const LampPicture high = Lamp(2, true);    // the stack switched on by the quality
    const LampPicture medium = Lamp(1, true);  // present, switched off
    EXPECT_GT(plain.lamp, 200);
    EXPECT_GT(high.lamp, 200);
    EXPECT_LT(plain.ring, 3);
    EXPECT_GT(high.ring, plain.ring + 10) << "bloom around the lamp";
    EXPECT_LT(high.corner, 3) << "the glow stays near the lamp";
    // Switched off it is the plain picture, pixel for pixel where it matters.
    EXPECT_NEAR(medium.ring, plain.ring, 0.5);
    EXPECT_NEAR(medium.lamp, plain.lamp, 0.5);
}

TEST(PostProcessing, ASwitchedOffStackAddsNoDrawCalls) {
    RenderWorld rw(kOffscreen, 64, 48, 2);
    SKIP_WITHOUT_GL(rw);
    GameObject* cam = rw.AddCamera({0, 0, 0});
    Glowing(rw, {0, 0, 6}, {0.4f, 0.4f, 0.4f}, {4, 4, 4, 1});
    rw.Capture();
    const int plain = rw.render().lastFrameStats().drawCalls;
    auto* stack = cam->AddComponent<PostProcessStack>();
    rw.Capture();
    const int on = rw.render().lastFrameStats().drawCalls;
    EXPECT_GT(on, plain);
    EXPECT_EQ(rw.render().lastFrameStats().postDraws, on - plain);
    stack->SetEnabled(false);
    rw.Capture();
    EXPECT_EQ(rw.render().lastFrameStats().drawCalls, plain);
    EXPECT_EQ(rw.render().lastFrameStats().postDraws, 0);
}

}  // namespace

namespace {

// The frame-time line: dark blue text at the top of the screen, from its middle rightwards.
TEST(FrameTimeLine, DrawsAtTheTopFromTheMiddle) {
    RenderWorld rw(kOffscreen, 1280, 720, 1);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0}, {0, 0, 0}, {1, 1, 1, 1});  // white, so the dark text shows
    GameObject* o = CreateObject("Fps");
    o->AddComponent<game::FPSDisplay>();
    game::FPSDisplay::SetShowFrameTime(true);
    rw.world().Step(30);
    const Bitmap img = rw.Capture();
    game::FPSDisplay::SetShowFrameTime(false);
    int w, h;
    bool full;
    Screen::TakeResolutionRequest(w, h, full);
    Application::targetFrameRate = -1;
    ASSERT_EQ(img.width, 1280);
    // Blue-ish ink in the band of the line's height (720 / 50 = 14 px) right of the middle, none left of it.
    auto ink = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = img.at(x, y);
                if (p.r < 160 && p.b > p.r + 40) ++n;
            }
        return n;
    };
    EXPECT_GT(ink(640, 800, 720 - 16, 720), 30);
    EXPECT_EQ(ink(0, 630, 720 - 16, 720), 0);
    EXPECT_EQ(ink(640, 1280, 0, 680), 0);
}

}  // namespace
