/*
 * Turns UTF-8 text into screen quads that point into a glyph atlas. Layout and Measure both run
 * Shape, which decodes the text, fetches glyphs and kerning through the caches, and leaves its
 * result in placed_ and lines_ until the next call. GetGlyph rasterises a missing glyph into the
 * atlas, or sets overflowed_ when there is no room; Layout then returns false, and the caller can
 * use Clear or Grow and lay the text out again. The two font faces are shared by all caches, while
 * the other state belongs to one cache and has no lock.
 */
#include "engine/ui/font_cache.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 1024;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kMaxRasterSize = 200;  // pixels; larger text scales the 200 px glyphs up
constexpr int kPadding = 1;
constexpr int16_t kUnknownKern = INT16_MIN;

// A face read once per run and shared by every cache (stb reads the font data only).
struct Face {
    // info keeps a pointer into this buffer, so the bytes must outlive it unchanged. Moving a Face
    // keeps the buffer, but a copied Face would have an info that still points into the original's
    // data.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    // descent is negative for a face that reaches below the baseline, which is why heights are
    // computed as ascent - descent.
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

Face LoadFace(const char* file) {
    Face f;
    const std::string name = std::string("fonts/") + file;
    std::string bytes, why;
    if (AssetFolders::Read(name, bytes, why) != AssetReader::Status::Ok) {
        Log::Error("ui", "font " + name + " cannot be read (" + why + "); text is not drawn");
        return f;
    }
    f.data.assign(bytes.begin(), bytes.end());
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (!f.data.empty() && offset >= 0 && stbtt_InitFont(&f.info, f.data.data(), offset)) {
        f.ok = true;
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
        return f;
    }
    Log::Error("ui", "font " + name + " is no TrueType face; text is not drawn");
    f.data.clear();
    return f;
}

// Read at first use. Faces that could not be read are tried again once the asset folders change
// (a test's folder without fonts leaves the next test with the shipped ones its text).
const Face& GetFace(int bold) {
    static std::mutex mutex;
    static std::atomic<bool> ready{false};
    static Face regular, heavy;
    static bool tried = false;
    static uint64_t triedWith = 0;
    // The acquire load pairs with the release store below: a thread that sees ready as true also
    // sees both loaded faces and can skip the lock.
    if (!ready.load(std::memory_order_acquire)) {
        std::lock_guard lock(mutex);
        // Checked again under the lock because another thread may have finished loading while this
        // one waited. After a failure, the faces are retried when generation() has moved on, so
        // missing fonts are not read and logged on each call.
        if (!ready.load(std::memory_order_relaxed) && (!tried || triedWith != AssetFolders::generation())) {
            tried = true;
            triedWith = AssetFolders::generation();
            regular = LoadFace("DejaVuSans.ttf");
            heavy = LoadFace("DejaVuSans-Bold.ttf");
            ready.store(regular.ok && heavy.ok, std::memory_order_release);
        }
    }
    return bold ? heavy : regular;
}

// Next code point of UTF-8 text; malformed bytes read as U+FFFD one byte at a time.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || b >= 0xF8) return 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    // A sequence cut off by the end of the text uses up what is left and yields a single U+FFFD.
    if (i + static_cast<size_t>(extra) > s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i]);
        // i still points at the byte that broke the sequence, so the next call starts decoding
        // there.
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

FontCache::FontCache() : asciiKern_(2 * 128 * 128, kUnknownKern) {
    atlas_.width = kAtlasWidth;
    atlas_.height = kAtlasStartHeight;
    atlas_.pixels.assign(static_cast<size_t>(atlas_.width) * static_cast<size_t>(atlas_.height), 0);
    atlas_.version = 1;
}

FontCache::~FontCache() = default;

bool FontCache::loaded() const { return GetFace(0).ok && GetFace(1).ok; }

// ascii_ holds pointers into glyphCache_, so the two must be emptied together. Glyph indices and
// kerning do not depend on the atlas and are kept. placed_ still points at the dropped glyphs
// afterwards, so Shape must run before it is read again.
void FontCache::Clear() {
    glyphCache_.clear();
    ascii_.clear();
    std::fill(atlas_.pixels.begin(), atlas_.pixels.end(), 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    ++atlas_.version;
}

// Rounding to whole sizes from 1 to 200 limits how many versions of a glyph get rasterised. Layout
// and Measure make up the difference with a factor of pixelSize / px: 300 uses the 200 px glyphs
// at 1.5.
int FontCache::PixelSize(float size) const {
    return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxRasterSize);
}

