#include "game/player/fixed_touch_field.h"

#include "engine/core/input.h"
#include "engine/ui/pointer_event.h"

namespace game {

void FixedTouchField::Describe(engine::Schema<FixedTouchField>&) {}

void FixedTouchField::OnPointerDown(const engine::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const engine::PointerEvent&) { Pressed = false; }

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    // The pointer id doubles as the index into the current touches; the mouse (id -1), or a finger
    // whose index is no longer in the list, reads the mouse position.
    engine::Vector2 p;
    if (PointerId >= 0 && PointerId < engine::Input::touchCount()) p = engine::Input::GetTouch(PointerId).position;
    else p = engine::Input::mousePosition();
    TouchDist = p - PointerOld;
    PointerOld = p;
}

}  // namespace game
