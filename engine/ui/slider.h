#pragma once
// A horizontal bar filled from the left by value within minValue..maxValue (loading progress,
// settings). The fill is the Image `fill`: its fillAmount follows the value, and a fill authored
// without a fill method fills horizontally.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class Image;

class Slider : public Component {
public:
    float minValue = 0;  // value at the empty end
    float maxValue = 1;  // value at the full end
    Ref<Image> fill;     // optional

    static void Describe(Schema<Slider>& s);

    float value() const { return value_; }
    void SetValue(float v);  // clamped to minValue..maxValue; the fill follows
    float normalizedValue() const;
    void Awake() override;
    void Update() override;

private:
    void ApplyFill() const;
    float value_ = 0;
};

}  // namespace engine
