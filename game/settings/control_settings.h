#pragma once
// ControlSettings: the settings panel's handle on the player's own settings. Its methods are bound
// to the panel's toggles, sliders and buttons by name; each changes one value of
// PlayerSettings::Current(), applies it at once (look, HUD, sound, frame-time line) and keeps it in
// settings.json. Values out of their range are brought into it.
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

struct PlayerSettings;

class ControlSettings : public engine::Component {
public:
    static void Describe(engine::Schema<ControlSettings>& s);

    void SetLookSensitivityX(float value);  // PlayerSettings::kMinSensitivity..kMaxSensitivity
    void SetLookSensitivityY(float value);
    void SetInvertLook(bool on);
    void SetAimAssist(bool on);
    void SetLeftHanded(bool on);
    void SetMusicVolume(float value);    // 0..1
    void SetEffectsVolume(float value);  // 0..1
    void SetHapticsVolume(float value);  // 0..1
    void SetShowFrameTime(bool on);
    void ResetHudLayout();
    void OpenHudLayoutEditor();
};

}  // namespace game
