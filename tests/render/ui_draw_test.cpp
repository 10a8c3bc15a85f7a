// The UI pass: screen-space triangles from a UiDrawList land on the pixels they cover, at any
// screen size, over the 3D picture; glyphs take their coverage from the font atlas.
#include <gtest/gtest.h>

#include "engine/ui/ui_draw_list.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::Measure;
using test::RenderWorld;

void AddQuad(UiDrawList& list, float x0, float y0, float x1, float y1, Color c, UiTexture tex = UiTexture::None,
             Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
    const auto base = static_cast<uint32_t>(list.vertices.size());
    // uv0 at the top-left corner, uv1 at the bottom-right: atlas rows run from the top.
    list.vertices.push_back({{x0, y1}, {uv0.x, uv0.y}, c});
    list.vertices.push_back({{x1, y1}, {uv1.x, uv0.y}, c});
    list.vertices.push_back({{x1, y0}, {uv1.x, uv1.y}, c});
    list.vertices.push_back({{x0, y0}, {uv0.x, uv1.y}, c});
    const auto first = static_cast<uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.commands.push_back({first, 6, tex});
}

struct ScreenCase {
    int width, height;
};
class UiPanel : public ::testing::TestWithParam<ScreenCase> {};

// A panel 30% of the screen wide and 25% high, 4 px from the bottom-right corner, as the layout
// hands it over: exactly those pixels change.
TEST_P(UiPanel, AnchoredBottomRightCoversItsPixels) {
    const auto [w, h] = GetParam();
    RenderWorld rw(EngineOptions::Backend::Offscreen, w, h);
    SKIP_WITHOUT_GL(rw);
    const float pw = std::round(w * 0.3f), ph = std::round(h * 0.25f);
    const float x1 = static_cast<float>(w) - 4, y0 = 4, x0 = x1 - pw, y1 = y0 + ph;
    UiDrawList list;
    AddQuad(list, x0, y0, x1, y1, {0, 1, 0, 1});
    rw.render().SetUiSource([&] { return &list; });
    const Bitmap img = rw.Capture();
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            ASSERT_EQ(img.at(x, y).g > 128, inside) << "pixel " << x << "," << y << " at " << w << "x" << h;
        }
}

INSTANTIATE_TEST_SUITE_P(Render, UiPanel, ::testing::Values(ScreenCase{80, 45}, ScreenCase{48, 96}));

TEST(RenderUi, BlendsOverThe3DPictureWithItsAlpha) {
    RenderWorld rw(EngineOptions::Backend::Offscreen, 16, 16);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0}, {0, 0, 0}, {1, 0, 0, 1});  // a red world
    UiDrawList list;
    AddQuad(list, 0, 0, 16, 16, {0, 0, 1, 0.5f});
    rw.render().SetUiSource([&] { return &list; });
    const auto p = rw.Capture().at(8, 8);
    EXPECT_NEAR(p.r, 128, 4);
    EXPECT_NEAR(p.b, 128, 4);
}

TEST(RenderUi, GlyphQuadsTakeTheirShapeFromTheAtlas) {
    RenderWorld rw(EngineOptions::Backend::Offscreen, 40, 40);
    SKIP_WITHOUT_GL(rw);
    // An 8x8 atlas whose top half is covered: row 0 is its top.
    FontAtlas atlas;
    atlas.width = atlas.height = 8;
    atlas.pixels.assign(64, 0);
    for (int i = 0; i < 32; ++i) atlas.pixels[static_cast<size_t>(i)] = 255;
    atlas.version = 1;
    UiDrawList list;
    list.font = &atlas;
    AddQuad(list, 4, 4, 20, 36, {1, 1, 1, 1}, UiTexture::FontAtlas);  // the whole atlas
    AddQuad(list, 24, 4, 36, 36, {1, 1, 1, 1});                       // untextured beside it
    rw.render().SetUiSource([&] { return &list; });
    Bitmap img = rw.Capture();
    EXPECT_GT(Measure(img, 5, 22, 19, 35).litShare, 0.95) << "upper half of the glyph quad";
    EXPECT_EQ(Measure(img, 5, 5, 19, 18).litShare, 0) << "lower half";
    EXPECT_GT(Measure(img, 25, 5, 35, 35).litShare, 0.99) << "untextured quad";
    EXPECT_EQ(Measure(img, 0, 0, 40, 3).litShare, 0);

    // A new atlas version is uploaded again: now the lower half is covered.
    std::fill(atlas.pixels.begin(), atlas.pixels.end(), 0);
    for (int i = 32; i < 64; ++i) atlas.pixels[static_cast<size_t>(i)] = 255;
    ++atlas.version;
    img = rw.Capture();
    EXPECT_EQ(Measure(img, 5, 22, 19, 35).litShare, 0);
    EXPECT_GT(Measure(img, 5, 5, 19, 18).litShare, 0.95);
}

TEST(RenderUi, BrokenCommandsAreSkippedNotDrawnOutOfRange) {
    RenderWorld rw(EngineOptions::Backend::Offscreen, 16, 16);
    SKIP_WITHOUT_GL(rw);
    UiDrawList list;
    AddQuad(list, 0, 0, 8, 8, {1, 1, 1, 1});
    list.commands.push_back({3, 600, UiTexture::None});     // indices past the end
    list.commands.push_back({0, 6, UiTexture::FontAtlas});  // glyphs but no atlas
    rw.render().SetUiSource([&] { return &list; });
    const Bitmap img = rw.Capture();
    EXPECT_GT(Measure(img, 0, 0, 8, 8).litShare, 0.99);
    EXPECT_EQ(Measure(img, 9, 9, 16, 16).litShare, 0);
    EXPECT_EQ(rw.render().lastFrameStats().drawCalls, 1);
}

}  // namespace
