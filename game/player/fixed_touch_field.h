#pragma once
// FixedTouchField: a screen area that reports how far the pointer that pressed it moved this frame.
// Used for the look area and for the fire button's drag area.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace game {

class FixedTouchField : public engine::Component {
public:
    engine::Vector2 TouchDist{0, 0};   // screen pixels moved this frame; (0, 0) while not pressed
    engine::Vector2 PointerOld{0, 0};  // screen pixels, the pointer's position last frame
    bool Pressed = false;

    static void Describe(engine::Schema<FixedTouchField>& s);
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

protected:
    int PointerId = 0;
};

}  // namespace game
