/*
 * Registers the five placement fields with the schema; hidden, screenRect and screenScale are left
 * out, so it does not describe them.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
