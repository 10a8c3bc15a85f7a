// Contents:
//   polygons to triangles: ear clipping of outlines with holes, a part's area
//   the icons: outline makers (ellipses, rounded boxes, arc bands, strokes) and every icon drawn
//   with them (BuildIcons); lookup by name

#include "engine/ui/vector_icon.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

using Loop = std::vector<Vector2>;

// Positive when b lies counter-clockwise of a. The winding, ear and crossing tests below all rest
// on this sign.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise loop, negative for a clockwise one, 0 for an
// empty one. The box from (0, 0) to (1, 1) gives 1, or -1 when its points are reversed.
float SignedArea(const Loop& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// An absolute tolerance per axis, suited to icon coordinates of about 0 to 1.
bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f; }

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Edges count as inside, so a vertex lying exactly on the cut of an ear blocks it.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Proper crossing of two segments (touching at an end point does not count).
bool SegmentsCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    // A bridge starts and ends at vertices of the very loops it is tested against. Without this
    // exit, rounding could make the edges meeting there count as crossings.
    if (Near(p1, q1) || Near(p1, q2) || Near(p2, q1) || Near(p2, q2)) return false;
    const float d1 = Cross(q2 - q1, p1 - q1), d2 = Cross(q2 - q1, p2 - q1);
    const float d3 = Cross(p2 - p1, q1 - p1), d4 = Cross(p2 - p1, q2 - p1);
    // Each segment must have its ends strictly on opposite sides of the other one; collinear
    // overlap and touching give a zero and do not count.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Ear clipping of a simple polygon given as indices (counter-clockwise; bridged holes appear as
// runs of repeated indices).
void EarClip(const std::vector<Vector2>& pts, std::vector<uint32_t> v, std::vector<uint32_t>& out) {
    // Triangles with no area or clockwise winding are left out, so everything written to the
    // output is counter-clockwise.
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (Cross(pts[b] - pts[a], pts[c] - pts[b]) > 0) out.insert(out.end(), {a, b, c});
    };
    // Each pass removes one vertex or returns, so the loop ends. A polygon of n entries gives at
    // most n - 2 triangles, and v is a private copy that may be eaten up.
    while (v.size() > 3) {
        const size_t n = v.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t ia = v[(i + n - 1) % n], ib = v[i], ic = v[(i + 1) % n];
            const Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            // Only a convex corner can be an ear; the small threshold also passes over nearly
            // straight ones, which would give slivers.
            if (Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                const uint32_t ij = v[j];
                // Both ends of a bridge occur twice in the list under the same index. Such copies
                // are corners of this ear, not obstacles.
                if (ij == ia || ij == ib || ij == ic) continue;
                const Vector2 q = pts[ij];
                // The same holds for separate points that share a corner's position: counted as
                // inside, they could block each ear around them.
                if (Near(q, a) || Near(q, b) || Near(q, c)) continue;
                blocked = InTriangle(q, a, b, c);
            }
            if (blocked) continue;
            emit(ia, ib, ic);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a flat vertex if there is one, else close what is left as a fan.
        bool dropped = false;
        for (size_t i = 0; i < n && !dropped; ++i) {
            const Vector2 a = pts[v[(i + n - 1) % n]], b = pts[v[i]], c = pts[v[(i + 1) % n]];
            // Dropping a vertex on a straight line changes no area, and it may free a neighbour to
            // become an ear in the next pass.
            if (std::abs(Cross(b - a, c - b)) <= 1e-9f) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
            }
        }
        if (!dropped) {
            // The last resort keeps the function from looping for ever; emit still leaves out the
            // fan's reversed triangles.
            for (size_t i = 1; i + 1 < v.size(); ++i) emit(v[0], v[i], v[i + 1]);
            return;
        }
    }
    if (v.size() == 3) emit(v[0], v[1], v[2]);
}

}  // namespace

