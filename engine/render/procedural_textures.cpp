/*
 * Computes small tiling RGBA textures from formulas, so no image files are needed. Make walks the
 * texels and hands each one's u and v to the pixel function of the chosen kind, which builds on
 * hashed lattice noise. The hashes depend only on coordinates and fixed seeds, so a kind gives the
 * same picture on each run. ProceduralTexture caches by kind under a lock, while RippleTexture
 * builds one separate map of wave slopes and heights.
 */
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace engine {
namespace {
constexpr int N = kProceduralTextureSize;

// Works in unsigned arithmetic, where overflow wraps by definition and negative coordinates are
// fine.
uint32_t Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}
// The low 24 bits over 2^24 - 1 give 0 to 1 with both ends included.
float Hash01(int x, int y, int seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.f; }

// Value noise on a lattice of `cells` per tile that wraps, so the tile repeats without seams.
float Noise(float u, float v, int cellsU, int cellsV, int seed) {
    // With 4 cells, u = 0.9 gives x = 3.6: the left lattice column is 3 and the right one, 4,
    // wraps to 0, the same values that u = 0 starts from.
    const float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    auto at = [&](int a, int b) { return Hash01(wrap(a, cellsU), wrap(b, cellsV), seed); };
    // Smoothstep weights have zero slope at the lattice points, which hides the creases plain
    // linear blending would leave along the cell edges.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}
// Each octave doubles the cells and halves the weight; cell counts stay whole, so each layer still
// tiles. Dividing by the weights' sum (0.9375 for four octaves) keeps the result within 0 to 1.
float Fractal(float u, float v, int cells, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(u, v, cells << o, cells << o, seed + o) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

using Rgb = std::array<float, 3>;

Rgb NoisePixel(float u, float v) {
    const float n = 0.72f + 0.28f * Fractal(u, v, 4, 4, 11);
    return {n, n, n};
}

// Boards 0.2 m wide running along u with strong grain; only some boards have a butt joint in a
// tile, so a wall reads as long boards rather than courses of bricks.
Rgb PlanksPixel(float u, float v) {
    const int boards = 5;
    const float bv = v * boards;
    // At v = 0.5 bv is 2.5: board 2, halfway across it. The board number feeds the hashes and the
    // grain seed, so each board gets its own tone and pattern.
    const int board = static_cast<int>(std::floor(bv));
    const float across = bv - static_cast<float>(board);
    const float tone = 0.7f + 0.25f * Hash01(board, 1, 5);
    const float grain = Fractal(u, v, 2, 3, 17 + board);
    // The u * 2 term adds one full turn of the sine over the tile, so the streaks meet at its left
    // and right edges.
    const float streak = 0.5f + 0.5f * std::sin((across * 7 + grain * 9 + u * 2) * 3.14159f);
    float n = tone * (0.8f + 0.2f * streak);
    const float seam = std::min(across, 1 - across);
    // Darkens to half at the board's edge and climbs back to 1 at 0.05 (0.5 + 10 * 0.05), so the
    // groove fades out without a step.
    if (seam < 0.05f) n *= 0.5f + 10 * seam;
    if (Hash01(board, 0, 7) < 0.35f) {
        // The hash shifts where the joint falls: 0.3 puts it at u = 0.7. Testing both ends of the
        // fraction draws it on either side of that point.
        const float joint = u + Hash01(board, 0, 3);
        const float along = joint - std::floor(joint);
        if (along < 0.008f || along > 0.992f) n *= 0.65f;
    }
    return {n, n * 0.96f, n * 0.9f};
}

// Bricks of 0.25 x 0.125 m: eight courses of four bricks in a 1 m tile, every other course offset.
Rgb BricksPixel(float u, float v) {
    const int rows = 8, perRow = 4;
    const float rv = v * rows;
    const int row = static_cast<int>(std::floor(rv));
    const float fy = rv - static_cast<float>(row);
    float ru = u * perRow + (row % 2 ? 0.5f : 0.f);
    const int col = static_cast<int>(std::floor(ru));
    const float fx = ru - static_cast<float>(col);
    // In an offset course one brick straddles the tile's edge. In row 1, u = 0.95 gives column 4,
    // wrapped to 0, the column u = 0.05 is in, so both halves share a tone.
    const int wrappedCol = ((col % perRow) + perRow) % perRow;
    // The limits are fractions of a brick's height and length: 0.09 * 0.125 m and 0.045 * 0.25 m
    // both come to about 11 mm, so the joints are equally thick both ways.
    const bool mortar = fy < 0.09f || fx < 0.045f;
    if (mortar) {
        const float m = 1.0f - 0.08f * Noise(u, v, 32, 32, 23);
        return {m, m, m * 0.97f};
    }
    const float tone = 0.62f + 0.22f * Hash01(wrappedCol, row, 29);
    const float n = tone * (0.88f + 0.12f * Fractal(u, v, 8, 3, 31));
    return {n, n * 0.96f, n * 0.94f};
}

// Brushed sheet with panel seams every half metre and a few scratches.
Rgb MetalPixel(float u, float v) {
    // Few cells along u and many along v stretch the noise into fine lines running along u.
    const float brushed = Noise(u, v, 2, 64, 41) * 0.6f + Noise(u, v, 4, 128, 43) * 0.4f;
    float n = 0.8f + 0.16f * brushed;
    const float pu = u * 2 - std::floor(u * 2), pv = v * 2 - std::floor(v * 2);
    if (pu < 0.012f || pv < 0.012f) n *= 0.6f;
    // The coarse noise picks long patches along v, and the per-texel hash drops about half of
    // their texels, so the scratches look broken up.
    if (Noise(u, v, 16, 3, 47) > 0.82f && Hash01(static_cast<int>(u * N), static_cast<int>(v * N), 49) > 0.5f)
        n *= 0.85f;
    return {n, n, n * 1.02f};
}

// Mottled skin: blotches, bruises a little purple, darker vein-like lines.
Rgb SkinPixel(float u, float v) {
    const float blotch = Fractal(u, v, 3, 4, 61);
    // Only noise above 0.6 counts, and the factor 2.5 stretches that top part back to 0 to 1,
    // leaving separate patches.
    const float bruise = std::max(0.f, Noise(u, v, 5, 5, 67) - 0.6f) * 2.5f;
    // The distance from the middle value is small along the noise's 0.5 contour, which yields thin
    // winding lines rather than spots.
    const float vein = std::abs(Fractal(u, v, 6, 2, 71) - 0.5f);
    float n = 0.74f + 0.26f * blotch;
    if (vein < 0.02f) n *= 0.8f;
    return {n * (1 + 0.08f * bruise), n * (1 - 0.12f * bruise), n * (1 + 0.02f * bruise)};
}

std::vector<uint8_t> Make(MaterialTexture kind) {
    std::vector<uint8_t> px(static_cast<size_t>(N) * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1, so the board and
            // row numbers stay in range.
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            Rgb c{1, 1, 1};
            switch (kind) {
                case MaterialTexture::None: break;
                case MaterialTexture::Noise: c = NoisePixel(u, v); break;
                case MaterialTexture::Planks: c = PlanksPixel(u, v); break;
                case MaterialTexture::Bricks: c = BricksPixel(u, v); break;
                case MaterialTexture::Metal: c = MetalPixel(u, v); break;
                case MaterialTexture::Skin: c = SkinPixel(u, v); break;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * N + static_cast<size_t>(x)) * 4];
            // The clamp is needed: a bruise can lift skin's red to 1.08, which would not fit a
            // byte.
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[static_cast<size_t>(i)], 0.f, 1.f) * 255.f));
            p[3] = 255;
        }
    return px;
}
}  // namespace

