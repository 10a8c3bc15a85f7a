#include "engine/ui/text.h"

namespace engine {

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
