#pragma once
// A horizontal bar filled from the left by value within minValue..maxValue (loading progress,
// settings). The fill is the Image `fill` (its fillAmount follows the value).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class Image;

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    Ref<Image> fill;  // optional

    static void Describe(Schema<Slider>& s);

    float value() const { return value_; }
    void SetValue(float v);  // clamped to minValue..maxValue; the fill follows
    float normalizedValue() const;
    void Update() override;

private:
    float value_ = 0;
};

}  // namespace engine
