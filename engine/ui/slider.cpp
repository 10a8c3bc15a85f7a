/*
 * Keeps a value inside its range and copies its normalized position to the fill image, on Awake,
 * on SetValue and again on every Update.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace engine {

void Slider::Describe(Schema<Slider>& s) {
    s.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value_)
        .Field("fill", &Slider::fill)
        .Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float v) {
    // std::clamp needs ordered bounds, so a range given backwards is sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
    ApplyFill();
}

void Slider::ApplyFill() const {
    Image* f = fill.get();
    if (!f) return;
    if (f->fillMethod == FillMethod::None) f->fillMethod = FillMethod::Horizontal;
    f->fillAmount = normalizedValue();
}

void Slider::Awake() { SetValue(value_); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works backwards too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Update() { ApplyFill(); }

}  // namespace engine
