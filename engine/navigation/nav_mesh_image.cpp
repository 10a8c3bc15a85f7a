/*
 * Draws a navigation mesh and the level geometry it was baked from as a top-down RGB picture and
 * saves it as a PNG. Write sizes a Canvas from the joined bounds, fills the level triangles first,
 * then takes each tile in turn, polygon fills before edges. Fills go through a depth buffer that
 * remembers the highest surface per pixel, while lines ignore it, so the order of the drawing
 * calls decides what stays visible. WriteActive runs this on the active mesh and logs the outcome.
 */
#include "engine/navigation/nav_mesh_image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "engine/navigation/nav_mesh_instance_impl.h"

// Static: the renderer may carry its own copy of the writer for its screenshots.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Components run 0..1; Canvas::Blend scales them to bytes.
struct Rgb {
    float r, g, b;
};

// The hue wraps at 1 and is cut into six sectors, f being the place within the sector. For h =
// 0.55, s = 0.45, v = 1: h * 6 = 3.3, so i = 3, f = 0.3 and the result is {0.55, 0.865, 1}. h must
// not be negative, since fmod keeps the sign.
Rgb Hsv(float h, float s, float v) {
    h = std::fmod(h, 1.f) * 6;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

class Canvas {
public:
    Canvas(const Bounds& b, float ppm) : min_(b.min), ppm_(ppm) {
        // The extra pixel gives the far edge a column of its own: 10 metres at 8 pixels per metre
        // make 81 columns, and b.max.x maps to column 80.
        w_ = std::max(1, static_cast<int>(std::ceil((b.max.x - b.min.x) * ppm)) + 1);
        h_ = std::max(1, static_cast<int>(std::ceil((b.max.z - b.min.z) * ppm)) + 1);
        rgb_.assign(static_cast<size_t>(w_ * h_) * 3, 0);
        for (size_t i = 0; i < rgb_.size(); i += 3) {
            rgb_[i] = 24;
            rgb_[i + 1] = 26;
            rgb_[i + 2] = 30;
        }
        // Minus infinity lets the first triangle over a pixel pass the height test at any height.
        depth_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), -std::numeric_limits<float>::infinity());
    }
    int width() const { return w_; }
    int height() const { return h_; }
    const unsigned char* pixels() const { return rgb_.data(); }

    // Pixel coordinates: +z is up in the picture.
    Vector2 Px(const Vector3& p) const {
        // Row 0 is the top of the picture, so z is subtracted from the last row.
        return {(p.x - min_.x) * ppm_, static_cast<float>(h_ - 1) - (p.z - min_.z) * ppm_};
    }

    // Fills a triangle seen from above where it is the highest thing so far (within `slack`
    // metres, so the mesh shows over the ground it lies on); `alpha` blends over what is there.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, Rgb col, float alpha, float slack) {
        const Vector2 pa = Px(a), pb = Px(b), pc = Px(c);
        // Twice the signed area in pixels. Dividing by it below makes the weights positive inside
        // the triangle for either winding.
        const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        // Triangles that are edge-on from above, such as walls, have no area here and would cause
        // a division by zero.
        if (std::abs(area) < 1e-6f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
        const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
        const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Coverage is tested at the pixel's centre.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
                const float w1 = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.y + w1 * b.y + w2 * c.y;
                float& d = depth_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
                // With slack 0.6, a mesh triangle at 1.8 still shows over ground at 2.0, because
                // 2.4 is not below 2.0. The stored depth stays at 2.0, so the slack does not add
                // up over several layers.
                if (z + slack < d) continue;
                d = std::max(d, z);
                Blend(x, y, col, alpha);
            }
    }

    // There is no height test, so edges also show through geometry that lies above them.
    void Line(const Vector3& a, const Vector3& b, Rgb col, float alpha) {
        const Vector2 pa = Px(a), pb = Px(b);
        // One step per pixel along the longer axis leaves no gaps; at least one step keeps t from
        // dividing by zero when both ends coincide.
        const int n = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(pb.x - pa.x), std::abs(pb.y - pa.y)))));
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const int x = static_cast<int>(pa.x + (pb.x - pa.x) * t), y = static_cast<int>(pa.y + (pb.y - pa.y) * t);
            if (x >= 0 && y >= 0 && x < w_ && y < h_) Blend(x, y, col, alpha);
        }
    }

private:
    // Callers must have checked x and y against the canvas. White at alpha 0.85 over a byte of 24
    // gives 3.6 + 216.75, stored as 220.
    void Blend(int x, int y, Rgb c, float alpha) {
        unsigned char* p = &rgb_[static_cast<size_t>(y * w_ + x) * 3];
        const float in[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<unsigned char>(std::clamp(p[k] * (1 - alpha) + in[k] * 255 * alpha, 0.f, 255.f));
    }
    Vector3 min_;
    float ppm_;
    int w_ = 0, h_ = 0;
    std::vector<unsigned char> rgb_;
    std::vector<float> depth_;
};

}  // namespace

