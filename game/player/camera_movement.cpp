#include "game/player/camera_movement.h"

#include "engine/core/transform.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/player_health.h"
#include "game/weapons/weapon_controller.h"

namespace game {

void CameraMovement::Describe(engine::Schema<CameraMovement>& s) {
    s.Field("axes", &CameraMovement::axes)
        .Field("sensitivityX", &CameraMovement::sensitivityX)
        .Field("sensitivityY", &CameraMovement::sensitivityY)
        .Field("sensitivityXFire", &CameraMovement::sensitivityXFire)
        .Field("sensitivityYFire", &CameraMovement::sensitivityYFire)
        .Field("sensitivityXNormal", &CameraMovement::sensitivityXNormal)
        .Field("sensitivityYNormal", &CameraMovement::sensitivityYNormal)
        .Field("minimumX", &CameraMovement::minimumX)
        .Field("maximumX", &CameraMovement::maximumX)
        .Field("minimumY", &CameraMovement::minimumY)
        .Field("maximumY", &CameraMovement::maximumY)
        .Field("playerHealth", &CameraMovement::playerHealth)
        .Field("lookAxis", &CameraMovement::lookAxis)
        .Field("rotating", &CameraMovement::rotating)
        .Field("weaponController", &CameraMovement::weaponController)
        .Field("touchField", &CameraMovement::touchField)
        .Field("fireTouchField", &CameraMovement::fireTouchField);
}

void CameraMovement::Update() {
    if (playerHealth && playerHealth->death) return;
    FixedTouchField* field;
    if (weaponController && weaponController->fireButton) {
        sensitivityX = sensitivityXFire;
        sensitivityY = sensitivityYFire;
        field = fireTouchField.get();
    } else {
        sensitivityX = sensitivityXNormal;
        sensitivityY = sensitivityYNormal;
        field = touchField.get();
    }
    const engine::Vector2 d = field ? field->TouchDist : engine::Vector2(0, 0);
    engine::Transform& t = transform();
    switch (axes) {
        case RotationAxes::MouseXAndY:
            rotationX = t.localEulerAngles().y + d.x * sensitivityX;
            rotationY = engine::math::Clamp(rotationY + d.y * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, rotationX, 0});
            break;
        case RotationAxes::MouseX:
            t.Rotate({0, d.x * sensitivityX, 0});
            break;
        case RotationAxes::MouseY: {
            const float yaw = t.localEulerAngles().y;
            rotationY = engine::math::Clamp(rotationY + d.y * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, yaw, 0});
            break;
        }
    }
}

}  // namespace game