float FontCache::LineHeight(float pixelSize, bool bold) const {
    const Face& f = GetFace(bold);
    if (!f.ok || pixelSize <= 0) return 0;
    return static_cast<float>(f.ascent - f.descent + f.lineGap) * stbtt_ScaleForMappingEmToPixels(&f.info, pixelSize);
}

int FontCache::GlyphIndex(int face, uint32_t cp) {
    const uint64_t key = (static_cast<uint64_t>(face) << 32) | cp;
    auto it = glyphIndex_.find(key);
    if (it != glyphIndex_.end()) return it->second;
    // A code point the face lacks yields glyph 0, the font's missing-glyph shape, and that answer
    // is cached like the others.
    const int g = stbtt_FindGlyphIndex(&GetFace(face).info, static_cast<int>(cp));
    glyphIndex_.emplace(key, g);
    return g;
}

// Returns font units, which the caller scales, so one cached value serves all pixel sizes. ASCII
// pairs are looked up by code point in a flat table, other pairs by glyph index in a map.
int FontCache::Kern(int face, uint32_t cp1, int g1, uint32_t cp2, int g2) {
    if (cp1 < 128 && cp2 < 128) {
        int16_t& k = asciiKern_[static_cast<size_t>(face * 128 * 128) + cp1 * 128 + cp2];
        // The clamp stops at -32767, so a stored kern cannot equal kUnknownKern (-32768) and be
        // mistaken for a pair not yet looked up.
        if (k == kUnknownKern)
            k = static_cast<int16_t>(std::clamp(stbtt_GetGlyphKernAdvance(&GetFace(face).info, g1, g2), -32767, 32767));
        return k;
    }
    // TrueType glyph indices fit in 16 bits, so the two 20-bit fields cannot run into each other
    // or into the face.
    const uint64_t key = (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(g1) << 20) |
                         static_cast<uint64_t>(g2);
    auto it = kern_.find(key);
    if (it != kern_.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&GetFace(face).info, g1, g2);
    kern_.emplace(key, k);
    return k;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph plus padding. With
// shelfX_ at 1000, a glyph 30 wide needs 1031 of the 1024 columns, so a new shelf opens below at x
// = 0. Returns false, leaving x and y unset, when the glyph does not fit.
bool FontCache::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > atlas_.width) return false;
    if (shelfX_ + w + kPadding > atlas_.width) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPadding > atlas_.height) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h + kPadding);
    return true;
}

bool FontCache::Grow() {
    if (atlas_.height >= kAtlasMaxHeight) return false;
    atlas_.height *= 2;
    atlas_.pixels.assign(static_cast<size_t>(atlas_.width) * static_cast<size_t>(atlas_.height), 0);
    // The cached glyphs refer to pixels that were just wiped, so they must go too. Quads made
    // earlier are stale as well, because v is relative to the height: row 512 was at 0.5 of 1024
    // and is at 0.25 of 2048.
    Clear();
    return true;
}