bool NavMeshImage::Write(const NavMeshInstance& mesh, const std::string& file, std::string& error,
                         float pixelsPerMetre) {
    if (!mesh.valid()) {
        error = "no navigation mesh";
        return false;
    }
    // May be null; then only the polygons are drawn, within the mesh's own bounds.
    const MeshData* source = mesh.data().source.get();
    Bounds bounds = mesh.data().bounds;
    if (source && !source->positions.empty()) {
        bounds.Encapsulate(source->bounds.min);
        bounds.Encapsulate(source->bounds.max);
    }
    // A one metre margin keeps the outer borders off the picture's rim. The height is left alone
    // because it sets the range for shading.
    bounds.min -= Vector3(1, 0, 1);
    bounds.max += Vector3(1, 0, 1);
    // Pictures stay below 4096 pixels a side.
    const float span = std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z);
    const float ppm = std::clamp(pixelsPerMetre, 1.f, 4095.f / std::max(span, 1e-3f));
    Canvas canvas(bounds, ppm);
    // The floor on range avoids dividing by zero on a perfectly flat level.
    const float lo = bounds.min.y, range = std::max(1e-3f, bounds.max.y - bounds.min.y);
    // Brightness from 0.35 at the lowest point to 0.95 at the highest; halfway up gives 0.65.
    auto shade = [&](float y) { return 0.35f + 0.6f * std::clamp((y - lo) / range, 0.f, 1.f); };

    // Level geometry: the tops of things, grey by height.
    if (source) {
        for (size_t i = 0; i + 2 < source->indices.size(); i += 3) {
            const Vector3 a = source->positions[source->indices[i]], b = source->positions[source->indices[i + 1]],
                          c = source->positions[source->indices[i + 2]];
            const Vector3 n = glm::cross(b - a, c - a);
            // Keeps upward faces only; walls and the undersides of ceilings are dropped. This
            // relies on the source winding giving upward normals for tops.
            if (n.y <= 0) continue;
            const float g = 0.25f + 0.45f * std::clamp(((a.y + b.y + c.y) / 3 - lo) / range, 0.f, 1.f);
            canvas.Triangle(a, b, c, {g, g, g}, 1, 0);
        }
    }

    // The walkable polygons over it, and their edges.
    const dtNavMesh& nav = *mesh.impl().mesh;
    // Polygons may lie somewhat below the geometry they stand for. An agentClimb of 0.4 gives 0.6
    // metres; small climbs still get 0.5.
    const float slack = std::max(0.5f, mesh.data().settings.agentClimb + 0.2f);
    nav::ForEachTile(nav, [&](const dtMeshTile& tile) {
        nav::ForEachGroundPolygon(tile, [&](int i, const dtPoly& poly) {
            float y = 0;
            for (int k = 0; k < poly.vertCount; ++k) y += tile.verts[poly.verts[k] * 3 + 1];
            // The mean vertex height gives the whole polygon one brightness.
            y /= poly.vertCount;
            // The hue step spreads consecutive indices around the colour wheel: polygon 0 gets
            // 0.55, polygon 1 gets 0.168 after wrapping.
            const Rgb col = Hsv(0.55f + 0.618034f * static_cast<float>(i), 0.45f, shade(y));
            nav::ForEachDetailTriangle(tile, i, [&](const Vector3& a, const Vector3& b, const Vector3& c) {
                canvas.Triangle(a, b, c, col, 0.85f, slack);
            });
        });
        // A second pass, so that no fill of this tile covers an edge already drawn.
        nav::ForEachGroundPolygon(tile, [&](int, const dtPoly& poly) {
            for (int k = 0; k < poly.vertCount; ++k) {
                const Vector3 a = nav::Vec(&tile.verts[poly.verts[k] * 3]);
                const Vector3 b = nav::Vec(&tile.verts[poly.verts[(k + 1) % poly.vertCount] * 3]);
                // Detour stores 0 for an edge without a neighbour; edges leading into another tile
                // are not 0 and count as inner ones. An inner edge is drawn once from each of its
                // two polygons, which darkens it.
                if (poly.neis[k] == 0) canvas.Line(a, b, {1, 1, 1}, 1);
                else canvas.Line(a, b, {0.05f, 0.08f, 0.12f}, 0.6f);
            }
        });
    });
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png(file.c_str(), canvas.width(), canvas.height(), 3, canvas.pixels(), canvas.width() * 3)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Uses the default scale. A mesh that exists but is not valid is reported through Write's error
// text.
bool NavMeshImage::WriteActive(const std::string& file) {
    NavMeshInstance* m = NavMesh::active();
    std::string error;
    if (!m) {
        Log::Error("navigation", "no navigation mesh in this scene (no static colliders to walk on)");
        return false;
    }
    if (!Write(*m, file, error)) {
        Log::Error("navigation", error);
        return false;
    }
    Log::Info("navigation", "wrote " + file + " (" + std::to_string(m->polygonCount()) + " polygons)");
    return true;
}

}  // namespace engine
