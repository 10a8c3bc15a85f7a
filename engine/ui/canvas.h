#pragma once
// Root of a screen-space UI tree. Widgets are objects below it with a RectTransform.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height, between blends
    int sortingOrder = 0;             // higher canvases draw on top and take pointers first

    static void Describe(Schema<Canvas>& s);

    // Reference pixels to screen pixels, written by the UI system.
    float scaleFactor = 1;
};

}  // namespace engine
