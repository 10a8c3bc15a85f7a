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
    // The finger that pressed the area, found by its id: the list of touches closes up when another
    // finger lifts, so an index would then name the wrong finger or none. The mouse (id -1) reads
    // the mouse position.
    engine::Vector2 p = engine::Input::mousePosition();
    if (PointerId >= 0)
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == PointerId) {
                p = t.position;
                break;
            }
    TouchDist = p - PointerOld;
    PointerOld = p;
}

}  // namespace game
