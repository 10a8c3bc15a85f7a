/*
 * Rotates the transform by an angle taken from this frame's touch drag, blending so that the lean
 * builds up and fades over several frames.
 */
#include "game/player/weapon_sway.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/player/fixed_touch_field.h"

namespace game {

void WeaponSway::Describe(engine::Schema<WeaponSway>& s) {
    s.Field("RotationX", &WeaponSway::RotationX)
        .Field("RotationY", &WeaponSway::RotationY)
        .Field("swayX", &WeaponSway::swayX)
        .Field("swayY", &WeaponSway::swayY)
        .Field("Speed", &WeaponSway::Speed)
        .Field("touchField", &WeaponSway::touchField);
}

void WeaponSway::LateUpdate() {
    const engine::Vector2 drag = touchField ? touchField->TouchDist : engine::Vector2(0, 0);
    mousex = drag.x;
    mousey = drag.y;
    const float dt = engine::Time::deltaTime;
    // RotationY * dt is a small offset for this frame and does not add up over time. With
    // RotationY 0 and swayY 0.1, a vertical drag of 50 gives -5 degrees, while 150 would give -15
    // and is held at -10.
    const float pitch = engine::math::Clamp(RotationY * dt - mousey * swayY, -10, 10);
    const float yaw = engine::math::Clamp(mousex * swayX + RotationX * dt, -10, 10);
    RotationSpeed = engine::math::Euler(pitch, yaw, 0);
    engine::Transform& t = transform();
    t.SetLocalRotation(glm::slerp(t.localRotation(), RotationSpeed, engine::math::Clamp01(Speed * dt)));
}

}  // namespace game
