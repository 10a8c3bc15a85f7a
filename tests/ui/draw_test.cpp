/*
 * Checks the UI's drawing by measuring the triangles in the draw list instead of comparing
 * pictures. A test builds widgets on a canvas, calls Frame() to run one frame, and usually hands
 * the list to CoverageOf, which picks out triangles by exact colour and sums their area and
 * bounds. A widget to be measured therefore needs a colour that nothing else in the list shares.
 * Positions are in pixels with y growing upward, and the expected numbers assume a 1280x720 screen
 * with the canvas at scale 1 unless a test resizes it.
 */
#include <cmath>

#include "engine/ui/slider.h"
#include "engine/ui/vector_icon.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::Color;
using engine::FillMethod;
using engine::ImageShape;
using engine::TextAnchor;
using engine::UiDrawList;
using engine::UiTexture;

constexpr float kPi = 3.14159265f;

// What the draw list covers in one colour: alpha-weighted area and the bounds of its vertices
// that are not fully transparent.
struct Coverage {
    float area = 0;
    // Starts inside out, so the first visible vertex sets both corners. When nothing matches, min
    // stays above max, so check triangles before trusting the bounds.
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    int triangles = 0;
};
// Walks the commands of one texture and measures the triangles whose first vertex has exactly the
// red, green and blue of `rgb`. Alpha is left out of the match, so edges that fade out still
// count. `rgb.a` is the alpha that counts as full cover and must not be zero, since the area is
// divided by it.
Coverage CoverageOf(const UiDrawList& list, Color rgb, UiTexture texture = UiTexture::None) {
    Coverage c;
    for (const auto& cmd : list.commands) {
        if (cmd.texture != texture) continue;
        // The bound needs three indices left: with six indices from 0, i takes 0 and 3 and then
        // stops.
        for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount + 0; i += 3) {
            const auto& a = list.vertices[list.indices[i]];
            const auto& b = list.vertices[list.indices[i + 1]];
            const auto& d = list.vertices[list.indices[i + 2]];
            if (a.color.r != rgb.r || a.color.g != rgb.g || a.color.b != rgb.b) continue;
            const Vector2 e1 = b.position - a.position, e2 = d.position - a.position;
            const float area = std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
            // Alpha runs linearly across a triangle, so the mean of its three corners times the
            // area is the exact total. A triangle of 30 square pixels with alphas 1, 1 and 0 adds
            // 20.
            c.area += area * (a.color.a + b.color.a + d.color.a) / 3 / rgb.a;
            ++c.triangles;
            // Fully transparent corners are skipped, so a fringe that fades to nothing does not
            // widen the bounds.
            for (const auto* v : {&a, &b, &d})
                if (v->color.a > 0) {
                    c.min = glm::min(c.min, v->position);
                    c.max = glm::max(c.max, v->position);
                }
        }
    }
    return c;
}

class Drawing : public UiTest {
protected:
    void SetUp() override { canvas = MakeCanvas(); }
    // Runs a frame first, so changes made to widgets since the last call are in the list. The
    // reference is to the UI's own list and follows later frames; keep a Coverage to compare two
    // states.
    const UiDrawList& Frame() {
        world.Step();
        return ui->drawList();
    }
    GameObject* canvas = nullptr;
};

