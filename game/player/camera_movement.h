#pragma once
// CameraMovement: turns its object from the drag of the look area, or of the fire button's drag
// area while the fire button is held. Yaw is free; pitch stays within minimumY..maximumY. The
// player's look settings (sensitivity, inversion, aim assist) shape the drag before it turns.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class FixedTouchField;
class PlayerHealth;
class WeaponController;

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class CameraMovement : public engine::Component {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15, sensitivityY = 15;              // degrees per pixel in use (set every frame)
    float sensitivityXFire = 5, sensitivityYFire = 5;        // degrees per pixel while firing
    float sensitivityXNormal = 10, sensitivityYNormal = 10;  // degrees per pixel otherwise
    float minimumX = -360, maximumX = 360;                   // unused by the game: the yaw is free
    float minimumY = -60, maximumY = 60;                     // pitch bounds, degrees
    engine::Ref<PlayerHealth> playerHealth;
    engine::Vector2 lookAxis{0, 0};  // unused by the game
    bool rotating = false;           // unused by the game
    engine::Ref<WeaponController> weaponController;
    engine::Ref<FixedTouchField> touchField;      // the look area
    engine::Ref<FixedTouchField> fireTouchField;  // the fire button's drag area

    static void Describe(engine::Schema<CameraMovement>& s);
    void Update() override;

    float pitch() const { return rotationY; }

    // Screen pixels of look from the mouse or a pad's right stick this frame, added to the drag of
    // the touch area (desktop play); used once and cleared.
    engine::Vector2 desktopLook{0, 0};

private:
    static constexpr float kAimAssistRange = 100;  // metres the sights are judged over
    bool SightsOnZombie() const;

    float rotationY = 0;
    float rotationX = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::RotationAxes> {
    static constexpr std::pair<std::string_view, game::RotationAxes> values[] = {
        {"MouseXAndY", game::RotationAxes::MouseXAndY},
        {"MouseX", game::RotationAxes::MouseX},
        {"MouseY", game::RotationAxes::MouseY}};
};
