/*
 * Registers the image's authored fields with the schema, and checks an icon name while it is being
 * read.
 */
#include "engine/ui/image.h"

#include "engine/ui/vector_icon.h"

namespace engine {

void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color)
        .Field("shape", &Image::shape)
        .Field("icon", &Image::icon,
               [](const std::string& name, ReadContext& c) {
                   // An empty name passes, since shapes other than Icon need none; an unknown one
                   // is reported with the known names, joined by commas.
                   if (name.empty() || FindVectorIcon(name)) return;
                   std::string known;
                   for (const std::string& n : VectorIconNames()) known += (known.empty() ? "" : ", ") + n;
                   c.Error("unknown icon '" + name + "', expected one of: " + known);
               })
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("ringThickness", &Image::ringThickness)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
