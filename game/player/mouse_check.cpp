/*
 * Each frame, sends the ButtonController on its own object whether the mouse lies strictly inside
 * a fixed rectangle.
 */
#include "game/player/mouse_check.h"

#include "engine/core/input.h"
#include "game/player/button_controller.h"

namespace game {

void MouseCheck::Update() {
    const engine::Vector2 m = engine::Input::mousePosition();
    const bool inside = m.x > 1074 && m.x < 1300 && m.y > 211 && m.y < 433;
    if (auto* b = GetComponent<ButtonController>()) b->FireButton(inside);
}

}  // namespace game
