/*
 * Turns one drag per frame into a rotation of this object. The weapon controller's fireButton flag
 * picks the touch field and its sensitivity pair together; the desktop look is added, the player's
 * settings shape the sum, and the chosen axes decide which angles it reaches. Yaw is read back
 * from the transform each time, while pitch lives in rotationY and is written over whatever the
 * transform held.
 */
#include "game/player/camera_movement.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/player_health.h"
#include "game/settings/player_settings.h"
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

// The one collider the ray reports decides, so anything else it meets first hides a zombie behind
// it. Without a weapon controller the mask is -1, every bit set.
bool CameraMovement::SightsOnZombie() const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const int mask = weaponController ? weaponController->hitLayerMask : -1;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->transform().position(), cam->transform().forward(), kAimAssistRange, mask, hit))
        return false;
    const std::string& tag = hit.collider->gameObject().tag;
    return tag == "Enemy" || tag == "EnemyPart" || tag == "EnemyHead";
}

void CameraMovement::Update() {
    // A dead player's view is left alone; an unset playerHealth counts as alive.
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
    // A finger's drag in screen pixels, as pixels of the reference density: the same swipe in
    // millimetres turns the view as far on a dense phone as on a coarse one (1 where the density
    // is unknown, as on a desktop window). The desktop's mouse look is its own scale.
    engine::Vector2 d = field ? field->TouchDist * engine::Screen::densityScale() : engine::Vector2(0, 0);
    d += desktopLook;
    // Cleared once taken, or the same mouse movement would turn the view again next frame.
    desktopLook = {0, 0};
    const PlayerSettings& settings = PlayerSettings::Current();
    // The raycast runs only when there is a drag to shape and aim assist is on.
    if (d != engine::Vector2(0, 0)) d = settings.LookDrag(d, settings.aimAssist && SightsOnZombie());
    engine::Transform& t = transform();
    switch (axes) {
        case RotationAxes::MouseXAndY:
            rotationX = t.localEulerAngles().y + d.x * sensitivityX;
            // With rotationY at 50, a drag of 2 and a sensitivity of 10, the sum 70 is cut to the
            // default maximum of 60 and written as -60. The clamped value is what is stored, so
            // dragging back responds at once.
            rotationY = engine::math::Clamp(rotationY + d.y * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, rotationX, 0});
            break;
        case RotationAxes::MouseX: t.Rotate({0, d.x * sensitivityX, 0}); break;
        // Horizontal drag is ignored here; the yaw is read first because all three angles are
        // written together.
        case RotationAxes::MouseY: {
            const float yaw = t.localEulerAngles().y;
            rotationY = engine::math::Clamp(rotationY + d.y * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, yaw, 0});
            break;
        }
    }
}

}  // namespace game