TEST_F(Drawing, SliderAtAQuarterFillsAQuarter) {
    // Hung from the top-left corner of the screen: x runs from 20 to 420 and y from 660 to 700.
    GameObject* bar = Widget(canvas, "Health", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {400, 40});
    AddImage(bar, {0.2f, 0.2f, 0.2f, 1});
    // Anchored to all four sides of the bar with no extra size, so a share of the fill is the same
    // share of the bar's 400x40.
    GameObject* fillObj = Widget(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* fill = AddImage(fillObj, {0, 1, 0, 1});
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 200;
    slider->fill = fill;
    slider->SetValue(50);
    // 50 out of 0 to 200 is a quarter, so 100 of the 400 pixels are filled, from x = 20 to 120.
    const Coverage c = CoverageOf(Frame(), {0, 1, 0, 1});
    EXPECT_NEAR(c.area, 100 * 40, 1);
    EXPECT_NEAR(c.min.x, 20, 1e-3);
    EXPECT_NEAR(c.max.x, 120, 1e-3);
    EXPECT_NEAR(c.min.y, 660, 1e-3);
    EXPECT_NEAR(c.max.y, 700, 1e-3);
    slider->SetValue(500);  // clamped: full
    EXPECT_NEAR(CoverageOf(Frame(), {0, 1, 0, 1}).area, 400 * 40, 1);
    slider->SetValue(-3);  // empty: nothing drawn
    EXPECT_EQ(CoverageOf(Frame(), {0, 1, 0, 1}).triangles, 0);
}

TEST_F(Drawing, FillMethodsCutTheShape) {
    // Square widget: a sector covers its share of the square's area at multiples of 45 degrees.
    struct Case {
        ImageShape shape;
        FillMethod method;
        float amount;
    };
    // The amounts are chosen so that the share of area equals the share of the fill. A 45 degree
    // sector of the 200x200 square is a triangle of 100 * 100 / 2 = 5000, one eighth of 40000.
    // Circles and rings hold for any angle, but a straight cut through a circle or rounded
    // rectangle matches only at one half, by symmetry.
    const Case cases[] = {
        {ImageShape::Rectangle, FillMethod::Horizontal, 0.3f},
        {ImageShape::Rectangle, FillMethod::Vertical, 0.7f},
        {ImageShape::Rectangle, FillMethod::Radial360, 0.125f},
        {ImageShape::Rectangle, FillMethod::Radial360, 0.25f},
        {ImageShape::Rectangle, FillMethod::Radial360, 0.625f},
        {ImageShape::Circle, FillMethod::Radial360, 0.5f},
        {ImageShape::Circle, FillMethod::Radial360, 0.75f},
        {ImageShape::Ring, FillMethod::Radial360, 0.5f},
        {ImageShape::Circle, FillMethod::Horizontal, 0.5f},
        {ImageShape::RoundedRectangle, FillMethod::Vertical, 0.5f},
    };
    GameObject* w = Box(canvas, "W", {640, 360}, {200, 200});
    auto* img = AddImage(w, {1, 0, 0, 1});
    for (const Case& k : cases) {
        img->shape = k.shape;
        // The previous case left its own method on the image, so it is removed before the whole
        // shape is measured.
        img->fillMethod = FillMethod::None;
        const float full = CoverageOf(Frame(), {1, 0, 0, 1}).area;
        img->fillMethod = k.method;
        img->fillAmount = k.amount;
        const Coverage part = CoverageOf(Frame(), {1, 0, 0, 1});
        const std::string what = "shape " + std::to_string(static_cast<int>(k.shape)) + " method " +
                                 std::to_string(static_cast<int>(k.method)) + " amount " + std::to_string(k.amount);
        // Dividing by the measured whole, not by a formula, cancels the error of drawing curves
        // with straight edges.
        EXPECT_NEAR(part.area / full, k.amount, 0.004) << what;
    }
}

TEST_F(Drawing, RadialFillAtHalfCoversTheRightHalfOfTheCircle) {
    GameObject* w = Box(canvas, "Cooldown", {640, 360}, {200, 200});
    auto* img = AddImage(w, {0, 0, 1, 1});
    img->shape = ImageShape::Circle;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.5f;
    const Coverage c = CoverageOf(Frame(), {0, 0, 1, 1});
    // Half the disc is about 15708 square pixels. One percent is allowed because the circle is
    // drawn as a polygon.
    EXPECT_NEAR(c.area, kPi * 100 * 100 / 2, 0.01f * kPi * 100 * 100 / 2);
    EXPECT_GE(c.min.x, 640 - 1e-3);  // clockwise from twelve o'clock: the right half
    EXPECT_NEAR(c.max.x, 740, 1);
    EXPECT_NEAR(c.min.y, 260, 1);
    EXPECT_NEAR(c.max.y, 460, 1);
    img->fillAmount = 0.25f;  // the top-right quarter
    const Coverage q = CoverageOf(Frame(), {0, 0, 1, 1});
    // The quarter from twelve to three o'clock stays above the centre line at y = 360.
    EXPECT_GE(q.min.y, 360 - 1e-3);
    EXPECT_NEAR(q.area, kPi * 100 * 100 / 4, 0.01f * kPi * 100 * 100 / 4);
}

TEST_F(Drawing, RadialFillStartsAtItsOrigin) {
    // A quarter turn from three o'clock is the lower-right quarter; from 315 degrees it straddles
    // twelve o'clock.
    GameObject* w = Box(canvas, "Arc", {640, 360}, {200, 200});
    auto* img = AddImage(w, {0, 1, 1, 1});
    img->shape = ImageShape::Ring;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;
    // Origins are degrees clockwise from twelve o'clock, so 90 is three o'clock and the quarter
    // ends at six.
    img->fillOrigin = 90;
    Coverage c = CoverageOf(Frame(), {0, 1, 1, 1});
    EXPECT_GE(c.min.x, 640 - 1e-3);
    EXPECT_LE(c.max.y, 360 + 1e-3);
    img->fillOrigin = 315;
    c = CoverageOf(Frame(), {0, 1, 1, 1});
    // The arc now runs 45 degrees to either side of twelve. Its lowest points are the ends of the
    // inner edge, whose radius is 0.85 of 100: 360 + 85 * 0.7071 is about 420, less one pixel of
    // slack.
    EXPECT_GE(c.min.y, 360 + 100 * 0.85f * 0.7071f - 1);
    EXPECT_NEAR(c.min.x + c.max.x, 2 * 640, 2);  // even about the vertical
    img->fillOrigin = -45;                       // the same place counted the other way
    EXPECT_NEAR(CoverageOf(Frame(), {0, 1, 1, 1}).min.x, c.min.x, 1e-2);
}

TEST_F(Drawing, AVignetteDarkensTheBorderAndLeavesTheMiddleClear) {
    GameObject* w = Box(canvas, "Frame", {640, 360}, {1280, 720});
    auto* img = AddImage(w, {0.5f, 0, 0, 1});
    img->shape = ImageShape::Vignette;
    // A thickness of 0.4 leaves a clear ellipse reaching 0.6 of the way from the centre to each
    // side, which is where the 0.6 and the 0.36 (its square) below come from.
    img->ringThickness = 0.4f;
    const UiDrawList& list = Frame();
    const Coverage c = CoverageOf(list, {0.5f, 0, 0, 1});
    // Everything lies in the rectangle, reaches its corners, and covers less than half of it.
    EXPECT_NEAR(c.min.x, 0, 1e-3);
    EXPECT_NEAR(c.min.y, 0, 1e-3);
    EXPECT_NEAR(c.max.x, 1280, 1e-3);
    EXPECT_NEAR(c.max.y, 720, 1e-3);
    EXPECT_GT(c.area, 0.05f * 1280 * 720);
    EXPECT_LT(c.area, 0.5f * 1280 * 720);
    // The outer boundary, vertices of full colour, is the rectangle itself; nothing inside the
    // inner ellipse has any colour.
    for (const auto& v : list.vertices) {
        // Dividing by half the size turns the screen into a square from -1 to 1 and the inner
        // ellipse into a circle, so one radius serves both axes.
        const Vector2 d = (v.position - Vector2(640, 360)) / Vector2(640, 360);
        const float r = std::sqrt(d.x * d.x + d.y * d.y);
        if (r < 0.6f - 1e-3f) ADD_FAILURE() << "a vertex inside the clear middle";
        if (v.color.a > 0.99f) {
            // The larger of the two distances is 1 exactly on the edge of that square, corners
            // included.
            EXPECT_NEAR(std::max(std::abs(d.x), std::abs(d.y)), 1, 1e-4);
        }
        if (r < 0.6f + 1e-3f) {
            EXPECT_EQ(v.color.a, 0);
        }
    }
    // The whole rectangle minus the ellipse is covered once: no gaps at the corners, no overlap.
    float geometric = 0;
    // Adds plain areas without alpha, so a gap lowers the sum and an overlap raises it. The
    // rectangle's 921600 less the ellipse's 260576 or so leaves about 661000.
    for (uint32_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                      d = list.vertices[list.indices[i + 2]].position;
        geometric += std::abs((b - a).x * (d - a).y - (b - a).y * (d - a).x) * 0.5f;
    }
    EXPECT_NEAR(geometric, 1280 * 720 - kPi * 640 * 360 * 0.36f, 0.01f * 1280 * 720);
}

TEST_F(Drawing, ShapesCoverWhatTheyShould) {
    GameObject* w = Box(canvas, "W", {640, 360}, {200, 100});
    auto* img = AddImage(w, {1, 1, 0, 1});
    struct Case {
        ImageShape shape;
        float expected;
    };
    // Rounding a corner removes a square of side r less a quarter disc, so four corners remove (4
    // - pi) * r * r, here about 124 of the 20000 square pixels.
    const float rr = 12;  // cornerRadius at scale 1
    const Case cases[] = {
        {ImageShape::Rectangle, 200 * 100},
        {ImageShape::RoundedRectangle, 200 * 100 - (4 - kPi) * rr * rr},
        {ImageShape::Circle, kPi * 100 * 50},
        {ImageShape::Ring, kPi * 100 * 50 * (1 - 0.85f * 0.85f)},
    };
    // In a 200x100 box the circle becomes an ellipse with half axes 100 and 50, about 15708 square
    // pixels. The ring takes out the same ellipse at 0.85 of its size, which leaves about 4359.
    for (const Case& k : cases) {
        img->shape = k.shape;
        const Coverage c = CoverageOf(Frame(), {1, 1, 0, 1});
        EXPECT_NEAR(c.area, k.expected, k.expected * 0.01f) << static_cast<int>(k.shape);
        EXPECT_GE(c.min.x, 540 - 0.5f);
        EXPECT_LE(c.max.x, 740 + 0.5f);
    }
    img->color.a = 0;  // invisible: nothing drawn (it may still take pointers)
    EXPECT_TRUE(Frame().vertices.empty());
}

TEST_F(Drawing, EveryIconTriangulatesToItsOutlineAndFitsItsRect) {
    GameObject* w = Box(canvas, "W", {640, 360}, {300, 150});
    auto* img = AddImage(w, {1, 1, 1, 1});
    img->shape = ImageShape::Icon;
    for (const std::string& name : engine::VectorIconNames()) {
        const engine::VectorIcon* icon = engine::FindVectorIcon(name);
        ASSERT_NE(icon, nullptr);
        // Triangles cover exactly the outside minus the holes.
        float outline = 0;
        for (const auto& part : icon->parts)
            for (const auto& loop : part.loops) {
                float a = 0;
                for (uint32_t i = 0; i < loop.count; ++i) {
                    // The remainder joins the last point of a loop back to its first, which closes
                    // the outline.
                    const Vector2 p = part.points[loop.first + i], q = part.points[loop.first + (i + 1) % loop.count];
                    // Shoelace formula: the sum is twice the signed area, positive for a
                    // counter-clockwise loop. It gives an area that does not depend on the
                    // triangles it is compared with.
                    a += p.x * q.y - p.y * q.x;
                }
                outline += a * 0.5f;  // holes run clockwise and subtract
            }
        EXPECT_GT(icon->Area(), 0.02f) << name;
        EXPECT_NEAR(icon->Area(), outline, 1e-4f) << name;
        img->icon = name;
        const Coverage c = CoverageOf(Frame(), {1, 1, 1, 1});
        EXPECT_GT(c.triangles, 0) << name;
        // The box spans 490 to 790 across and 285 to 435 up, with one pixel allowed on each side.
        EXPECT_GE(c.min.x, 490 - 1) << name;
        EXPECT_LE(c.max.x, 790 + 1) << name;
        EXPECT_GE(c.min.y, 285 - 1) << name;
        EXPECT_LE(c.max.y, 435 + 1) << name;
    }
    // The loop above sees just the names the icon list reports, so an icon dropped from that list
    // would go unnoticed without this fixed set.
    for (const char* needed :
         {"fire",  "reload",    "grenade", "medkit",  "switch",  "melee",   "charge",  "pause",   "cash",    "heart",
          "skull", "crosshair", "weapon0", "weapon1", "weapon2", "weapon3", "weapon4", "weapon5", "weapon6", "weapon7"})
        EXPECT_NE(engine::FindVectorIcon(needed), nullptr) << needed;
}

TEST_F(Drawing, UnknownIconNamesAreContentErrors) {
    // The icon name is one letter off "fire". The Image is the second component of the first
    // child, which gives the /children/0/components/1 in the expected message.
    world.WriteScene("Bad", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "shape": "Icon", "icon": "firee"}]}]}]})");
    world.LoadScene("Bad");
    EXPECT_TRUE(world.LogContains("Bad.json: /objects/0/children/0/components/1/icon: unknown icon 'firee'"))
        << ::testing::PrintToString(world.logLines());
}

