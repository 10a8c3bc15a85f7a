#pragma once
// Text for the UI: DejaVu Sans, regular and bold, rasterised with stb_truetype into one 8-bit
// coverage atlas. A glyph is rasterised the first time it is needed at a given pixel size and
// stays until the atlas is full, when the UI system clears it and lays the frame out again.
// One cache serves one game thread (the UI system owns it).
//
// The font files are looked for in <assets>/fonts, then in the system's DejaVu folder
// (/usr/share/fonts/truetype/dejavu, package fonts-dejavu-core).
#include <cstdint>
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

    // Appends the quads of `text` (UTF-8; '\n' breaks lines) set at `pixelSize` (the em size in
    // screen pixels) and placed in `rect` by `alignment`. Returns false if the atlas ran out of
    // room; the quads of glyphs that did not fit are missing then.
    bool Layout(std::string_view text, float pixelSize, bool bold, TextAnchor alignment, const Rect& rect,
                std::vector<GlyphQuad>& out);
    // Width of the widest line and height of the block of lines, in screen pixels.
    Vector2 Measure(std::string_view text, float pixelSize, bool bold);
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
        int x0 = 0, y0 = 0, w = 0, h = 0;  // bitmap box from the pen on the baseline (y down)
        int ax = 0, ay = 0;                // place in the atlas
        float advance = 0;                 // screen pixels
        bool placed = false;               // false if the atlas had no room
    };
    struct Line {
        size_t first, count;  // range in glyphs_
        float width;
    };

    int PixelSize(float size) const;
    const Glyph& GetGlyph(int face, int px, int glyphIndex);
    int GlyphIndex(int face, uint32_t codepoint);
    float Kern(int face, int g1, int g2, float scale);
    bool Place(int w, int h, int& x, int& y);
    void Shape(std::string_view text, int face, int px, float scale);

    FontAtlas atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool overflowed_ = false;
    std::unordered_map<uint64_t, Glyph> glyphCache_;
    std::unordered_map<uint64_t, int> glyphIndex_;
    std::unordered_map<uint64_t, int> kern_;  // font units
    // Scratch of the last Shape: glyph indices per line.
    std::vector<int> glyphs_;
    std::vector<Line> lines_;
};

}  // namespace engine
