/*
 * Turns images into coloured triangles appended to a draw list, with a cache so that an unchanged
 * image is copied rather than rebuilt. AddImage makes a key from what affects the look; on a miss
 * Tessellate works out the fill regions, a Build method fills the scratch arrays pos_, alpha_ and
 * idx_, and Emit cuts, colours and rebases them into the list. The scratch arrays are shared by
 * all shapes, so Tessellate clears them before building. BeginFrame has to run once a frame, as
 * cache entries age by its calls.
 */
#include "engine/ui/shape_tessellator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/vector_icon.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kFringe = 1.0f;  // screen pixels across the soft edge

// Segments for an arc of radius r (pixels) so that the chord strays at most ~0.3 px.
int SegmentsFor(float r, float turn) {
    if (r <= 0.5f) return 3;
    // A chord over angle s strays r * (1 - cos(s / 2)) from its arc; solving that for 0.3 px gives
    // the step. With r = 30 it is 2 * acos(0.99) = 0.283, so a full turn needs ceil(22.2) = 23
    // segments.
    const float step = 2 * std::acos(std::max(-1.f, 1 - 0.3f / r));
    return std::clamp(static_cast<int>(std::ceil(turn / step)), 3, 128);
}

struct ClipVertex {
    Vector2 p;
    float a;
};
}  // namespace

// Extends the last command when the texture is the same and the indices run on: first 0, count 6
// followed by first 6, count 3 becomes count 9. Looking no further back keeps the drawing order.
void AppendCommand(UiDrawList& list, UiTexture texture, uint32_t first, uint32_t count) {
    if (count == 0) return;
    if (!list.commands.empty()) {
        UiDrawCommand& last = list.commands.back();
        if (last.texture == texture && last.firstIndex + last.indexCount == first) {
            last.indexCount += count;
            return;
        }
    }
    list.commands.push_back({first, count, texture});
}

void ShapeTessellator::Clear() {
    pos_.clear();
    alpha_.clear();
    idx_.clear();
}

uint32_t ShapeTessellator::AddVertex(Vector2 p, float alpha) {
    pos_.push_back(p);
    alpha_.push_back(alpha);
    return static_cast<uint32_t>(pos_.size() - 1);
}

// Gives a closed outline a soft edge: n opaque vertices half a fringe inside, then n clear ones
// half a fringe outside, with two triangles per edge between them. Returns the first opaque
// vertex, so point i is at the result + i, which callers use to fill the interior. The filled side
// must lie to the left of the direction of travel, or the fade would go inwards.
uint32_t ShapeTessellator::AddOutline(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    const auto inner = static_cast<uint32_t>(pos_.size());
    const auto outer = static_cast<uint32_t>(inner + n);
    pos_.resize(pos_.size() + 2 * n);
    alpha_.resize(alpha_.size() + 2 * n);
    // Outward (right-hand) normal of each edge i -> i+1; a zero-length edge borrows its neighbour's.
    normals_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 d = pts[i + 1 == n ? 0 : i + 1] - pts[i];
        const float len2 = d.x * d.x + d.y * d.y;
        normals_[i] = len2 > 1e-12f ? Vector2(d.y, -d.x) / std::sqrt(len2) : Vector2(0, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        Vector2 n0 = normals_[i == 0 ? n - 1 : i - 1], n1 = normals_[i];
        if (n0 == Vector2(0, 0)) n0 = n1;
        if (n1 == Vector2(0, 0)) n1 = n0;
        // Miter: the offset that moves both neighbouring edges by the same distance.
        Vector2 m = (n0 + n1) * 0.5f;
        // Normals (0, -1) and (1, 0) average to (0.5, -0.5), squared length 0.5, giving (1, -1):
        // one unit along both. The floor of 0.2 limits the offset at sharp corners to about 2.24
        // times half the fringe and avoids dividing by zero when the normals are opposite.
        m /= std::max(glm::dot(m, m), 0.2f);
        const Vector2 off = m * (kFringe * 0.5f);
        pos_[inner + i] = pts[i] - off;
        alpha_[inner + i] = 1;
        pos_[outer + i] = pts[i] + off;
        alpha_[outer + i] = 0;
    }
    const size_t at = idx_.size();
    idx_.resize(at + 6 * n);
    uint32_t* out = idx_.data() + at;
    for (uint32_t i = 0; i < n; ++i, out += 6) {
        const uint32_t j = i + 1 == n ? 0 : i + 1;
        out[0] = inner + i;
        out[1] = outer + i;
        out[2] = outer + j;
        out[3] = inner + i;
        out[4] = outer + j;
        out[5] = inner + j;
    }
    return inner;
}