class TextDrawing : public Drawing {
protected:
    // Makes white 40 pixel text in a 600x200 box at the centre of the screen. Pass `rectOut` when
    // the test has to compare glyphs with the box; otherwise it is left null.
    engine::Text* MakeText(const std::string& s, TextAnchor a, Rect* rectOut = nullptr) {
        GameObject* o = Box(canvas, "T", {640, 360}, {600, 200});
        auto* t = o->AddComponent<engine::Text>();
        t->text = s;
        t->alignment = a;
        t->fontSize = 40;
        t->color = {1, 1, 1, 1};
        if (rectOut) *rectOut = RectOf(o);
        return t;
    }
};

TEST_F(TextDrawing, GlyphsStayInsideTheRectWhereTheAlignmentPutsThem) {
    struct Case {
        TextAnchor a;
        int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2}};
    Rect r;
    engine::Text* t = MakeText("Cash : 250", TextAnchor::UpperLeft, &r);
    // Stops here if no font was loaded, since the glyph counts below would then fail without
    // showing why.
    ASSERT_TRUE(ui->fonts().loaded());
    for (const Case& k : cases) {
        t->alignment = k.a;
        const Coverage c = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
        const std::string what = "alignment " + std::to_string(static_cast<int>(k.a));
        // A glyph is a quad of two triangles, and the two spaces in "Cash : 250" draw nothing.
        ASSERT_EQ(c.triangles, 2 * 8) << what;  // eight glyphs with ink
        EXPECT_GE(c.min.x, r.x) << what;
        EXPECT_LE(c.max.x, r.x + r.width) << what;
        EXPECT_GE(c.min.y, r.y) << what;
        EXPECT_LE(c.max.y, r.y + r.height) << what;
        const float w = c.max.x - c.min.x;
        EXPECT_GT(w, 150) << what;  // about 10 characters of 40 px
        EXPECT_LT(w, 260) << what;
        const float slack = 8;  // side bearings and line spacing
        if (k.column == 0) {
            EXPECT_NEAR(c.min.x, r.x, slack) << what;
        }
        if (k.column == 1) {
            EXPECT_NEAR((c.min.x + c.max.x) / 2, r.x + r.width / 2, slack) << what;
        }
        if (k.column == 2) {
            EXPECT_NEAR(c.max.x, r.x + r.width, slack) << what;
        }
        // Y grows upward, so the upper row is judged by max.y and the lower row by min.y.
        if (k.row == 0) {
            EXPECT_NEAR(c.max.y, r.y + r.height, 12) << what;
        }
        if (k.row == 1) {
            EXPECT_NEAR((c.min.y + c.max.y) / 2, r.y + r.height / 2, 8) << what;
        }
        if (k.row == 2) {
            EXPECT_NEAR(c.min.y, r.y, 12) << what;
        }
    }
}

