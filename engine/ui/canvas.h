#pragma once
// Root of a screen-space UI tree. Widgets are objects below it with a RectTransform.
//
// The canvas covers the whole screen. Reference pixels become screen pixels by scaleFactor: the
// screen's width ratio (width / reference width) and height ratio blended in log space by
// matchWidthOrHeight, so 0 keeps the reference width across the screen, 1 the reference height,
// and 0.5 splits the difference on screens of another shape. Canvases draw in order of
// sortingOrder (ties: the one created first draws first) and the one on top takes pointers first.
// A Canvas below another Canvas is laid out and drawn as part of its parent's tree.
//
// Safe area: a canvas with respectSafeArea fits its reference layout into the screen's safe
// rectangle (Screen::SafeArea) instead of the whole screen, so buttons and text stay clear of a
// phone's notch and rounded corners; its scale factor comes from the safe rectangle's size. Inside
// such a canvas, an object that carries its own Canvas with respectSafeArea off is laid out against
// the whole screen again (its anchors span the screen), with the outer canvas's scale: the
// full-screen backdrops, vignettes and edge arcs that belong with the controls.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas();

    Vector2 referenceResolution{1280, 720};  // reference pixels, > 0
    float matchWidthOrHeight = 0.5f;         // 0 scales with width, 1 with height, between blends
    int sortingOrder = 0;                    // higher canvases draw on top and take pointers first
    bool respectSafeArea = false;            // lay out inside the safe area (HUD and menus) or the whole screen

    static void Describe(Schema<Canvas>& s);
    void OnEnable() override;
    void OnDisable() override;

    // Reference pixels to screen pixels, written by the UI system.
    float scaleFactor = 1;

    // Canvases that are enabled on active objects, in any engine (the UI system keeps its own).
    static const std::vector<Ref<Canvas>>& enabledCanvases();
    uint64_t creationOrder() const { return creationOrder_; }

private:
    uint64_t creationOrder_;
};

}  // namespace engine