// Takes no soft edge: the four vertices lie exactly on the rectangle at full alpha.
void ShapeTessellator::BuildRectangle(const Rect& r) {
    const uint32_t a = AddVertex({r.x, r.y}, 1), b = AddVertex({r.x + r.width, r.y}, 1);
    const uint32_t c = AddVertex({r.x + r.width, r.y + r.height}, 1), d = AddVertex({r.x, r.y + r.height}, 1);
    idx_.insert(idx_.end(), {a, b, c, a, c, d});
}

void ShapeTessellator::BuildRounded(const Rect& r, float radius) {
    // Neighbouring arcs may meet but not overlap: a 100 x 40 rectangle with radius 30 gets 20.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius < 0.5f) return BuildRectangle(r);
    const int per = std::max(2, SegmentsFor(radius, kPi * 0.5f));
    // Counter-clockwise from the bottom right, to match the angles below: arc c runs from (c - 1)
    // * 90 to c * 90 degrees, so c = 0 goes from straight down to straight right.
    const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                                {r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius}};
    outline_.clear();
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= per; ++i) {
            const float t = (static_cast<float>(c) - 1 + static_cast<float>(i) / static_cast<float>(per)) * kPi * 0.5f;
            const Vector2 p = centres[c] + Vector2(std::cos(t), std::sin(t)) * radius;
            // With the radius at half the height two arcs meet in one point, which is kept once.
            // The last point is not compared with the first, so at half the width AddOutline can
            // still meet a zero-length edge.
            if (outline_.empty() || glm::distance(outline_.back(), p) > 1e-3f) outline_.push_back(p);
        }
    const uint32_t base = AddOutline(outline_);
    for (uint32_t i = 1; i + 1 < outline_.size(); ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void ShapeTessellator::BuildEllipse(const Rect& r) {
    const Vector2 c = r.center();
    const float rx = r.width * 0.5f, ry = r.height * 0.5f;
    // The larger half-axis sets the count: an ellipse is a circle of that radius squashed along
    // one axis, which does not add to the chord error.
    const int n = SegmentsFor(std::max(rx, ry), 2 * kPi);
    outline_.clear();
    for (int i = 0; i < n; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        outline_.push_back(c + Vector2(std::cos(t) * rx, std::sin(t) * ry));
    }
    const uint32_t base = AddOutline(outline_);
    for (uint32_t i = 1; i + 1 < static_cast<uint32_t>(n); ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void ShapeTessellator::BuildRing(const Rect& r, float thickness) {
    thickness = std::clamp(thickness, 0.f, 1.f);
    if (thickness >= 1) return BuildEllipse(r);
    if (thickness <= 0) return;
    const Vector2 c = r.center();
    const float rx = r.width * 0.5f, ry = r.height * 0.5f;
    const float k = 1 - thickness;
    const int n = SegmentsFor(std::max(rx, ry), 2 * kPi);
    outline_.clear();
    inner_.clear();
    for (int i = 0; i < n; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 dir(std::cos(t) * rx, std::sin(t) * ry);
        outline_.push_back(c + dir);
        inner_.push_back(c + dir * k);
    }
    std::reverse(inner_.begin(), inner_.end());  // the hole runs clockwise: the band stays on the left
    const uint32_t o = AddOutline(outline_);
    const uint32_t h = AddOutline(inner_);
    const auto N = static_cast<uint32_t>(n);
    // Undoes the reversal, so that the band joins points at the same angle: step i sits at N - 1 -
    // i in the hole's outline, and with N = 8 step 0 is vertex 7.
    auto in = [&](uint32_t i) { return h + (N - 1 - (i % N)); };
    for (uint32_t i = 0; i < N; ++i) {
        const uint32_t j = (i + 1) % N;
        idx_.insert(idx_.end(), {o + i, o + j, in(j), o + i, in(j), in(i)});
    }
}

void ShapeTessellator::BuildVignette(const Rect& r, float thickness) {
    thickness = std::clamp(thickness, 0.f, 1.f);
    if (thickness <= 0) return;
    // Rays from the centre: each meets the inner ellipse (clear), a middle ring (a little colour, so
    // the darkening gathers towards the edge rather than rising in a straight ramp) and the
    // rectangle's border (full colour).
    const Vector2 c = r.center();
    const float rx = r.width * 0.5f, ry = r.height * 0.5f;
    const float k = 1 - thickness;
    const int n = std::max(32, SegmentsFor(std::max(rx, ry), 2 * kPi) / 2);
    const float levels[3] = {0, 0.3f, 1};
    const auto first = static_cast<uint32_t>(pos_.size());
    for (int i = 0; i < n; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 dir(std::cos(t), std::sin(t));
        const Vector2 inner = c + Vector2(dir.x * rx, dir.y * ry) * k;
        // Dividing by the larger component pushes the ray out to a square, which rx and ry stretch
        // to the rectangle: at 30 degrees (0.866, 0.5) becomes (1, 0.577), a point on the
        // right-hand side.
        const Vector2 edge = c + Vector2(dir.x * rx, dir.y * ry) / std::max(std::abs(dir.x), std::abs(dir.y));
        AddVertex(inner, levels[0]);
        AddVertex(inner + (edge - inner) * 0.55f, levels[1]);
        AddVertex(edge, levels[2]);
    }
    // The four corners, so the border is the rectangle itself and not a polygon inside it.
    const uint32_t corner0 = static_cast<uint32_t>(pos_.size());
    AddVertex({r.x + r.width, r.y + r.height}, 1);
    AddVertex({r.x, r.y + r.height}, 1);
    AddVertex({r.x, r.y}, 1);
    AddVertex({r.x + r.width, r.y}, 1);
    const auto N = static_cast<uint32_t>(n);
    for (uint32_t i = 0; i < N; ++i) {
        const uint32_t a = first + 3 * i, b = first + 3 * ((i + 1) % N);
        for (uint32_t band = 0; band < 2; ++band)
            idx_.insert(idx_.end(), {a + band, b + band, b + band + 1, a + band, b + band + 1, a + band + 1});
    }
    // Edge points between two rays lie on the border; where the rays cross a corner, close the
    // gap with the corner (quadrant q holds the corner at angle 45 + 90 q degrees).
    for (uint32_t q = 0; q < 4; ++q) {
        const float cornerAngle = std::atan2((q == 0 || q == 1 ? 1.f : -1.f) * ry,
                                             (q == 0 || q == 3 ? 1.f : -1.f) * rx);
        float a = cornerAngle < 0 ? cornerAngle + 2 * kPi : cornerAngle;
        const auto before = static_cast<uint32_t>(std::floor(a / (2 * kPi) * static_cast<float>(n))) % N;
        const uint32_t after = (before + 1) % N;
        idx_.insert(idx_.end(), {first + 3 * before + 2, corner0 + q, first + 3 * after + 2});
    }
}

void ShapeTessellator::BuildIcon(const VectorIcon& icon, const Rect& r) {
    const Vector2 box = icon.boxMax - icon.boxMin;
    if (box.x <= 0 || box.y <= 0) return;
    const float s = std::min(r.width / box.x, r.height / box.y);
    const Vector2 offset = r.center() - (icon.boxMin + icon.boxMax) * 0.5f * s;
    for (const VectorIcon::Part& part : icon.parts) {
        // Maps a part's point numbers to scratch vertices, which differ because AddOutline appends
        // two vertices per point. A point in no loop stays mapped to vertex 0, so triangles must
        // refer to points of the loops.
        map_.assign(part.points.size(), 0);
        for (const VectorIcon::Part::Loop& loop : part.loops) {
            outline_.clear();
            for (uint32_t k = 0; k < loop.count; ++k) outline_.push_back(part.points[loop.first + k] * s + offset);
            const uint32_t base = AddOutline(outline_);
            for (uint32_t k = 0; k < loop.count; ++k) map_[loop.first + k] = base + k;
        }
        for (uint32_t t : part.triangles) idx_.push_back(map_[t]);
    }
}

// Copies the scratch shape into the list in the given colour, whole when regionCount is negative,
// else cut by the regions. Each region adds its own triangles and the result is their union, so
// regions must not overlap, or a translucent colour would be laid down twice.
void ShapeTessellator::Emit(Color color, const Region* regions, int regionCount, UiDrawList& list) {
    const auto first = static_cast<uint32_t>(list.indices.size());
    auto push = [&](Vector2 p, float a) {
        list.vertices.push_back({p, {0, 0}, {color.r, color.g, color.b, color.a * a}});
        return static_cast<uint32_t>(list.vertices.size() - 1);
    };
    if (regionCount < 0) {
        const size_t base = list.vertices.size();
        list.vertices.resize(base + pos_.size());
        UiVertex* v = list.vertices.data() + base;
        for (size_t i = 0; i < pos_.size(); ++i)
            v[i] = {pos_[i], {0, 0}, {color.r, color.g, color.b, color.a * alpha_[i]}};
        const size_t at = list.indices.size();
        list.indices.resize(at + idx_.size());
        uint32_t* out = list.indices.data() + at;
        const auto b = static_cast<uint32_t>(base);
        for (size_t i = 0; i < idx_.size(); ++i) out[i] = b + idx_[i];
    } else {
        // Each triangle is cut by each region (a convex set); what is left is a convex polygon.
        // Most triangles lie wholly inside or outside and skip the cutting.
        ClipVertex bufA[8], bufB[8];
        for (size_t t = 0; t + 2 < idx_.size(); t += 3) {
            const uint32_t tri[3] = {idx_[t], idx_[t + 1], idx_[t + 2]};
            for (int r = 0; r < regionCount; ++r) {
                const Region& g = regions[r];
                bool allIn = true, allOut = false;
                for (int pi = 0; pi < g.count && !allOut; ++pi) {
                    int outside = 0;
                    for (uint32_t k : tri) outside += glm::dot(g.planes[pi].n, pos_[k]) > g.planes[pi].d;
                    allIn = allIn && outside == 0;
                    allOut = outside == 3;
                }
                if (allOut) continue;
                if (allIn) {
                    const uint32_t v0 = push(pos_[tri[0]], alpha_[tri[0]]);
                    push(pos_[tri[1]], alpha_[tri[1]]);
                    push(pos_[tri[2]], alpha_[tri[2]]);
                    list.indices.insert(list.indices.end(), {v0, v0 + 1, v0 + 2});
                    continue;
                }
                // The planes are applied in turn, reading from a and writing to b, then swapping.
                // A half-plane adds at most one corner to a convex polygon, so a wedge's two
                // planes need at most 5 of the 8 slots.
                ClipVertex* a = bufA;
                ClipVertex* b = bufB;
                int n = 3;
                for (int k = 0; k < 3; ++k) a[k] = {pos_[tri[k]], alpha_[tri[k]]};
                for (int pi = 0; pi < g.count && n > 0; ++pi) {
                    const HalfPlane& h = g.planes[pi];
                    int m = 0;
                    for (int k = 0; k < n; ++k) {
                        const ClipVertex& p = a[k];
                        const ClipVertex& q = a[(k + 1) % n];
                        const float dp = glm::dot(h.n, p.p) - h.d, dq = glm::dot(h.n, q.p) - h.d;
                        if (dp <= 0) b[m++] = p;
                        // The strict signs leave out an edge with an end on the plane; that end is
                        // already kept as a corner and would otherwise be stored twice.
                        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
                            // With dp = -2 and dq = 6, f = -2 / -8 = 0.25, a quarter of the way
                            // from p to q. Alpha is blended by the same f, so a soft edge runs on
                            // unbroken up to the cut.
                            const float f = dp / (dp - dq);
                            b[m++] = {p.p + (q.p - p.p) * f, p.a + (q.a - p.a) * f};
                        }
                    }
                    n = m;
                    std::swap(a, b);
                }
                if (n < 3) continue;
                const uint32_t v0 = push(a[0].p, a[0].a);
                for (int k = 1; k < n; ++k) push(a[k].p, a[k].a);
                for (int k = 1; k + 1 < n; ++k)
                    list.indices.insert(list.indices.end(),
                                        {v0, v0 + static_cast<uint32_t>(k), v0 + static_cast<uint32_t>(k) + 1});
            }
        }
    }
    // With nothing left after cutting, the count is 0 and no command is added.
    AppendCommand(list, UiTexture::None, first, static_cast<uint32_t>(list.indices.size()) - first);
}

void ShapeTessellator::BeginFrame() {
    ++frame_;
    // An entry goes at the first sweep that finds it idle for more than 120 frames: last used at
    // frame 119 it goes at 240, last used at 120 it stays until 360.
    if (frame_ % 120 == 0) std::erase_if(cache_, [this](const auto& e) { return e.second.lastUsed + 120 < frame_; });
}

void ShapeTessellator::AddImage(const Image& image, Color color, const Rect& rect, float pixelsPerUnit,
                                UiDrawList& list) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // Fields the shape does not use stay 0 or null, so changing cornerRadius on a circle causes no
    // rebuild. Whatever else comes to affect the geometry has to join the key, or a stale shape
    // would be drawn. The rectangle is part of it, so a moved image is built anew.
    Key key{rect, color, image.shape, nullptr, 0, 0, image.fillMethod, 0, 0};
    if (image.shape == ImageShape::Icon) key.icon = FindVectorIcon(image.icon);
    if (image.shape == ImageShape::RoundedRectangle) key.radius = image.cornerRadius * pixelsPerUnit;
    if (image.shape == ImageShape::Ring) key.thickness = image.ringThickness;
    if (image.fillMethod != FillMethod::None) key.amount = image.fillAmount;
    if (image.fillMethod == FillMethod::Radial360) key.origin = image.fillOrigin;
    if (image.shape == ImageShape::Vignette) key.thickness = image.ringThickness;
    const ObjectId id = image.id();
    Cached& cached = cache_[static_cast<uint64_t>(id.index) << 32 | id.generation];
    cached.lastUsed = frame_;
    // A new entry has no vertices and counts as a miss whatever its key. So does an image that
    // drew nothing, which is therefore tried again on the next call.
    if (cached.key == key && !cached.vertices.empty()) {
        const auto base = static_cast<uint32_t>(list.vertices.size());
        const auto first = static_cast<uint32_t>(list.indices.size());
        list.vertices.insert(list.vertices.end(), cached.vertices.begin(), cached.vertices.end());
        list.indices.resize(first + cached.indices.size());
        uint32_t* out = list.indices.data() + first;
        for (size_t i = 0; i < cached.indices.size(); ++i) out[i] = base + cached.indices[i];
        AppendCommand(list, UiTexture::None, first, static_cast<uint32_t>(cached.indices.size()));
        return;
    }
    const size_t vertexStart = list.vertices.size(), indexStart = list.indices.size();
    Tessellate(image, key, rect, list);
    cached.key = key;
    // Tessellate appends straight to the list, so the cache copies the tail it added. Subtracting
    // vertexStart makes the indices relative: with 40 vertices before it, 42 is stored as 2, and a
    // later hit adds the new base.
    cached.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(vertexStart), list.vertices.end());
    cached.indices.resize(list.indices.size() - indexStart);
    for (size_t i = 0; i < cached.indices.size(); ++i)
        cached.indices[i] = list.indices[indexStart + i] - static_cast<uint32_t>(vertexStart);
}