TEST_F(TextDrawing, AnOutlineIsTheGlyphsShiftedAllRoundUnderTheText) {
    engine::Text* t = MakeText("250", TextAnchor::MiddleCenter);
    const Coverage plain = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    ASSERT_GT(plain.triangles, 0);
    t->outlineColor = {0, 0, 0, 0.8f};
    t->outlineWidth = 2;  // reference pixels; the canvas is at scale 1
    const UiDrawList& list = Frame();
    const Coverage text = CoverageOf(list, {1, 1, 1, 1}, UiTexture::FontAtlas);
    const Coverage outline = CoverageOf(list, {0, 0, 0, 0.8f}, UiTexture::FontAtlas);
    EXPECT_EQ(text.triangles, plain.triangles);  // the text itself is unchanged
    EXPECT_FLOAT_EQ(text.min.x, plain.min.x);
    // Eight shifted copies of the text: three digits make 6 triangles, and their outline 48.
    EXPECT_EQ(outline.triangles, 8 * plain.triangles);
    EXPECT_FLOAT_EQ(outline.min.x, plain.min.x - 2);
    EXPECT_FLOAT_EQ(outline.max.x, plain.max.x + 2);
    EXPECT_FLOAT_EQ(outline.max.y, plain.max.y + 2);
    // Drawn first, so the text lies on top of its outline.
    const auto& first = list.vertices[list.indices[list.commands.back().firstIndex]];
    // The outline's red is 0 and the text's is 1, so the first vertex of the last command tells
    // which was drawn first.
    EXPECT_EQ(first.color.r, 0);

    // No outline without a width or without a visible colour.
    for (auto [width, alpha] : {std::pair{0.f, 1.f}, std::pair{2.f, 0.f}}) {
        t->outlineWidth = width;
        t->outlineColor = {0, 0, 0, alpha};
        // Asks with alpha 1 because CoverageOf divides by it. The match ignores alpha, so an
        // outline drawn with zero alpha would still be counted here.
        EXPECT_EQ(CoverageOf(Frame(), {0, 0, 0, 1}, UiTexture::FontAtlas).triangles, 0);
    }
}

