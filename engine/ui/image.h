#pragma once
// A coloured shape or icon on a widget's rectangle, optionally filled only in part (health bars,
// cool-down rings). Circles and rings fill the rectangle (an ellipse if it is not square); icons
// keep their aspect and are centred. A vignette darkens the rectangle's border, from the full
// colour at the edges to nothing at an inner ellipse (ringThickness is the band's share of the
// half-size), a frame that leaves the middle of the screen clear. See shape_tessellator.h for the
// fill methods.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Ring, Icon, Vignette };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    ImageShape shape = ImageShape::Rectangle;
    std::string icon;             // vector icon name when shape is Icon (vector_icon.cpp lists them)
    float cornerRadius = 12;      // reference pixels, for RoundedRectangle
    float ringThickness = 0.15f;  // fraction of the radius, 0..1, for Ring
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;       // 0..1 of the fill method's span
    float fillOrigin = 0;       // Radial360 only: where the sector starts, degrees clockwise from twelve o'clock
    bool raycastTarget = true;  // takes pointer events (a colour with alpha 0 still does)

    static void Describe(Schema<Image>& s);
};

template <>
struct EnumNames<ImageShape> {
    static constexpr std::pair<std::string_view, ImageShape> values[] = {
        {"Rectangle", ImageShape::Rectangle}, {"RoundedRectangle", ImageShape::RoundedRectangle},
        {"Circle", ImageShape::Circle},       {"Ring", ImageShape::Ring},
        {"Icon", ImageShape::Icon},           {"Vignette", ImageShape::Vignette}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> values[] = {{"None", FillMethod::None},
                                                                         {"Horizontal", FillMethod::Horizontal},
                                                                         {"Vertical", FillMethod::Vertical},
                                                                         {"Radial360", FillMethod::Radial360}};
};

}  // namespace engine
