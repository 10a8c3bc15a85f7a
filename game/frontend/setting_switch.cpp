/*
 * Shows and flips one yes/no setting, found by name in a table that pairs the PlayerSettings
 * member with its ControlSettings setter. Toggle writes through the setter and touches no widget;
 * Update reads the stored value back and paints it.
 */
#include "game/frontend/setting_switch.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/settings/control_settings.h"
#include "game/settings/player_settings.h"

namespace game {
namespace {

struct Entry {
    const char* name;
    bool PlayerSettings::*value;
    void (ControlSettings::*set)(bool);
};

// The names are repeated by hand in the error text in Describe, so change both together.
constexpr Entry kEntries[] = {
    {"invertLook", &PlayerSettings::invertLook, &ControlSettings::SetInvertLook},
    {"aimAssist", &PlayerSettings::aimAssist, &ControlSettings::SetAimAssist},
    {"leftHanded", &PlayerSettings::leftHanded, &ControlSettings::SetLeftHanded},
    {"showFrameTime", &PlayerSettings::showFrameTime, &ControlSettings::SetShowFrameTime},
};

const Entry* Find(const std::string& name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

void SettingSwitch::Describe(engine::Schema<SettingSwitch>& s) {
    s.Field("setting", &SettingSwitch::setting,
            [](const std::string& v, engine::ReadContext& c) {
                if (!Known(v))
                    c.Error("setting must be invertLook, aimAssist, leftHanded or showFrameTime, found \"" + v + "\"");
            })
        .Field("controls", &SettingSwitch::controls)
        .Field("track", &SettingSwitch::track)
        .Field("knob", &SettingSwitch::knob)
        .Field("stateText", &SettingSwitch::stateText)
        .Field("onColor", &SettingSwitch::onColor)
        .Field("offColor", &SettingSwitch::offColor)
        .Method("Toggle", &SettingSwitch::Toggle);
}

bool SettingSwitch::Known(const std::string& name) { return Find(name) != nullptr; }

// An unknown name reads as off.
bool SettingSwitch::on() const {
    const Entry* e = Find(setting);
    return e && PlayerSettings::Current().*(e->value);
}

// Flips the value stored now, not the one last painted, and does nothing without a known setting
// or a controls reference.
void SettingSwitch::Toggle() {
    const Entry* e = Find(setting);
    if (!e || !controls) return;
    (controls.get()->*(e->set))(!on());
}

void SettingSwitch::Update() {
    const bool v = on();
    if (track) track->color = v ? onColor : offColor;
    if (knob) {
        const float x = v ? 1.f : 0.f;
        // The pivot moves with the anchors, so the knob's own edge meets the end of its parent: at
        // x = 1 its right edge, at x = 0 its left. A fixed middle pivot would let half of it hang
        // over.
        knob->anchorMin = knob->anchorMax = knob->pivot = {x, 0.5f};
    }
    const char* caption = v ? "ON" : "OFF";
    if (stateText && stateText->text != caption) stateText->text = caption;
}

}  // namespace game