// Takes the outside first and the holes after it, in either winding. It cleans and orients the
// loops, stores them in the part, joins the holes to the outside by bridges and cuts the single
// polygon that results into triangles. Indices count from the part's existing points, so a part
// can be extended.
void AddPolygonPart(VectorIcon::Part& part, std::vector<Loop> loops) {
    // Clean: no repeated neighbours, no closing copy of the first point, at least a triangle.
    for (Loop& l : loops) {
        Loop clean;
        for (Vector2 p : l)
            if (clean.empty() || !Near(clean.back(), p)) clean.push_back(p);
        while (clean.size() > 1 && Near(clean.front(), clean.back())) clean.pop_back();
        l = std::move(clean);
    }
    // Without a usable outside the part stays untouched; IconBuilder::Add sees the missing
    // triangles and drops it.
    if (loops.empty() || loops[0].size() < 3) return;
    // Runs from the back so that erasing does not shift loops still to be visited, and stops at 1
    // so that the outside is not removed: with three loops it visits 2, then 1.
    for (size_t i = loops.size(); i-- > 1;)
        if (loops[i].size() < 3) loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t i = 0; i < loops.size(); ++i) {
        // Outside counter-clockwise, holes clockwise: either way the filled area lies to the left
        // of the direction of travel, as ShapeTessellator::AddOutline expects. A bridged polygon
        // also needs the opposite windings to stay one consistent outline.
        const bool wantCcw = i == 0;
        if ((SignedArea(loops[i]) > 0) != wantCcw) std::reverse(loops[i].begin(), loops[i].end());
    }

    std::vector<std::vector<uint32_t>> idx(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        const auto first = static_cast<uint32_t>(part.points.size());
        for (Vector2 p : loops[i]) {
            idx[i].push_back(static_cast<uint32_t>(part.points.size()));
            part.points.push_back(p);
        }
        // The loops are stored without bridges, so an outline drawn from them shows only real
        // edges.
        part.loops.push_back({first, static_cast<uint32_t>(loops[i].size())});
    }
    // No points are added from here on, so indices and this reference stay valid.
    const auto& pts = part.points;

    // Holes join the outside through a bridge from their right-most point to the nearest point
    // of the polygon so far that it can see (crossing no edge of it or of any hole left).
    std::vector<uint32_t> poly = idx[0];
    std::vector<size_t> holes;
    for (size_t i = 1; i < idx.size(); ++i) holes.push_back(i);
    auto maxX = [&](size_t h) {
        float m = -1e30f;
        for (uint32_t k : idx[h]) m = std::max(m, pts[k].x);
        return m;
    };
    // Right-most hole first, so that later ones can bridge to the holes already merged. For "cash"
    // the right edges are 0.67, 0.22 and 0.86, so the right dot goes first, then the middle
    // circle, then the left dot.
    std::sort(holes.begin(), holes.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
    for (size_t hi = 0; hi < holes.size(); ++hi) {
        const auto& hole = idx[holes[hi]];
        size_t m = 0;
        for (size_t k = 1; k < hole.size(); ++k)
            if (pts[hole[k]].x > pts[hole[m]].x) m = k;
        const Vector2 M = pts[hole[m]];
        auto visible = [&](Vector2 P) {
            auto crossesLoop = [&](const std::vector<uint32_t>& l) {
                for (size_t e = 0, n = l.size(); e < n; ++e)
                    if (SegmentsCross(M, P, pts[l[e]], pts[l[(e + 1) % n]])) return true;
                return false;
            };
            if (crossesLoop(poly)) return false;
            // Starts at hi, not after it, so that a bridge cannot cut through its own hole either.
            for (size_t hj = hi; hj < holes.size(); ++hj)
                if (crossesLoop(idx[holes[hj]])) return false;
            return true;
        };
        // The size serves as "none found", since it is no valid position.
        size_t best = poly.size();
        float bestD = 1e30f;
        for (size_t k = 0; k < poly.size(); ++k) {
            const Vector2 P = pts[poly[k]];
            const float d = glm::dot(P - M, P - M);
            // Prefer points to the right, as the usual bridge does; any visible one will do.
            const float score = d + (P.x < M.x ? 10.f : 0.f);
            // The cheap comparison comes first, so the walk over all edges runs only for a
            // candidate that would win.
            if (score < bestD && visible(P)) {
                bestD = score;
                best = k;
            }
        }
        if (best == poly.size()) continue;  // cannot bridge: the hole is left filled
        std::vector<uint32_t> merged(poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        // Walks to the bridge point, round the hole back to its start (hence <=), then on from the
        // bridge point again. Both ends appear twice: an outside of 4 points and a hole of 3
        // become 4 + 3 + 2 = 9 entries, which clip into 7 triangles.
        for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
        merged.insert(merged.end(), poly.begin() + static_cast<std::ptrdiff_t>(best), poly.end());
        poly = std::move(merged);
    }
    EarClip(pts, std::move(poly), part.triangles);
}

// Sums the triangles, which are counter-clockwise and so count positive. Holes are already missing
// from them, but where two parts overlap the shared area counts twice.
float VectorIcon::Area() const {
    float a = 0;
    for (const Part& p : parts)
        for (size_t i = 0; i + 2 < p.triangles.size(); i += 3) {
            const Vector2 A = p.points[p.triangles[i]], B = p.points[p.triangles[i + 1]],
                          C = p.points[p.triangles[i + 2]];
            a += 0.5f * Cross(B - A, C - A);
        }
    return a;
}

// ---- the icons ---------------------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265358979f;

// Counter-clockwise from the right-most point. The end point is not repeated, because loops close
// by themselves; 40 segments make steps of 9 degrees.
Loop Ellipse(Vector2 c, float rx, float ry, int segments = 40) {
    Loop l;
    for (int i = 0; i < segments; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        l.push_back(c + Vector2(std::cos(t) * rx, std::sin(t) * ry));
    }
    return l;
}
Loop Circle(Vector2 c, float r, int segments = 40) { return Ellipse(c, r, r, segments); }
// Counter-clockwise as long as x0 < x1 and y0 < y1.
Loop Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
// The corners follow counter-clockwise from the lower right, each a quarter turn: corner 0 runs
// from -90 to 0 degrees, corner 1 from 0 to 90. With 6 steps a corner has 7 points, so the loop
// has 28. The radius must not exceed half the shorter side, or the corners would overlap.
Loop RoundBox(float x0, float y0, float x1, float y1, float r, int perCorner = 6) {
    Loop l;
    const Vector2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= perCorner; ++i) {
            const float t = (static_cast<float>(c) - 1 + static_cast<float>(i) / static_cast<float>(perCorner)) * kPi *
                            0.5f;
            l.push_back(centres[c] + Vector2(std::cos(t), std::sin(t)) * r);
        }
    return l;
}
// A band between two radii from angle a0 to a1 (degrees, counter-clockwise from +x).
Loop ArcBand(Vector2 c, float rOuter, float rInner, float a0, float a1, int segments = 32) {
    // Goes along the outer radius and back along the inner one, so the two ends are closed by
    // straight edges. The result is a single loop of 2 * (segments + 1) points without a hole.
    Loop l;
    for (int i = 0; i <= segments; ++i) {
        const float t = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180;
        l.push_back(c + Vector2(std::cos(t), std::sin(t)) * rOuter);
    }
    for (int i = segments; i >= 0; --i) {
        const float t = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180;
        l.push_back(c + Vector2(std::cos(t), std::sin(t)) * rInner);
    }
    return l;
}
// A rectangle along the line from a to b with square ends. The points must differ, since
// normalizing a zero vector has no result. From (0, 0) to (1, 0) with width 0.2, n is (0, 0.1) and
// the corners lie at y -0.1 and 0.1.
Loop Stroke(Vector2 a, Vector2 b, float width) {
    const Vector2 d = glm::normalize(b - a);
    const Vector2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
    return {a - n, b - n, b + n, a + n};
}
// Turns counter-clockwise about the origin and then shifts, so shapes are best drawn centred on
// the origin and moved into place by the offset.
Loop Transformed(Loop l, float degrees, Vector2 offset) {
    const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    for (Vector2& p : l) p = Vector2(p.x * c - p.y * s, p.x * s + p.y * c) + offset;
    return l;
}

