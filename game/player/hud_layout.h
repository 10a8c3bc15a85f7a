#pragma once
// HudLayout: lays the player's HUD out by the player's settings. It keeps the places the HUD was
// made with and, each time it applies, starts again from them: the whole HUD mirrored left to
// right for a left-handed player, then each control the player moved shifted and scaled about its
// own pivot. It also hides the touch controls (while the player plays with keys, mouse or pad)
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
class RectTransform;
}

namespace game {

struct PlayerSettings;

class HudLayout : public engine::Component {
public:
    void Apply(const PlayerSettings& settings);
    void SetControlsHidden(bool hidden);
    bool controlsHidden() const { return hidden_; }

    // The movable control of that name under this HUD, or null.
    engine::RectTransform* Control(std::string_view name);
    // Its place as made, before mirroring and the player's changes (reference pixels).
    engine::Vector2 AuthoredPosition(std::string_view name);

    // The HUD layout of the scene (on the first active canvas with a ButtonController), or null.
    static HudLayout* Find();

private:
    struct Authored {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
        engine::Vector3 scale;
    };
    void Record();
    const Authored* AuthoredOf(const engine::RectTransform* rect) const;

    std::vector<Authored> authored_;
    bool recorded_ = false;
    bool hidden_ = false;
};

}  // namespace game
