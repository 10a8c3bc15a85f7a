#pragma once
// WeaponSway: leans the weapon model against the look drag (at most 10 degrees per axis), so it lags
// behind the view and swings back when the drag stops.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class FixedTouchField;

class WeaponSway : public engine::Component {
public:
    float RotationX = 0;                      // yaw offset rate, degrees per second
    float RotationY = 0;                      // pitch offset rate, degrees per second
    float swayX = 0.1f;                       // yaw per pixel of horizontal drag, degrees
    float swayY = 0.1f;                       // pitch per pixel of vertical drag, degrees
    float Speed = 6;                          // blend rate towards the leaned rotation, per second, >= 0
    engine::Ref<FixedTouchField> touchField;  // the look area

    static void Describe(engine::Schema<WeaponSway>& s);
    void LateUpdate() override;

private:
    float mousex = 0, mousey = 0;
    engine::Quaternion RotationSpeed{1, 0, 0, 0};
};

}  // namespace game
