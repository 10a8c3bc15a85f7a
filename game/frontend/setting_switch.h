#pragma once
// SettingSwitch: one on/off choice of the player's settings on the settings page (invert look, aim
// assist, left-handed layout, frame time) as a switch: a tap flips it through ControlSettings,
// which keeps it in settings.json at once. Every frame it shows what PlayerSettings::Current()
// holds: the track lit and the knob at the right with "ON", or grey with the knob at the left and
// "OFF".
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ControlSettings;

class SettingSwitch : public engine::Component {
public:
    // "invertLook", "aimAssist", "leftHanded" or "showFrameTime".
    std::string setting;
    engine::Ref<ControlSettings> controls;
    engine::Ref<engine::Image> track;         // painted onColor or offColor
    engine::Ref<engine::RectTransform> knob;  // anchored at the track's right end when on, left when off
    engine::Ref<engine::Text> stateText;      // "ON" / "OFF"
    engine::Color onColor{217 / 255.f, 189 / 255.f, 164 / 255.f, 1};
    engine::Color offColor{0.3f, 0.32f, 0.35f, 1};

    static void Describe(engine::Schema<SettingSwitch>& s);
    static bool Known(const std::string& setting);

    void Update() override;
    void Toggle();

    bool on() const;
};

}  // namespace game
