#pragma once
// PlayerMovement: walks the player with the on-screen stick (or the "Horizontal" and "Vertical"
// axes) every fixed physics step, and shakes the weapon and widens the crosshair while walking.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Joystick;
class Rigidbody;
}  // namespace engine

namespace game {

class TheCrosshair;
class Recoil;

class PlayerMovement : public engine::Component {
public:
    engine::Ref<engine::Joystick> joystick;
    bool joystickControl = true;          // true: the stick; false: the input axes (keyboard, pad)
    engine::Ref<TheCrosshair> crosshair;  // widened while walking
    engine::Ref<Recoil> recoil;           // shaken while walking
    float forwardSpeed = 6;               // metres per second while the vertical input is positive
    float normalSpeed = 4;                // metres per second otherwise
    float speed = 4;                      // metres per second in use; chosen anew every step
    float MouseSensitivity = 1;           // unused by the game
    bool canApplyRecoil = true;
    bool canMove = true;  // false freezes walking (the tutorial)

    static void Describe(engine::Schema<PlayerMovement>& s);
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine ApplyRecolTimer();
    // Moves the player's body to `target` with the body's swept move (walls stop it).
    void MoveBody(const engine::Vector3& target);
    float ReadVertical() const;

    float hAxis = 0;
    float vAxis = 0;
    float verticalAxis = 0;
    engine::Ref<engine::Rigidbody> rb;
};

}  // namespace game
