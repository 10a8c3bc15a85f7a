#pragma once
// HudLayout: lays the player's HUD out by the player's settings. It keeps the places the HUD was
// made with and, each time it applies, starts again from them: the touch controls (stick, fire and
// action buttons) mirrored left to right for a left-handed player, while the panels that are only
// read (health, weapon, ammunition) keep their corner clear of the level's cash line and pause
// button; then each control the player moved shifted and scaled about its own pivot. It also hides the touch controls (while the player plays with keys, mouse or pad)
// without switching their objects off, so what the game shows and hides keeps its own state.
//
// The controls system adds it to the canvas of the HUD (the one that carries ButtonController).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class RectTransform;
}  // namespace engine

namespace game {

struct PlayerSettings;

class HudLayout : public engine::Component {
public:
    void Apply(const PlayerSettings& settings);
    void SetControlsHidden(bool hidden);
    bool controlsHidden() const { return hidden_; }
    // The controls a finger works (mirrored for the left hand, hidden in desktop play).
    static bool IsTouchControl(std::string_view name);

    // The movable control of that name under this HUD, or null.
    engine::RectTransform* Control(std::string_view name);
    // Its place as made, before mirroring and the player's changes (reference pixels).
    engine::Vector2 AuthoredPosition(std::string_view name);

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

    std::vector<Authored> authored_;
    bool recorded_ = false;
    bool hidden_ = false;
};

}  // namespace game