TEST_F(TextDrawing, LinesBreakAtNewlinesAndBoldIsHeavier) {
    engine::Text* t = MakeText("WAVE", TextAnchor::UpperLeft);
    const Coverage one = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    t->text = "WAVE\nWAVE";
    const Coverage two = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_EQ(two.triangles, 2 * one.triangles);
    EXPECT_FLOAT_EQ(two.min.x, one.min.x);  // both lines start at the left edge
    EXPECT_FLOAT_EQ(two.max.y, one.max.y);
    // The second line lies lower, so min.y drops by one line height. The allowance leaves room for
    // a pixel of rounding.
    EXPECT_NEAR(two.min.y, one.min.y - ui->fonts().LineHeight(40, false), 1.01f);

    t->text = "WAVE";
    t->bold = true;
    const Coverage bold = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_GT(bold.max.x - bold.min.x, one.max.x - one.min.x);

    // The atlas holds the glyphs' coverage where the quads point.
    const UiDrawList& list = Frame();
    ASSERT_NE(list.font, nullptr);
    const auto& atlas = *list.font;
    ASSERT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width * atlas.height));
    const auto& v = list.vertices.front();
    // Vertices 0 and 2 are opposite corners of the first glyph's quad, so their texture
    // coordinates bound its patch of the atlas.
    const auto& opposite = list.vertices[2];
    int ink = 0;
    // Steps one texel at a time through the patch and counts those more than about half covered.
    // The second coordinate runs from the opposite corner to the first, because it grows downward
    // in the atlas while y grows upward on the screen.
    for (float u = v.uv.x; u < opposite.uv.x; u += 1.f / atlas.width)
        for (float w = opposite.uv.y; w < v.uv.y; w += 1.f / atlas.height)
            ink += atlas.pixels[static_cast<size_t>(static_cast<int>(w * atlas.height) * atlas.width +
                                                    static_cast<int>(u * atlas.width))] > 128;
    EXPECT_GT(ink, 50);
}

