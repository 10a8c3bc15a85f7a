#include "engine/ui/image.h"

namespace engine {

void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color)
        .Field("shape", &Image::shape)
        .Field("icon", &Image::icon)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("ringThickness", &Image::ringThickness)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