// The lock is held while building, so two threads asking for the same kind build it once. The
// reference stays valid after unlocking because the cache is static and a filled slot is not
// written again.
const std::vector<uint8_t>& ProceduralTexture(MaterialTexture kind) {
    static std::mutex mutex;
    static std::array<std::vector<uint8_t>, kMaterialTextureCount> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[static_cast<size_t>(kind)];
    if (slot.empty()) slot = Make(kind);
    return slot;
}

// A static local is initialised once even with several threads, so no mutex is needed here. Red
// and green hold the slopes along u and v, blue the height.
const std::vector<uint8_t>& RippleTexture() {
    static const std::vector<uint8_t> pixels = [] {
        constexpr int n = kProceduralTextureSize;
        // A few crossing swells with whole numbers of crests per tile, so the tile repeats seamlessly.
        struct Wave {
            int fx, fy;
            float amplitude, phase;
        };
        constexpr Wave waves[] = {{1, 2, 0.5f, 0.3f}, {3, -1, 0.3f, 1.7f},  {-2, 3, 0.22f, 4.1f},
                                  {5, 4, 0.1f, 2.2f}, {-6, 1, 0.08f, 5.5f}, {2, -7, 0.06f, 0.9f}};
        constexpr float kTau = 6.2831853f;
        float steepest = 0;
        for (const Wave& w : waves)
            steepest += w.amplitude * kTau * static_cast<float>(std::abs(w.fx) + std::abs(w.fy));
        std::vector<uint8_t> out(static_cast<size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
                float h = 0, dx = 0, dz = 0;
                for (const Wave& w : waves) {
                    const float a = kTau * (static_cast<float>(w.fx) * u + static_cast<float>(w.fy) * v) + w.phase;
                    h += w.amplitude * std::sin(a);
                    // The slopes are the exact derivatives of the height's sine sum, so they need
                    // no neighbouring texels and match across the tile's edge.
                    dx += w.amplitude * kTau * static_cast<float>(w.fx) * std::cos(a);
                    dz += w.amplitude * kTau * static_cast<float>(w.fy) * std::cos(a);
                }
                // Slopes scaled so the steepest possible one reaches the edge of the byte range.
                auto byte = [](float t) {
                    // Maps -1..1 to a byte with 0 stored as 128 (127.5 rounded up). The amplitudes
                    // add up to 1.26, so heights beyond 1 are cut off by the clamp.
                    return static_cast<uint8_t>(std::lround(std::clamp(t * 0.5f + 0.5f, 0.f, 1.f) * 255.f));
                };
                uint8_t* p = &out[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = byte(dx / steepest * 3.f);
                p[1] = byte(dz / steepest * 3.f);
                p[2] = byte(h);
                p[3] = 255;
            }
        return out;
    }();
    return pixels;
}

}  // namespace engine