TEST_F(TextDrawing, WrapBreaksAtSpacesToFitTheWidth) {
    Rect r;
    engine::Text* t = MakeText("Hold the fire button to shoot and drag it to aim", TextAnchor::UpperLeft, &r);
    t->fontSize = 36;
    const Coverage overflowing = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_GT(overflowing.max.x, r.x + r.width);  // one long line
    t->wrap = true;
    const Coverage wrapped = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_EQ(wrapped.triangles, overflowing.triangles);  // the same glyphs, spaces dropped at breaks
    EXPECT_LE(wrapped.max.x, r.x + r.width);
    EXPECT_GE(wrapped.min.x, r.x);
    const float lineH = ui->fonts().LineHeight(36, false);
    // Both texts start at the same top, so each added line lowers min.y by one line height; a drop
    // of one height gives 1 + 1 = 2 lines.
    const float lines = (overflowing.min.y - wrapped.min.y) / lineH + 1;
    EXPECT_NEAR(lines, 2, 0.05);  // about 880 px of text in a 600 px rectangle
    // A word wider than the rectangle stays whole.
    t->text = "Antidisestablishmentarianism";
    t->fontSize = 60;
    // The word has 28 letters at two triangles each, so none may be dropped when no break fits.
    EXPECT_EQ(CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas).triangles, 2 * 28);
}

