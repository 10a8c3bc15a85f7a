#pragma once
// SettingStepper: one number of the player's settings on the settings page (look sensitivity, a
// volume), shown as a value and a bar with a - and a + button either side. The buttons step it by
// `step`; a finger on the bar sets it where it is and follows the drag. Every change goes through
// ControlSettings, which keeps it in settings.json at once. Every frame it shows what
// PlayerSettings::Current() holds, so the page opens on the stored values and the - or + is greyed
// at its end of the range.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ControlSettings;
struct PlayerSettings;

class SettingStepper : public engine::Component {
public:
    // "lookSensitivityX", "lookSensitivityY", "musicVolume", "effectsVolume" or "hapticsVolume".
    std::string setting;
    float step = 0.1f;  // > 0
    engine::Ref<ControlSettings> controls;
    engine::Ref<engine::Text> valueText;      // "1.0" for a sensitivity, "70%" for a volume
    engine::Ref<engine::Slider> bar;          // optional; its object takes the drag
    engine::Ref<engine::RectTransform> knob;  // optional: the handle, anchored along its parent at the value
    engine::Ref<engine::Button> minusButton, plusButton;  // optional: greyed at the ends

    static void Describe(engine::Schema<SettingStepper>& s);
    static bool Known(const std::string& setting);

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    // One step down (negative) or up (positive); the value lands on the step grid.
    void Step(int direction);
    // Sets the value (brought into range and onto the step grid) through ControlSettings.
    void Set(float value);

    float value() const;
    float minValue() const;
    float maxValue() const;
    // The value as the page shows it.
    std::string Caption() const;

private:
    void FollowPointer(engine::Vector2 at);
    bool dragging_ = false;
    int pointerId_ = 0;
};

}  // namespace game
