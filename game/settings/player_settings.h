#pragma once
// PlayerSettings: the player's own choices about controls, sound and the HUD, kept in
// "settings.json" beside the save file (the save record keeps its own format untouched).
//
// The file is read leniently: a file that is missing gives the defaults quietly; a file that is not
// JSON, or a value of the wrong type or out of its range, or a key the game does not know, falls back
// to the default of that value alone with one log line each, so a hand-edited or half-written file
// never costs the player the rest of their settings. It is written whole with the save's crash-safe
// writer.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

// Where a HUD control sits relative to where the HUD authors put it: an offset in reference pixels
// (of the canvas's 1280x720) and a scale about the control's own pivot.
struct HudControlPlacement {
    float x = 0, y = 0;  // reference pixels, within +-kMaxHudOffset
    float scale = 1;     // kMinHudScale..kMaxHudScale
    bool operator==(const HudControlPlacement&) const = default;
};

struct PlayerSettings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5.f;
    static constexpr float kMinHudScale = 0.6f, kMaxHudScale = 1.6f;
    static constexpr float kMaxHudOffset = 1280.f;
    // The look slows to this share of the drag while the sights are on a zombie.
    static constexpr float kAimAssistFactor = 0.6f;

    float lookSensitivityX = 1;  // multiplies the authored look speed, kMinSensitivity..kMaxSensitivity
    float lookSensitivityY = 1;
    bool invertLook = false;  // dragging up pitches the view down
    bool aimAssist = false;   // off unless chosen: the look answers the finger alone
    bool leftHanded = false;  // the HUD mirrored left to right
    float musicVolume = 1;    // 0..1
    float effectsVolume = 1;  // 0..1
    float hapticsVolume = 1;  // 0..1
    bool showFrameTime = false;
    // By control name (the HUD's objects: "FireButton", "Stick", ...); controls not named sit
    // where they were authored.
    std::map<std::string, HudControlPlacement> hudLayout;

    bool operator==(const PlayerSettings&) const = default;

    // The HUD controls the player may move and resize.
    static const std::vector<std::string>& HudControls();
    static bool IsHudControl(std::string_view name);

    // A drag on the look area, in screen pixels, turned into what the camera applies: scaled per
    // axis, the vertical flipped when inverted, and slowed by the aim assist when `onZombie`.
    engine::Vector2 LookDrag(engine::Vector2 drag, bool onZombie) const;

    // JSON text and back. Problems (one line each, for the log) go to `problems` when given.
    static PlayerSettings FromJsonText(std::string_view text, std::vector<std::string>* problems = nullptr);
    std::string ToJsonText() const;

    // "<data folder>/settings.json".
    static std::string Path();
    // Reads Path(); logs each problem under "settings".
    static PlayerSettings Load();
    bool Save(std::string& error) const;

    // The settings the game runs with: loaded on first use, replaced by the settings panel.
    static PlayerSettings& Current();
    // Loads the file again into Current() and applies it (start of the game, tests).
    static void Reload();
    // Replaces Current(), applies it (the HUDs on show too) and writes the file; false (logged)
    // when the write failed.
    static bool SetCurrent(const PlayerSettings& s);
    // Applies the global parts: the frame-time line and the effects volume at the listener.
    void ApplyGlobal() const;
};

}  // namespace game