TEST_F(TextDrawing, TextScalesWithTheCanvasAndOddInputIsHarmless) {
    engine::Text* t = MakeText("Kills: 12", TextAnchor::MiddleCenter);
    const Coverage small = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    // Twice 1280x720 in both directions, so the text should come out twice as wide. The tolerance
    // allows for glyph sizes that do not scale exactly.
    engine::Screen::SetActualSize(2560, 1440);
    const Coverage big = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_NEAR((big.max.x - big.min.x) / (small.max.x - small.min.x), 2, 0.08);
    // Broken UTF-8, control characters, characters outside the font: no crash, something drawn.
    t->text = std::string("a\xff\xc3(b\t\x01\xf0\x9f\x98\x80 \xe2\x82\xac");
    EXPECT_GT(CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas).triangles, 0);
    t->fontSize = 0;
    EXPECT_EQ(CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas).triangles, 0);
}

TEST_F(TextDrawing, AFullAtlasIsClearedAndTheFrameStillDraws) {
    // Many sizes of many characters: more than one atlas holds.
    std::string all;
    // Runs from 33 to 126, the 94 printable ASCII characters without the space.
    for (char ch = '!'; ch <= '~'; ++ch) all += ch;
    std::vector<engine::Text*> texts;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = Box(canvas, "T", {640, 360}, {1200, 700});
        auto* t = o->AddComponent<engine::Text>();
        t->text = all;
        // Sizes go from 20 to 194 in steps of 6. With 94 characters at 30 sizes, the frame asks
        // for 2820 different glyphs.
        t->fontSize = 20.f + 6.f * static_cast<float>(i);
        texts.push_back(t);
    }
    const Coverage c = CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas);
    EXPECT_GT(c.triangles, 0);
    // Later frames with small text still find their glyphs after the atlas was cleared or grown.
    for (size_t i = 1; i < texts.size(); ++i) texts[i]->gameObject().SetActive(false);
    // Only the first text, at size 20, is still active: 94 glyphs of two triangles. A glyph lost
    // when the atlas changed would lower the count.
    EXPECT_EQ(CoverageOf(Frame(), {1, 1, 1, 1}, UiTexture::FontAtlas).triangles, 2 * 94);
}

TEST_F(Drawing, PainterOrderAndCommands) {
    GameObject* back = Box(canvas, "Back", {640, 360}, {400, 400});
    AddImage(back, {0.1f, 0.1f, 0.1f, 1});
    GameObject* label = Box(back, "Label", {200, 200}, {300, 80});
    AddImage(label, {0.2f, 0.2f, 0.2f, 1});
    auto* t = label->AddComponent<engine::Text>();
    t->text = "GO";
    GameObject* after = Box(canvas, "After", {640, 360}, {50, 50});
    AddImage(after, {0.3f, 0.3f, 0.3f, 1});
    GameObject* top = MakeCanvas("Top", 3);
    AddImage(Box(top, "Topmost", {100, 100}, {50, 50}), {0.4f, 0.4f, 0.4f, 1});
    // Order 4 against 3 puts this canvas after "Top", although it was made first. Topmost's 0.4
    // must therefore lead the list.
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 4;  // now above "Top"

    const UiDrawList& list = Frame();
    // Shapes, then text, then shapes: three commands; consecutive shapes share one.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, UiTexture::None);
    EXPECT_EQ(list.commands[1].texture, UiTexture::FontAtlas);
    EXPECT_EQ(list.commands[2].texture, UiTexture::None);
    std::vector<float> order;
    for (uint32_t i : list.indices) {
        const float g = list.vertices[i].color.g;
        // Each image has its own grey below 0.5, which identifies it in index order. Repeats are
        // folded into one entry, and brighter colours are passed over.
        if (list.vertices[i].color.r == g && g < 0.5f && (order.empty() || order.back() != g)) order.push_back(g);
    }
    EXPECT_EQ(order, (std::vector<float>{0.4f, 0.1f, 0.2f, 0.3f}));
    size_t total = 0;
    for (const auto& c : list.commands) total += c.indexCount;
    // The commands together account for the whole index list, so no triangle is left without a
    // command.
    EXPECT_EQ(total, list.indices.size());
}