void ShapeTessellator::Tessellate(const Image& image, const Key& key, const Rect& rect, UiDrawList& list) {
    const Color color = key.color;
    Region regions[2];
    int regionCount = -1;  // no cut
    if (image.fillMethod != FillMethod::None) {
        const float amount = std::clamp(image.fillAmount, 0.f, 1.f);
        // Leaves the list as it was; at 1 or more, no region is set and the shape goes out uncut.
        if (amount <= 0) return;
        if (amount < 1) {
            switch (image.fillMethod) {
                case FillMethod::Horizontal:
                    // Keeps x up to the plane, filling from the left: x = 100, width 200 and
                    // amount 0.25 keep 100 to 150.
                    regions[0].planes[0] = {{1, 0}, rect.x + rect.width * amount};
                    regions[0].count = 1;
                    regionCount = 1;
                    break;
                case FillMethod::Vertical:
                    regions[0].planes[0] = {{0, 1}, rect.y + rect.height * amount};
                    regions[0].count = 1;
                    regionCount = 1;
                    break;
                case FillMethod::Radial360: {
                    // Sectors of at most half a turn are convex: the part clockwise of the start
                    // direction and counter-clockwise of the end direction.
                    const Vector2 c = rect.center();
                    auto wedge = [&](Region& g, float t0, float t1) {
                        // Sine and cosine are swapped to measure clockwise from twelve o'clock.
                        // From 0 to 90 degrees n0 = (-1, 0) and n1 = (0, -1), and keeping dot(n, p
                        // - c) <= 0 leaves the top-right quarter.
                        const Vector2 d0(std::sin(t0), std::cos(t0)), d1(std::sin(t1), std::cos(t1));
                        const Vector2 n0(-d0.y, d0.x), n1(d1.y, -d1.x);
                        g.planes[0] = {n0, glm::dot(n0, c)};
                        g.planes[1] = {n1, glm::dot(n1, c)};
                        g.count = 2;
                    };
                    const float turn = amount * 2 * kPi;
                    const float start = image.fillOrigin * kPi / 180;
                    // An amount of 0.75 turns 270 degrees: one wedge covers 0 to 180 from the
                    // start, the second 180 to 270. They share a border but do not overlap, as
                    // Emit needs.
                    wedge(regions[0], start, start + std::min(turn, kPi));
                    regionCount = 1;
                    if (turn > kPi) {
                        wedge(regions[1], start + kPi, start + turn);
                        regionCount = 2;
                    }
                    break;
                }
                case FillMethod::None: break;
            }
        }
    }

    Clear();
    switch (image.shape) {
        case ImageShape::Rectangle: BuildRectangle(rect); break;
        case ImageShape::RoundedRectangle: BuildRounded(rect, key.radius); break;
        case ImageShape::Circle: BuildEllipse(rect); break;
        case ImageShape::Ring: BuildRing(rect, image.ringThickness); break;
        case ImageShape::Vignette: BuildVignette(rect, image.ringThickness); break;
        case ImageShape::Icon: {
            const VectorIcon* icon = key.icon;
            if (!icon) {
                // Authored names are checked when the content is read; this is a name set by code.
                if (std::find(warnedIcons_.begin(), warnedIcons_.end(), image.icon) == warnedIcons_.end()) {
                    // An image without vertices is not served from the cache, so later calls come
                    // here again; remembering the name keeps the log to one warning per name.
                    warnedIcons_.push_back(image.icon);
                    Log::Warning("ui", "no icon named '" + image.icon + "' (on '" + image.gameObject().name + "')");
                }
                return;
            }
            BuildIcon(*icon, rect);
            break;
        }
    }
    Emit(color, regions, regionCount, list);
}

}  // namespace engine
