#pragma once
// The HUD's and the shop's vector icons: named silhouettes built once from simple parts (polygons,
// circles, rings, strokes), triangulated, and scaled to a widget's rectangle when drawn. Parts may
// have holes (the cross of the medkit, the eyes of the skull). Icons are single-colour; where two
// parts of one icon overlap, a translucent colour shows the overlap a little darker.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct VectorIcon {
    // One filled part: its outline loops (the first the outside, the rest holes), all points of
    // all loops in `points`, and the triangles of the filled area as indices into `points`.
    struct Part {
        std::vector<Vector2> points;
        std::vector<uint32_t> triangles;
        struct Loop {
            uint32_t first = 0, count = 0;  // oriented with the filled area on the left
        };
        std::vector<Loop> loops;
    };

    std::string name;
    // The design box in icon units (y up). Symbols use the unit square; weapon silhouettes a wide
    // band of it. Drawing fits this box into the widget's rectangle keeping its aspect.
    Vector2 boxMin{0, 0}, boxMax{1, 1};
    std::vector<Part> parts;

    float Area() const;  // filled area in icon units, overlaps counted twice
};

// The icon of that name, or null. Icons are built on first use and live for the whole run.
const VectorIcon* FindVectorIcon(std::string_view name);
// Every icon name, in a stable order (for content checks and messages).
const std::vector<std::string>& VectorIconNames();

// Triangulates a polygon with holes (any orientation in; the outside is made counter-clockwise and
// holes clockwise). Appends to `part`. Exposed for tests.
void AddPolygonPart(VectorIcon::Part& part, std::vector<std::vector<Vector2>> loops);

}  // namespace engine
