#pragma once
// Screen-space placement of a widget on a Canvas. Pixels of the canvas's 1280x720 reference size;
// the UI system scales the canvas to the screen and writes the resulting screen rectangle each frame.
//
// Placement, as in the usual anchor model: the anchors pick a region of the parent's rectangle
// (a point when anchorMin == anchorMax); sizeDelta is added to that region's size; the pivot point
// of the widget sits at the anchors' pivot-weighted point plus anchoredPosition. The object's
// Transform adds two things: localPosition (x, y) is a further offset in reference pixels (code
// that moves a widget freely, such as a blood splash, sets it and leaves the authored
// anchoredPosition alone), and localScale (x, y) scales the widget and everything below it about
// its pivot. Rotation is not applied to widgets.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin bottom-left, y up
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    // Anchors as fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};       // fraction of this rectangle placed at the anchor point
    Vector2 anchoredPosition{0, 0};  // reference pixels from the anchor point to the pivot
    Vector2 sizeDelta{100, 100};     // reference pixels added to the anchors' span
    // Not drawn and not hit, with everything below it, while the object stays active (so what the
    // game switches on and off keeps its own state): the touch controls of a desktop player.
    bool hidden = false;

    static void Describe(Schema<RectTransform>& s);

    // Written by the UI layout each frame (and on demand by UiSystem::Layout()).
    Rect screenRect;
    // Screen pixels per reference pixel inside this widget (the canvas's scale factor times the
    // localScale of this widget and its parents), also written by the layout.
    Vector2 screenScale{1, 1};
};

}  // namespace engine