TEST_F(Drawing, HeldAndDisabledButtonsAreTinted) {
    GameObject* b = Box(canvas, "Fire", {640, 360}, {200, 200});
    AddImage(b, {1, 1, 1, 1});
    auto* button = b->AddComponent<engine::Button>();
    GameObject* icon = Widget(b, "Icon", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -60});
    AddImage(icon, {1, 0.5f, 0, 1});
    // Runs a new frame on each call. Vertices 0 to 3 are the button's rectangle and 4 onward the
    // icon's.
    auto colourAt = [&](size_t vertex) { return Frame().vertices[vertex].color; };
    EXPECT_EQ(colourAt(0), (Color{1, 1, 1, 1}));
    Tap(0, {640, 360});
    // Read without another Frame(), so it shows the list as it stood after Tap, while the finger
    // is still down.
    const Color held = ui->drawList().vertices[0].color;
    EXPECT_LT(held.r, 0.9f);
    EXPECT_LT(ui->drawList().vertices[4].color.r, 0.9f);  // the icon on it dims too
    Lift(0, {640, 360});
    EXPECT_EQ(colourAt(0), (Color{1, 1, 1, 1}));
    button->interactable = false;
    // Disabling shows in the alpha, whereas holding shows in the colour.
    EXPECT_LT(colourAt(0).a, 0.6f);
}

TEST_F(Drawing, ReusedShapesFollowEveryChange) {
    GameObject* w = Box(canvas, "Arm", {640, 360}, {100, 20});
    auto* img = AddImage(w, {1, 0, 1, 1});
    img->shape = ImageShape::RoundedRectangle;
    const Coverage first = CoverageOf(Frame(), {1, 0, 1, 1});
    // Compared exactly, since an unchanged widget has to give the same vertices whether they are
    // reused or built again.
    EXPECT_EQ(CoverageOf(Frame(), {1, 0, 1, 1}).area, first.area);  // a still frame draws the same
    w->GetComponent<RectTransform>()->anchoredPosition.x += 50;     // the crosshair arm moves
    const Coverage moved = CoverageOf(Frame(), {1, 0, 1, 1});
    EXPECT_NEAR(moved.min.x - first.min.x, 50, 1e-3);
    img->cornerRadius = 0;
    // Without rounding the corners are filled again, and the area becomes the full 2000.
    EXPECT_NEAR(CoverageOf(Frame(), {1, 0, 1, 1}).area, 100 * 20, 1e-2);
    img->color = {1, 0, 1, 0.5f};
    EXPECT_FLOAT_EQ(Frame().vertices[0].color.a, 0.5f);
    // A new image on the same spot (the old one destroyed) is drawn as itself.
    engine::Destroy(w);
    // Lets a frame pass after Destroy, so the old image is gone before its replacement is made.
    world.Step();
    GameObject* w2 = Box(canvas, "Arm2", {690, 360}, {100, 20});
    AddImage(w2, {1, 0, 1, 1})->shape = engine::ImageShape::Circle;
    // The ellipse covers about 1571 square pixels. Shapes left over from the old rectangle would
    // give 2000, far outside the allowance of 20.
    EXPECT_NEAR(CoverageOf(Frame(), {1, 0, 1, 1}).area, kPi * 50 * 10, 20);
}

}  // namespace
}  // namespace uitest