const FontCache::Glyph& FontCache::GetGlyph(int face, int px, int glyphIndex) {
    // px is at most 200 and a glyph index is below 65536, so the glyph, size and face fields do
    // not overlap.
    const uint64_t key = (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(px) << 24) |
                         static_cast<uint64_t>(glyphIndex);
    auto it = glyphCache_.find(key);
    if (it != glyphCache_.end()) {
        // A glyph that found no room stays cached as unplaced and is not tried again before Clear,
        // so the overflow has to be reported again on this lookup.
        if (!it->second.placed) overflowed_ = true;
        return it->second;
    }
    const Face& f = GetFace(face);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px));
    Glyph g;
    g.index = glyphIndex;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyphIndex, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, glyphIndex, scale, scale, &g.x0, &g.y0, &x1, &y1);
    g.w = x1 - g.x0;
    g.h = y1 - g.y0;
    if (g.w <= 0 || g.h <= 0) {
        g.w = g.h = 0;
        // Counting an empty box as placed keeps spaces from being reported as an atlas overflow.
        g.placed = true;  // nothing to draw (a space)
    } else if (Place(g.w, g.h, g.ax, g.ay)) {
        // Rasterises straight into the atlas: the pointer is the glyph's top-left pixel, and the
        // atlas width is the stride from one row to the next.
        stbtt_MakeGlyphBitmap(
            &f.info,
            &atlas_.pixels[static_cast<size_t>(g.ay) * static_cast<size_t>(atlas_.width) + static_cast<size_t>(g.ax)],
            g.w, g.h, atlas_.width, scale, scale, glyphIndex);
        ++atlas_.version;
        g.placed = true;
    } else {
        overflowed_ = true;
    }
    // Unplaced glyphs are stored too, since their advance is still needed for measuring.
    // References into an unordered_map survive rehashing, so ascii_ and placed_ can hold pointers
    // to these entries.
    return glyphCache_.emplace(key, g).first->second;
}

// Walks the text once with a pen in raster pixels, recording glyphs in placed_ and closing lines
// into lines_. A word wider than maxWidth with no earlier space to break at stays whole and
// overruns the limit.
void FontCache::Shape(std::string_view text, int face, int px, float scale, float maxWidth) {
    placed_.clear();
    lines_.clear();
    auto& table = ascii_[static_cast<uint32_t>(face << 16 | px)];
    if (!table) {
        table = std::make_unique<AsciiGlyphs>();
        table->fill(nullptr);
    }
    Line line{0, 0, 0};
    size_t breakAt = SIZE_MAX;  // the last space of the line in placed_
    float breakPen = 0;         // the line's width before that space
    uint32_t prevCp = 0;
    const Glyph* prev = nullptr;
    float pen = 0;
    auto endLine = [&] {
        line.count = placed_.size() - line.first;
        line.width = pen;
        lines_.push_back(line);
        line = {placed_.size(), 0, 0};
        pen = 0;
        prev = nullptr;
        breakAt = SIZE_MAX;
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine();
            continue;
        }
        // Skipped without touching the pen, so a CR LF pair breaks the line once.
        if (cp == '\r') continue;
        if (cp == '\t' || cp < 0x20) cp = ' ';
        const Glyph* g;
        if (cp < 128) {
            const Glyph*& slot = (*table)[cp];
            // Later uses of this character take the pointer straight from the table and bypass
            // GetGlyph, including its overflow report.
            if (!slot) slot = &GetGlyph(face, px, GlyphIndex(face, cp));
            g = slot;
        } else {
            g = &GetGlyph(face, px, GlyphIndex(face, cp));
        }
        if (prev) pen += static_cast<float>(Kern(face, prevCp, prev->index, cp, g->index)) * scale;
        if (cp == ' ') {
            breakAt = placed_.size();
            // Taken before the space's own advance, so a line broken here does not count the space
            // in its width, which matters for centred and right-aligned text.
            breakPen = pen;
        }
        placed_.push_back({g, pen});
        pen += g->advance;
        prev = g;
        prevCp = cp;
        // Spaces may run past the limit without causing a break, and a space that opens the line
        // is no break point, since breaking there would leave an empty line.
        if (maxWidth > 0 && pen > maxWidth && breakAt != SIZE_MAX && breakAt > line.first && cp != ' ') {
            // Too wide: the line ends before its last space and the rest moves to a new line
            // (the space itself belongs to neither).
            lines_.push_back({line.first, breakAt - line.first, breakPen});
            const size_t next = breakAt + 1;
            // The current glyph is not a space and is already stored, so placed_[next] exists.
            // With a space at 40, the next word at 45 and the pen at 63, the closed line is 40
            // wide, the word moves to 0 and the pen to 18.
            const float shift = placed_[next].x;
            for (size_t k = next; k < placed_.size(); ++k) placed_[k].x -= shift;
            pen -= shift;
            line = {next, 0, 0};
            breakAt = SIZE_MAX;
        }
    }
    // Runs even for empty text, so lines_ has at least one entry and lines_.size() - 1 in the
    // callers cannot wrap around. Text ending in a newline gets an empty last line.
    endLine();
}

