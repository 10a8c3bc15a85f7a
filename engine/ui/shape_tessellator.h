#pragma once
// Turns an Image's shape (rectangle, rounded rectangle, circle, ring or vector icon) into
// screen-space triangles of the UI draw list. Curved and slanted outlines get a one-pixel fringe
// that fades to transparent, so edges look smooth without multisampling. Fill methods cut the
// finished triangles: Horizontal keeps the part left of fillAmount of the width, Vertical the part
// below fillAmount of the height, Radial360 the sector that starts at twelve o'clock and runs
// clockwise through fillAmount of a full turn (starting fillOrigin degrees further clockwise).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

struct VectorIcon;

// Appends indices [first, first + count) drawn with `texture`, merging with the last command
// when it continues it with the same texture.
void AppendCommand(UiDrawList& list, UiTexture texture, uint32_t first, uint32_t count);

// Keeps each image's triangles from the last frames and reuses them while nothing that shapes
// them (rectangle, colour, shape, icon, radius, thickness, fill) has changed: a HUD is mostly
// still, so most frames copy rather than tessellate.
class ShapeTessellator {
public:
    // Once per draw-list build; forgets images not drawn for a while.
    void BeginFrame();
    // `color` replaces image.color (the UI system tints held buttons); `pixelsPerUnit`: screen
    // pixels per reference pixel (for cornerRadius).
    void AddImage(const Image& image, Color color, const Rect& rect, float pixelsPerUnit, UiDrawList& list);

private:
    struct HalfPlane {
        Vector2 n;
        float d;  // keeps points with dot(n, p) <= d
    };
    struct Region {
        HalfPlane planes[2];
        int count = 0;
    };

    struct Key {
        Rect rect;
        Color color;
        ImageShape shape = ImageShape::Rectangle;
        const VectorIcon* icon = nullptr;
        float radius = 0, thickness = 0;
        FillMethod fill = FillMethod::None;
        float amount = 0, origin = 0;
        bool operator==(const Key&) const = default;
    };
    struct Cached {
        Key key;
        std::vector<UiVertex> vertices;
        std::vector<uint32_t> indices;  // from 0
        uint64_t lastUsed = 0;
    };

    void Tessellate(const Image& image, const Key& key, const Rect& rect, UiDrawList& list);
    void Clear();
    uint32_t AddVertex(Vector2 p, float alpha);
    // Pushes a closed outline (filled area on its left) with its fringe; returns the index of its
    // first inner point (inner points follow in order).
    uint32_t AddOutline(const std::vector<Vector2>& pts);
    void BuildRectangle(const Rect& r);
    void BuildRounded(const Rect& r, float radius);
    void BuildEllipse(const Rect& r);
    void BuildRing(const Rect& r, float thickness);
    void BuildVignette(const Rect& r, float thickness);
    void BuildIcon(const VectorIcon& icon, const Rect& r);
    void Emit(Color color, const Region* regions, int regionCount, UiDrawList& list);

    std::vector<Vector2> pos_;
    std::vector<float> alpha_;
    std::vector<uint32_t> idx_;
    std::vector<Vector2> outline_, inner_, normals_;
    std::vector<uint32_t> map_;
    std::vector<std::string> warnedIcons_;
    std::unordered_map<uint64_t, Cached> cache_;  // by the image's object id
    uint64_t frame_ = 0;
};

}  // namespace engine
