/*
 * Turns calls from the settings panel into edits of the player's settings. Each setter hands a
 * small lambda to Change, which edits a copy and passes it to PlayerSettings::SetCurrent; that
 * call stores, applies and saves the result. The component holds no settings itself.
 */
#include "game/settings/control_settings.h"

#include <algorithm>
#include <functional>

#include "game/player/hud_layout_editor.h"
#include "game/settings/player_settings.h"

namespace game {
namespace {

// Every call writes the settings file, so a slider that reports each movement causes a write each
// time. A failed write is logged by SetCurrent and its result is not passed on here; the new value
// still holds until the program ends.
void Change(const std::function<void(PlayerSettings&)>& change) {
    PlayerSettings s = PlayerSettings::Current();
    change(s);
    PlayerSettings::SetCurrent(s);
}

// Clamping matters beyond this session: FromJsonText rejects an out-of-range number and falls back
// to the default, so an unclamped value would be lost at the next load.
float Sensitivity(float v) { return std::clamp(v, PlayerSettings::kMinSensitivity, PlayerSettings::kMaxSensitivity); }
float Volume(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

void ControlSettings::Describe(engine::Schema<ControlSettings>& s) {
    s.Method("SetLookSensitivityX", &ControlSettings::SetLookSensitivityX)
        .Method("SetLookSensitivityY", &ControlSettings::SetLookSensitivityY)
        .Method("SetInvertLook", &ControlSettings::SetInvertLook)
        .Method("SetAimAssist", &ControlSettings::SetAimAssist)
        .Method("SetLeftHanded", &ControlSettings::SetLeftHanded)
        .Method("SetMusicVolume", &ControlSettings::SetMusicVolume)
        .Method("SetEffectsVolume", &ControlSettings::SetEffectsVolume)
        .Method("SetHapticsVolume", &ControlSettings::SetHapticsVolume)
        .Method("SetShowFrameTime", &ControlSettings::SetShowFrameTime)
        .Method("ResetHudLayout", &ControlSettings::ResetHudLayout)
        .Method("OpenHudLayoutEditor", &ControlSettings::OpenHudLayoutEditor);
}

void ControlSettings::SetLookSensitivityX(float v) {
    Change([&](PlayerSettings& s) { s.lookSensitivityX = Sensitivity(v); });
}
void ControlSettings::SetLookSensitivityY(float v) {
    Change([&](PlayerSettings& s) { s.lookSensitivityY = Sensitivity(v); });
}
void ControlSettings::SetInvertLook(bool on) {
    Change([&](PlayerSettings& s) { s.invertLook = on; });
}
void ControlSettings::SetAimAssist(bool on) {
    Change([&](PlayerSettings& s) { s.aimAssist = on; });
}
void ControlSettings::SetLeftHanded(bool on) {
    Change([&](PlayerSettings& s) { s.leftHanded = on; });
}
void ControlSettings::SetMusicVolume(float v) {
    Change([&](PlayerSettings& s) { s.musicVolume = Volume(v); });
}
void ControlSettings::SetEffectsVolume(float v) {
    Change([&](PlayerSettings& s) { s.effectsVolume = Volume(v); });
}
// The level is stored as given, but ApplyGlobal uses it only as an on/off switch with its
// threshold at 0.01.
void ControlSettings::SetHapticsVolume(float v) {
    Change([&](PlayerSettings& s) { s.hapticsVolume = Volume(v); });
}
void ControlSettings::SetShowFrameTime(bool on) {
    Change([&](PlayerSettings& s) { s.showFrameTime = on; });
}
// An empty map means no control has a placement of its own.
void ControlSettings::ResetHudLayout() {
    Change([](PlayerSettings& s) { s.hudLayout.clear(); });
}
// Goes past Change: opening the editor neither alters nor saves settings here.
void ControlSettings::OpenHudLayoutEditor() { HudLayoutEditor::Open(); }

}  // namespace game
