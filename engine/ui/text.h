#pragma once
// A line (or lines, broken at '\n') of text in a widget's rectangle, DejaVu Sans (Bold when
// `bold`). Alignment places the block of lines in the rectangle. A line wider than the rectangle
// runs over its edge, unless `wrap` breaks it at spaces (a single word wider than the rectangle
// still runs over); text is never cut. An outline (outlineWidth > 0 and an outline colour with
// alpha) draws the glyphs first in the outline colour, shifted by the width in eight directions,
// so white figures stay readable over a bright sky or a lit window.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 32;  // reference pixels (the em size), > 0
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;           // break lines at spaces to fit the rectangle's width
    bool raycastTarget = false;  // labels let pointers through to what is below unless set
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // reference pixels, >= 0; 0 draws no outline

    static void Describe(Schema<Text>& s);
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<std::string_view, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

}  // namespace engine