// Shapes the text just as Layout does, so measuring also rasterises new glyphs into the atlas.
Vector2 FontCache::Measure(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
    const int face = bold ? 1 : 0;
    const Face& f = GetFace(face);
    if (!f.ok || pixelSize <= 0) return {0, 0};
    const int px = PixelSize(pixelSize);
    const float grow = pixelSize / static_cast<float>(px);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px));
    // Shape works in raster pixels: at pixelSize 300 grow is 1.5, so a wrapWidth of 600 is passed
    // as 400, and the result is multiplied back at the end.
    Shape(text, face, px, scale, wrapWidth > 0 ? wrapWidth / grow : 0);
    float w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    const float lineH = static_cast<float>(f.ascent - f.descent + f.lineGap) * scale;
    // The last line adds its ascent and descent but no lineGap, since no line follows it.
    const float h = static_cast<float>(lines_.size() - 1) * lineH + static_cast<float>(f.ascent - f.descent) * scale;
    return Vector2(w, h) * grow;
}

bool FontCache::Layout(std::string_view text, float pixelSize, bool bold, TextAnchor alignment, const Rect& rect,
                       bool wrap, std::vector<GlyphQuad>& out) {
    const int face = bold ? 1 : 0;
    const Face& f = GetFace(face);
    if (!f.ok || pixelSize <= 0 || text.empty()) return true;
    // Must be reset before Shape, whose glyph lookups may set it.
    overflowed_ = false;
    const int px = PixelSize(pixelSize);
    const float grow = pixelSize / static_cast<float>(px);  // 1 unless the text is larger than we rasterise
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px));
    // A width of 0 would tell Shape not to wrap at all, so a very narrow or empty rect is treated
    // as one pixel wide.
    Shape(text, face, px, scale, wrap ? std::max(rect.width, 1.f) / grow : 0);

    const float ascent = static_cast<float>(f.ascent) * scale * grow;
    const float descent = static_cast<float>(f.descent) * scale * grow;
    const float lineH = static_cast<float>(f.ascent - f.descent + f.lineGap) * scale * grow;
    const float blockH = static_cast<float>(lines_.size() - 1) * lineH + (ascent - descent);

    // The anchors count along rows of three: value 4 gives column 1 and row 1, the middle centre.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    float top = rect.y + rect.height;
    // y points up and top is the block's upper edge: a block 40 high in a rect 100 high at y = 0
    // gets top = 70 and spans 70 down to 30.
    if (row == 1) top = rect.y + (rect.height + blockH) * 0.5f;
    if (row == 2) top = rect.y + blockH;

    const float invW = 1.f / static_cast<float>(atlas_.width);
    const float invH = 1.f / static_cast<float>(atlas_.height);
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        const float width = line.width * grow;
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - width;
        // Whole pixels for the line's start and baseline keep the glyphs crisp.
        const float start = std::round(x);
        const float baseline = std::round(top - ascent - static_cast<float>(li) * lineH);
        for (size_t k = 0; k < line.count; ++k) {
            const Placed& pg = placed_[line.first + k];
            const Glyph& gl = *pg.glyph;
            // Needed besides the check in GetGlyph, because an ASCII glyph taken from the table in
            // Shape does not pass through there.
            if (!gl.placed) overflowed_ = true;
            if (gl.w <= 0 || !gl.placed) continue;
            GlyphQuad q;
            const float gx = start + std::round(pg.x * grow) + static_cast<float>(gl.x0) * grow;
            // The glyph box counts y downwards and the screen upwards, so the signs flip: with y0
            // = -12, h = 15 and grow 1, the quad runs from 3 below the baseline to 12 above it.
            q.min = {gx, baseline - static_cast<float>(gl.y0 + gl.h) * grow};
            q.max = {gx + static_cast<float>(gl.w) * grow, baseline - static_cast<float>(gl.y0) * grow};
            q.uvTopLeft = {static_cast<float>(gl.ax) * invW, static_cast<float>(gl.ay) * invH};
            q.uvBottomRight = {static_cast<float>(gl.ax + gl.w) * invW, static_cast<float>(gl.ay + gl.h) * invH};
            out.push_back(q);
        }
    }
    return !overflowed_;
}

}  // namespace engine
