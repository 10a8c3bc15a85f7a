#pragma once
// HudLayout: lays the player's HUD out by the player's settings. It keeps the places the HUD was
// made with and, each time it applies, starts again from them: the touch controls (stick, fire and
// action buttons) mirrored left to right for a left-handed player, while the panels that are only
// read (health, weapon, ammunition) keep their corner clear of the level's cash line and pause
// button; then each control the player moved shifted and scaled about its own pivot. It also hides the touch controls (while the player plays with keys, mouse or pad)
// without switching their objects off, so what the game shows and hides keeps its own state.
//
// A moved control never leaves the screen's safe area: where the player's offset would put it (or
// what hangs off it, such as a count badge) past an edge of the safe area, it is shown against that
// edge. So a layout made on a bigger screen, or one whose notch was elsewhere, is all on show and
// all usable on this one, while the settings keep the player's offsets untouched: back on the
// bigger screen the control is where it was put. The layout follows the screen: when its size or
// safe area changes (the level's resolution, a turn of the phone), it is applied again.
//
// The controls system adds it to the canvas of the HUD (the one that carries ButtonController).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/screen.h"
#include "game/settings/player_settings.h"

namespace engine {
class Engine;
class RectTransform;
}  // namespace engine

namespace game {

class HudLayout : public engine::Component {
public:
    void Apply(const PlayerSettings& settings);
    void Update() override;  // applies the layout again when the screen changed
    void SetControlsHidden(bool hidden);
    bool controlsHidden() const { return hidden_; }
    // The controls a finger works (mirrored for the left hand, hidden in desktop play).
    static bool IsTouchControl(std::string_view name);

    // The movable control of that name under this HUD, or null.
    engine::RectTransform* Control(std::string_view name);
    // Its place as made, before mirroring and the player's changes (reference pixels).
    engine::Vector2 AuthoredPosition(std::string_view name);
    // How far the last Apply moved that control back into the safe area, in reference pixels along
    // the screen's axes ((0, 0) when its offset kept it inside).
    engine::Vector2 Pulled(std::string_view name) const;

    // The HUD layout of a world's scene (on its first active canvas with a ButtonController), or null.
    static HudLayout* Find(const engine::Engine& world);

private:
    struct Authored {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
        engine::Vector3 scale;
        bool mirrored;  // part of a touch control: swaps sides for the left hand
    };
    void Record();
    const Authored* AuthoredOf(const engine::RectTransform* rect) const;
    void KeepInsideSafeArea(const PlayerSettings& settings);

    struct Screen {
        int width = 0, height = 0;
        engine::Screen::Insets insets;
        bool operator==(const Screen&) const = default;
    };
    static Screen Now();

    std::vector<Authored> authored_;
    PlayerSettings applied_;  // the settings of the last Apply, for the next screen
    Screen appliedOn_;        // the screen it was laid out on
    std::map<std::string, engine::Vector2, std::less<>> pulled_;
    bool recorded_ = false;
    bool hidden_ = false;
};

}  // namespace game
