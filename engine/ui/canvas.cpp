#include "engine/ui/canvas.h"

namespace engine {

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