// Collects an icon part by part. Each Add makes one part with its own triangles, so holes cut only
// the outside given in the same call and not the parts before it.
struct IconBuilder {
    VectorIcon icon;
    explicit IconBuilder(std::string name, Vector2 boxMin = {0, 0}, Vector2 boxMax = {1, 1}) {
        icon.name = std::move(name);
        icon.boxMin = boxMin;
        icon.boxMax = boxMax;
    }
    IconBuilder& Add(Loop outside, std::vector<Loop> holes = {}) {
        std::vector<Loop> loops{std::move(outside)};
        for (Loop& h : holes) loops.push_back(std::move(h));
        VectorIcon::Part part;
        AddPolygonPart(part, std::move(loops));
        // A part that gave no triangles is left out, so the stored ones can be drawn without a
        // check for empty.
        if (!part.triangles.empty()) icon.parts.push_back(std::move(part));
        return *this;
    }
};

std::vector<VectorIcon> BuildIcons() {
    std::vector<VectorIcon> all;
    // Moves the icon out of the builder, so a builder is finished once it has been added.
    auto add = [&](IconBuilder& b) { all.push_back(std::move(b.icon)); };

    {  // a cartridge standing up
        IconBuilder b("fire");
        // Upper half of an ellipse, from (0.61, 0.59) over the top at 0.94 to (0.39, 0.59);
        // closing the loop makes its flat base. The case below ends at 0.56, which leaves a gap of
        // 0.03 as the dividing line.
        Loop tip;
        for (int i = 0; i <= 16; ++i) {
            const float t = kPi * static_cast<float>(i) / 16;
            tip.push_back({0.5f + 0.11f * std::cos(t), 0.59f + 0.35f * std::sin(t)});
        }
        b.Add(tip).Add(Box(0.39f, 0.14f, 0.61f, 0.56f)).Add(Box(0.35f, 0.07f, 0.65f, 0.14f));
        add(b);
    }
    {  // a circular arrow turning clockwise
        IconBuilder b("reload");
        const Vector2 c(0.5f, 0.5f);
        const float a0 = 60;
        // The band covers 290 degrees and leaves a gap from 350 to 60 for the head.
        b.Add(ArcBand(c, 0.37f, 0.25f, a0, 350, 40));
        auto at = [&](float r, float deg) {
            return c + Vector2(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)) * r;
        };
        // The base of the head spans radii 0.15 to 0.47, centred on the band's middle radius of
        // 0.31. The tip lies 42 degrees further clockwise, at 18, still 28 degrees short of the
        // band's other end.
        b.Add({at(0.47f, a0), at(0.15f, a0), at(0.31f, a0 - 42)});
        add(b);
    }
    {
        IconBuilder b("grenade");
        // The body reaches up to 0.71 and the neck starts at 0.70, so they overlap slightly and no
        // seam shows. The last part is a ring: a circle with a smaller circle as its hole.
        b.Add(Ellipse({0.47f, 0.40f}, 0.28f, 0.31f, 40))
            .Add(Box(0.37f, 0.70f, 0.57f, 0.80f))
            .Add({{0.57f, 0.80f}, {0.57f, 0.73f}, {0.80f, 0.58f}, {0.85f, 0.63f}})
            .Add(Circle({0.29f, 0.85f}, 0.08f, 24), {Circle({0.29f, 0.85f}, 0.045f, 24)});
        add(b);
    }
    {  // a first-aid case with its cross cut out
        IconBuilder b("medkit");
        const Loop cross = {{0.41f, 0.76f}, {0.59f, 0.76f}, {0.59f, 0.59f}, {0.76f, 0.59f},
                            {0.76f, 0.41f}, {0.59f, 0.41f}, {0.59f, 0.24f}, {0.41f, 0.24f},
                            {0.41f, 0.41f}, {0.24f, 0.41f}, {0.24f, 0.59f}, {0.41f, 0.59f}};
        // The cross is listed clockwise, but AddPolygonPart sets the winding, so a hole's
        // direction does not matter here. The handle's arc is centred on the top edge of the case,
        // so its ends stand on it.
        b.Add(RoundBox(0.08f, 0.12f, 0.92f, 0.84f, 0.1f), {cross})
            .Add(ArcBand({0.5f, 0.84f}, 0.15f, 0.09f, 0, 180, 16));
        add(b);
    }
    {  // two arrows, one each way
        IconBuilder b("switch");
        b.Add(Box(0.12f, 0.61f, 0.64f, 0.71f)).Add({{0.64f, 0.82f}, {0.90f, 0.66f}, {0.64f, 0.50f}});
        // The second arrow is the first turned by half a turn about (0.5, 0.5): x and y become 1 -
        // x and 1 - y. A change to one needs the same change in the other.
        b.Add(Box(0.36f, 0.29f, 0.88f, 0.39f)).Add({{0.36f, 0.50f}, {0.10f, 0.34f}, {0.36f, 0.18f}});
        add(b);
    }
    {  // a machete, edge down, tip to the upper right
        IconBuilder b("melee");
        const Vector2 o(0.5f, 0.5f);
        const float rot = 40;
        // Grip, guard and blade are drawn lying along the x axis around the origin and share the
        // edges at -0.19 and -0.14. They keep touching only if all three get the same turn and
        // offset.
        b.Add(Transformed(RoundBox(-0.47f, -0.055f, -0.19f, 0.055f, 0.03f, 3), rot, o))
            .Add(Transformed(Box(-0.19f, -0.10f, -0.14f, 0.10f), rot, o))
            .Add(Transformed({{-0.14f, 0.065f},
                              {0.34f, 0.065f},
                              {0.45f, 0.10f},
                              {0.50f, 0.02f},
                              {0.42f, -0.07f},
                              {0.20f, -0.09f},
                              {-0.14f, -0.07f}},
                             rot, o));
        add(b);
    }
    {  // a lightning bolt
        IconBuilder b("charge");
        b.Add({{0.60f, 0.96f},
               {0.24f, 0.46f},
               {0.47f, 0.46f},
               {0.38f, 0.04f},
               {0.78f, 0.56f},
               {0.54f, 0.56f},
               {0.70f, 0.96f}});
        add(b);
    }
    {
        IconBuilder b("pause");
        b.Add(Box(0.24f, 0.16f, 0.42f, 0.84f)).Add(Box(0.58f, 0.16f, 0.76f, 0.84f));
        add(b);
    }
    {  // a banknote with a coin on it
        IconBuilder b("cash");
        // The middle hole has radius 0.17 and the disc added after it 0.11, which leaves an open
        // ring 0.06 wide around the coin.
        b.Add(Box(0.05f, 0.24f, 0.95f, 0.76f),
              {Circle({0.5f, 0.5f}, 0.17f, 32), Circle({0.18f, 0.5f}, 0.04f, 12), Circle({0.82f, 0.5f}, 0.04f, 12)})
            .Add(Circle({0.5f, 0.5f}, 0.11f, 28));
        add(b);
    }
    {
        IconBuilder b("heart");
        Loop l;
        for (int i = 0; i < 64; ++i) {
            const float t = 2 * kPi * static_cast<float>(i) / 64;
            const float x = 16 * std::pow(std::sin(t), 3.f);
            const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve's x runs from -16 to 16 and its y from -17 to about 12. Adding 2.5 centres
            // y on 0 with a reach of 14.5, so the heart fills about 0.06 to 0.94 across and 0.1 to
            // 0.9 upwards.
            l.push_back({0.5f + x / 16 * 0.44f, 0.5f + (y + 2.5f) / 14.5f * 0.40f});
        }
        b.Add(l);
        add(b);
    }
    {  // cranium and jaw, eyes, nose and teeth cut out
        IconBuilder b("skull");
        const Vector2 c(0.5f, 0.56f);
        const float r = 0.36f;
        Loop l;
        for (int i = 0; i <= 36; ++i) {
            // Sweeps 250 degrees counter-clockwise, from -35 at the lower right over the top to
            // 215 at the lower left.
            const float t = (-35 + 250 * static_cast<float>(i) / 36) * kPi / 180;
            l.push_back(c + Vector2(std::cos(t), std::sin(t)) * r);
        }
        // The jaw must go on from left to right, because the arc ended on the left; the closing
        // edge leads back to its start on the right. In another order the outline would cross
        // itself.
        for (Vector2 p : std::initializer_list<Vector2>{{0.33f, 0.28f}, {0.33f, 0.10f}, {0.67f, 0.10f}, {0.67f, 0.28f}})
            l.push_back(p);
        b.Add(l, {Circle({0.37f, 0.53f}, 0.085f, 20),
                  Circle({0.63f, 0.53f}, 0.085f, 20),
                  {{0.5f, 0.43f}, {0.455f, 0.35f}, {0.545f, 0.35f}},
                  Box(0.41f, 0.14f, 0.44f, 0.25f),
                  Box(0.485f, 0.14f, 0.515f, 0.25f),
                  Box(0.56f, 0.14f, 0.59f, 0.25f)});
        add(b);
    }
    {
        IconBuilder b("crosshair");
        const Vector2 c(0.5f, 0.5f);
        // The ring's outer edge is at 0.20 on the left and the tick there ends at 0.18, so the
        // marks stay apart from the ring by 0.02 on each side.
        b.Add(Circle(c, 0.30f, 40), {Circle(c, 0.235f, 40)})
            .Add(Box(0.01f, 0.475f, 0.18f, 0.525f))
            .Add(Box(0.82f, 0.475f, 0.99f, 0.525f))
            .Add(Box(0.475f, 0.01f, 0.525f, 0.18f))
            .Add(Box(0.475f, 0.82f, 0.525f, 0.99f))
            .Add(Circle(c, 0.035f, 16));
        add(b);
    }
    {
        IconBuilder b("play");
        b.Add({{0.28f, 0.14f}, {0.86f, 0.5f}, {0.28f, 0.86f}});
        add(b);
    }
    {
        IconBuilder b("back");
        // The same seven points as the tutorial's left arrow below, held separately: a change here
        // does not reach the arrow icons.
        b.Add({{0.10f, 0.5f},
               {0.46f, 0.86f},
               {0.46f, 0.63f},
               {0.90f, 0.63f},
               {0.90f, 0.37f},
               {0.46f, 0.37f},
               {0.46f, 0.14f}});
        add(b);
    }
    {  // the tutorial's pointers: one arrow turned to each of the eight directions it may point
        const Loop left{{0.10f, 0.5f},  {0.46f, 0.86f}, {0.46f, 0.63f}, {0.90f, 0.63f},
                        {0.90f, 0.37f}, {0.46f, 0.37f}, {0.46f, 0.14f}};
        const std::pair<const char*, float> turns[] = {
            {"arrow_left", 0},    {"arrow_down_left", 45}, {"arrow_down", 90}, {"arrow_down_right", 135},
            {"arrow_right", 180}, {"arrow_up_right", 225}, {"arrow_up", 270},  {"arrow_up_left", 315}};
        // Turns are counter-clockwise, so 45 degrees takes left to down-left and 90 takes it to
        // down. The point furthest from the centre is about 0.42 away, so the arrow stays within
        // the unit box at each angle.
        for (const auto& [name, degrees] : turns) {
            Loop centred = left;
            // Transformed turns about the origin, so the arrow's centre is moved there first and
            // back by the offset.
            for (Vector2& p : centred) p -= Vector2(0.5f, 0.5f);
            IconBuilder b(name);
            b.Add(Transformed(centred, degrees, {0.5f, 0.5f}));
            add(b);
        }
    }
    {
        IconBuilder b("close");
        // Two separate bars that overlap in the middle; as one loop they would cross themselves,
        // which ear clipping does not accept.
        b.Add(Stroke({0.18f, 0.18f}, {0.82f, 0.82f}, 0.15f)).Add(Stroke({0.18f, 0.82f}, {0.82f, 0.18f}, 0.15f));
        add(b);
    }
    {
        IconBuilder b("check");
        b.Add({{0.08f, 0.52f}, {0.21f, 0.65f}, {0.40f, 0.46f}, {0.79f, 0.85f}, {0.92f, 0.72f}, {0.40f, 0.20f}});
        add(b);
    }
    {
        IconBuilder b("lock");
        // The shackle is a half ring centred on the top edge of the body, so both its ends rest on
        // it. The keyhole is a true hole that shows what is behind the icon.
        b.Add(RoundBox(0.18f, 0.08f, 0.82f, 0.56f, 0.06f), {Circle({0.5f, 0.34f}, 0.07f, 16)})
            .Add(ArcBand({0.5f, 0.56f}, 0.23f, 0.14f, 0, 180, 20));
        add(b);
    }
    {
        IconBuilder b("star");
        Loop l;
        // Ten points, 36 degrees apart, starting straight up at 90. Even ones are tips at radius
        // 0.47, odd ones are notches at 0.19.
        for (int i = 0; i < 10; ++i) {
            const float t = (90 + 36 * static_cast<float>(i)) * kPi / 180;
            const float r = i % 2 ? 0.19f : 0.47f;
            l.push_back(Vector2(0.5f, 0.48f) + Vector2(std::cos(t), std::sin(t)) * r);
        }
        b.Add(l);
        add(b);
    }

    {  // a cog wheel of eight teeth round a hole: the settings
        IconBuilder b("gear");
        const Vector2 c(0.5f, 0.5f);
        Loop l;
        for (int i = 0; i < 8; ++i) {
            const float base = 45.f * static_cast<float>(i);
            // Three points per tooth at the root radius: the middle of the valley before it at
            // -22.5, then the feet of its flanks. The valley point keeps the rim from being one
            // long straight edge between teeth.
            for (float d : {-22.5f, -12.f, 12.f}) {
                const float t = (base + d) * kPi / 180;
                l.push_back(c + Vector2(std::cos(t), std::sin(t)) * 0.33f);
            }
            // The tips are narrower than the feet, 16 degrees against 24, so the teeth taper.
            for (float d : {-8.f, 8.f}) {
                const float t = (base + d) * kPi / 180;
                l.push_back(c + Vector2(std::cos(t), std::sin(t)) * 0.46f);
            }
        }
        // The teeth above were laid out tooth by tooth; sort the points round the centre.
        std::sort(l.begin(), l.end(), [&](Vector2 a, Vector2 b2) {
            // Sorting by angle gives the outline because all 40 angles differ. Each tooth then
            // reads -22.5, -12, -8, 8, 12: valley, foot, tip, tip, foot.
            return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b2.y - c.y, b2.x - c.x);
        });
        b.Add(l, {Circle(c, 0.14f, 24)});
        add(b);
    }
    {  // a map folded in three, with a marked route
        IconBuilder b("map");
        // Three panels with gaps of 0.04 between them. Their top and bottom edges slope in turn
        // down, up and down, which gives the folded look.
        b.Add({{0.06f, 0.18f}, {0.36f, 0.10f}, {0.36f, 0.82f}, {0.06f, 0.90f}})
            .Add({{0.40f, 0.10f}, {0.60f, 0.18f}, {0.60f, 0.90f}, {0.40f, 0.82f}})
            .Add({{0.64f, 0.18f}, {0.94f, 0.10f}, {0.94f, 0.82f}, {0.64f, 0.90f}});
        add(b);
    }
    {  // a film screen with a play mark cut out: the rewarded video
        IconBuilder b("video");
        b.Add(RoundBox(0.06f, 0.18f, 0.94f, 0.82f, 0.1f), {{{0.40f, 0.32f}, {0.68f, 0.5f}, {0.40f, 0.68f}}});
        add(b);
    }
    {  // a loudspeaker and two sound waves: the sound settings
        IconBuilder b("speaker");
        // Both waves are centred on the wide end of the cone and span the same 100 degrees. Each
        // band is 0.09 thick and the space between them is 0.09 too, so they look evenly spaced.
        b.Add({{0.06f, 0.36f}, {0.24f, 0.36f}, {0.48f, 0.14f}, {0.48f, 0.86f}, {0.24f, 0.64f}, {0.06f, 0.64f}})
            .Add(ArcBand({0.48f, 0.5f}, 0.25f, 0.16f, -50, 50, 12))
            .Add(ArcBand({0.48f, 0.5f}, 0.43f, 0.34f, -50, 50, 16));
        add(b);
    }

    // Weapon silhouettes, muzzle to the right, numbered as in the shop.
    {  // P9 Pistol
        // The box frames the drawing closely: the parts cover 0.16 to 0.86 across and 0.20 to 0.70
        // upwards. A part moved beyond that needs a look at the box as well.
        IconBuilder b("weapon0", {0.08f, 0.14f}, {0.92f, 0.76f});
        // The last part is the trigger guard, a solid outline with a hole that leaves its rim.
        b.Add(Box(0.18f, 0.56f, 0.86f, 0.70f))
            .Add(Box(0.20f, 0.50f, 0.78f, 0.56f))
            .Add({{0.22f, 0.50f}, {0.40f, 0.50f}, {0.34f, 0.20f}, {0.16f, 0.20f}})
            .Add({{0.40f, 0.50f}, {0.56f, 0.50f}, {0.56f, 0.45f}, {0.50f, 0.38f}, {0.40f, 0.38f}},
                 {{{0.43f, 0.47f}, {0.53f, 0.47f}, {0.51f, 0.42f}, {0.43f, 0.42f}}});
        add(b);
    }
    {  // MX Carbine
        // The long guns keep the full width but only part of the height, here 0.25 to 0.75, which
        // makes the box twice as wide as high.
        IconBuilder b("weapon1", {0, 0.25f}, {1, 0.75f});
        b.Add(Box(0.30f, 0.50f, 0.72f, 0.62f))
            .Add(Box(0.72f, 0.555f, 0.97f, 0.59f))
            .Add(Box(0.72f, 0.51f, 0.86f, 0.555f))
            .Add({{0.04f, 0.42f}, {0.30f, 0.50f}, {0.30f, 0.60f}, {0.10f, 0.60f}, {0.04f, 0.56f}})
            .Add({{0.36f, 0.50f}, {0.44f, 0.50f}, {0.40f, 0.34f}, {0.32f, 0.34f}})
            .Add({{0.50f, 0.50f}, {0.58f, 0.50f}, {0.60f, 0.32f}, {0.53f, 0.31f}})
            .Add(Box(0.62f, 0.62f, 0.66f, 0.66f));
        add(b);
    }
    {  // Pump Shotgun
        IconBuilder b("weapon2", {0, 0.25f}, {1, 0.75f});
        // The fore-end from 0.62 to 0.80 overlaps both the barrel and the tube under it, so it
        // joins them visibly.
        b.Add(Box(0.36f, 0.57f, 0.97f, 0.62f))
            .Add(Box(0.36f, 0.51f, 0.86f, 0.555f))
            .Add(RoundBox(0.62f, 0.49f, 0.80f, 0.575f, 0.02f, 3))
            .Add(Box(0.28f, 0.50f, 0.40f, 0.63f))
            .Add({{0.03f, 0.40f}, {0.28f, 0.50f}, {0.28f, 0.62f}, {0.20f, 0.62f}, {0.03f, 0.53f}})
            .Add({{0.30f, 0.50f}, {0.38f, 0.50f}, {0.36f, 0.45f}, {0.31f, 0.45f}});
        add(b);
    }
    {  // AR-15 Rifle
        IconBuilder b("weapon3", {0, 0.25f}, {1, 0.75f});
        b.Add(Box(0.30f, 0.54f, 0.64f, 0.63f))
            .Add(Box(0.34f, 0.63f, 0.58f, 0.66f))
            .Add({{0.80f, 0.58f}, {0.82f, 0.68f}, {0.84f, 0.68f}, {0.85f, 0.58f}})
            .Add(Box(0.64f, 0.545f, 0.86f, 0.615f))
            .Add(Box(0.86f, 0.57f, 0.98f, 0.595f))
            .Add(Box(0.30f, 0.50f, 0.56f, 0.54f))
            .Add({{0.48f, 0.50f}, {0.56f, 0.50f}, {0.58f, 0.30f}, {0.50f, 0.31f}})
            .Add({{0.33f, 0.50f}, {0.40f, 0.50f}, {0.36f, 0.34f}, {0.29f, 0.35f}})
            .Add({{0.30f, 0.51f},
                  {0.30f, 0.61f},
                  {0.22f, 0.60f},
                  {0.05f, 0.60f},
                  {0.04f, 0.44f},
                  {0.10f, 0.44f},
                  {0.22f, 0.53f}});
        add(b);
    }
    {  // Magnum Revolver
        // A higher box than for the long guns, since the grip goes down to 0.22 and the hammer up
        // to 0.74.
        IconBuilder b("weapon4", {0.06f, 0.16f}, {0.96f, 0.80f});
        b.Add(Box(0.50f, 0.58f, 0.94f, 0.66f))
            .Add(Box(0.52f, 0.545f, 0.80f, 0.58f))
            .Add(RoundBox(0.34f, 0.50f, 0.54f, 0.68f, 0.03f, 3))
            .Add(Box(0.24f, 0.52f, 0.36f, 0.68f))
            .Add({{0.24f, 0.66f}, {0.28f, 0.68f}, {0.20f, 0.74f}, {0.17f, 0.72f}})
            .Add({{0.24f, 0.54f}, {0.34f, 0.54f}, {0.26f, 0.22f}, {0.12f, 0.24f}, {0.14f, 0.36f}})
            .Add({{0.32f, 0.52f}, {0.44f, 0.52f}, {0.42f, 0.42f}, {0.34f, 0.42f}},
                 {{{0.35f, 0.49f}, {0.41f, 0.49f}, {0.395f, 0.45f}, {0.355f, 0.45f}}});
        add(b);
    }
    {  // Marksman Rifle
        // The top is 0.80 here, because the scope's front end reaches 0.75.
        IconBuilder b("weapon5", {0, 0.25f}, {1, 0.80f});
        b.Add(Box(0.62f, 0.565f, 0.99f, 0.59f))
            .Add({{0.02f, 0.44f},
                  {0.08f, 0.44f},
                  {0.24f, 0.52f},
                  {0.34f, 0.50f},
                  {0.66f, 0.54f},
                  {0.66f, 0.60f},
                  {0.20f, 0.60f},
                  {0.02f, 0.55f}})
            .Add({{0.30f, 0.51f}, {0.38f, 0.51f}, {0.34f, 0.38f}, {0.27f, 0.39f}})
            .Add(RoundBox(0.34f, 0.66f, 0.64f, 0.72f, 0.03f, 3))
            .Add({{0.30f, 0.64f}, {0.36f, 0.65f}, {0.36f, 0.73f}, {0.30f, 0.74f}})
            .Add({{0.62f, 0.65f}, {0.70f, 0.63f}, {0.70f, 0.75f}, {0.62f, 0.73f}})
            .Add(Box(0.40f, 0.60f, 0.43f, 0.66f))
            .Add(Box(0.55f, 0.60f, 0.58f, 0.66f))
            .Add(Box(0.46f, 0.47f, 0.52f, 0.53f));
        add(b);
    }
    {  // Drum Shotgun
        // The bottom is lowered to 0.20, because the drum reaches down to 0.40 - 0.12 = 0.28.
        IconBuilder b("weapon6", {0, 0.20f}, {1, 0.75f});
        b.Add(Box(0.40f, 0.58f, 0.96f, 0.63f))
            .Add(Box(0.28f, 0.52f, 0.60f, 0.64f))
            .Add(Box(0.60f, 0.53f, 0.84f, 0.58f))
            .Add(Circle({0.48f, 0.40f}, 0.12f, 32))
            .Add({{0.30f, 0.52f}, {0.37f, 0.52f}, {0.33f, 0.36f}, {0.26f, 0.37f}})
            .Add({{0.04f, 0.44f}, {0.28f, 0.53f}, {0.28f, 0.63f}, {0.06f, 0.60f}});
        add(b);
    }
    {  // M60 LMG
        IconBuilder b("weapon7", {0, 0.25f}, {1, 0.80f});
        // The three small boxes are slots cut through the barrel's cover. The two strokes start at
        // the same point and end 0.06 to either side of it, as the legs of a bipod.
        b.Add(Box(0.80f, 0.58f, 0.99f, 0.61f))
            .Add(Box(0.56f, 0.565f, 0.80f, 0.625f),
                 {Box(0.60f, 0.58f, 0.63f, 0.61f), Box(0.66f, 0.58f, 0.69f, 0.61f), Box(0.72f, 0.58f, 0.75f, 0.61f)})
            .Add(Stroke({0.84f, 0.58f}, {0.78f, 0.36f}, 0.022f))
            .Add(Stroke({0.84f, 0.58f}, {0.90f, 0.36f}, 0.022f))
            .Add(Box(0.26f, 0.54f, 0.56f, 0.66f))
            .Add(Box(0.30f, 0.66f, 0.50f, 0.69f))
            .Add(Box(0.40f, 0.38f, 0.52f, 0.54f))
            .Add({{0.30f, 0.54f}, {0.37f, 0.54f}, {0.33f, 0.38f}, {0.26f, 0.39f}})
            .Add({{0.02f, 0.46f}, {0.26f, 0.55f}, {0.26f, 0.65f}, {0.02f, 0.62f}})
            .Add(ArcBand({0.45f, 0.69f}, 0.06f, 0.04f, 0, 180, 12));
        add(b);
    }
    return all;
}

// Built on the first call and constant afterwards, so pointers into the vector stay valid until
// the program ends its static objects.
const std::vector<VectorIcon>& Icons() {
    static const std::vector<VectorIcon> icons = BuildIcons();
    return icons;
}

}  // namespace

// A plain search that matches the name exactly, case included. An unknown name gives null, so
// callers must check; the icon found belongs to the table and is not to be freed.
const VectorIcon* FindVectorIcon(std::string_view name) {
    for (const VectorIcon& i : Icons())
        if (i.name == name) return &i;
    return nullptr;
}

// The names in the order the icons were built, collected once on the first call.
const std::vector<std::string>& VectorIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const VectorIcon& i : Icons()) n.push_back(i.name);
        return n;
    }();
    return names;
}

}  // namespace engine
