#pragma once
// Text for the UI: DejaVu Sans, regular and bold, rasterised with stb_truetype into one 8-bit
// coverage atlas. A glyph is rasterised the first time it is needed at a given pixel size and
// stays until the atlas is full, when the UI system clears it and lays the frame out again.
// One cache serves one game thread (the UI system owns it).
//
// The faces are the game's own assets, fonts/DejaVuSans.ttf and fonts/DejaVuSans-Bold.ttf (with
// their licence beside them), read through the asset folders like every other asset.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // One glyph's rectangle on screen (pixels, y up) and in the atlas (uv 0..1, v = 0 at row 0,
    // the atlas's top row, which is the glyph's top edge).
    struct GlyphQuad {
        Vector2 min, max;
        Vector2 uvTopLeft, uvBottomRight;
    };

    // Appends the quads of `text` (UTF-8; '\n' breaks lines, and with `wrap` so do spaces where a
    // line would be wider than the rect) set at `pixelSize` (the em size in screen pixels) and
    // placed in `rect` by `alignment`. Returns false if the atlas ran out of room; the quads of
    // glyphs that did not fit are missing then.
    bool Layout(std::string_view text, float pixelSize, bool bold, TextAnchor alignment, const Rect& rect, bool wrap,
                std::vector<GlyphQuad>& out);
    // Width of the widest line and height of the block of lines, in screen pixels (wrapped at
    // wrapWidth pixels when that is above 0).
    Vector2 Measure(std::string_view text, float pixelSize, bool bold, float wrapWidth = 0);
    // Height from one baseline to the next, in screen pixels.
    float LineHeight(float pixelSize, bool bold) const;

    // Empties the atlas; every glyph is rasterised again when next used. The atlas never changes
    // size by itself (texture coordinates already handed out stay valid); Grow doubles its height
    // (up to 2048) and empties it, for frames whose text does not fit even in an empty atlas.
    void Clear();
    bool Grow();
    const FontAtlas& atlas() const { return atlas_; }
    // False when the font files could not be read (text then draws nothing; logged once).
    bool loaded() const;

private:
    struct Glyph {
        int index = 0;                     // glyph in the font
        int x0 = 0, y0 = 0, w = 0, h = 0;  // bitmap box from the pen on the baseline (y down)
        int ax = 0, ay = 0;                // place in the atlas
        float advance = 0;                 // screen pixels
        bool placed = false;               // false if the atlas had no room
    };
    struct Placed {
        const Glyph* glyph;
        float x;  // pen position of the glyph from the start of its line, raster pixels
    };
    struct Line {
        size_t first, count;  // range in placed_
        float width;
    };
    using AsciiGlyphs = std::array<const Glyph*, 128>;

    int PixelSize(float size) const;
    const Glyph& GetGlyph(int face, int px, int glyphIndex);
    int GlyphIndex(int face, uint32_t codepoint);
    int Kern(int face, uint32_t cp1, int g1, uint32_t cp2, int g2);
    bool Place(int w, int h, int& x, int& y);
    // Lines and glyph positions of `text`; maxWidth > 0 (raster pixels) breaks at spaces.
    void Shape(std::string_view text, int face, int px, float scale, float maxWidth);

    FontAtlas atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool overflowed_ = false;
    // Glyphs by face, pixel size and glyph index; pointers stay valid until Clear.
    std::unordered_map<uint64_t, Glyph> glyphCache_;
    // The same for the ASCII range, one table per face and size, so most text needs no hashing.
    std::unordered_map<uint32_t, std::unique_ptr<AsciiGlyphs>> ascii_;
    std::unordered_map<uint64_t, int> glyphIndex_;
    std::unordered_map<uint64_t, int> kern_;  // font units
    std::vector<int16_t> asciiKern_;          // font units per face and ASCII pair; kUnknownKern until asked
    // Scratch of the last Shape.
    std::vector<Placed> placed_;
    std::vector<Line> lines_;
};

}  // namespace engine
