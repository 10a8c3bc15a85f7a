/*
 * Polls the frame's touches and passes fire presses and releases to the ButtonController on the
 * same object, after logging the mouse position.
 */
#include "game/player/button_gui.h"

#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "game/player/button_controller.h"

namespace game {

void ButtonGUI::Describe(engine::Schema<ButtonGUI>& s) { s.Field("aTexture", &ButtonGUI::aTexture); }

void ButtonGUI::Update() {
    const engine::Vector2 m = engine::Input::mousePosition();
    char line[64];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", m.x, m.y, 0.0);
    engine::Log::Info("player", line);
    auto* b = GetComponent<ButtonController>();
    if (!b) return;
    for (const engine::Touch& t : engine::Input::touches()) {
        // Both bounds are exclusive and y is not tested: a touch beginning at x = 1083 does
        // nothing.
        if (t.phase == engine::TouchPhase::Began && t.position.x > 1083 && t.position.x < 1242) b->FireButton(true);
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) b->FireButton(false);
    }
}

}  // namespace game
