/*
 * Registers the text component's fields with the schema under their member names and checks the
 * outline width on reading.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth, [](const float& v, ReadContext& c) {
            // Written as a negated comparison so that NaN is refused too.
            if (!(v >= 0)) c.Error("outlineWidth must be 0 or more");
        });
}

}  // namespace engine
