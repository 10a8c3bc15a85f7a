/*
 * Moves the player on the physics step from either the on-screen stick or the input axes, chosen
 * by joystickControl. FixedUpdate reads the axes, moves the body, picks the speed for the next
 * step and then, at intervals set by a timer routine, tells the recoil and crosshair whether the
 * player is moving. Death stops all of this at the top.
 */
#include "game/player/player_movement.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "game/player/player_health.h"
#include "game/player/recoil.h"
#include "game/player/the_crosshair.h"
#include "game/weapons/weapon_controller.h"

namespace game {

void PlayerMovement::Describe(engine::Schema<PlayerMovement>& s) {
    s.Field("joystick", &PlayerMovement::joystick)
        .Field("joystickControl", &PlayerMovement::joystickControl)
        .Field("crosshair", &PlayerMovement::crosshair)
        .Field("recoil", &PlayerMovement::recoil)
        .Field("forwardSpeed", &PlayerMovement::forwardSpeed)
        .Field("normalSpeed", &PlayerMovement::normalSpeed)
        .Field("speed", &PlayerMovement::speed)
        .Field("MouseSensitivity", &PlayerMovement::MouseSensitivity)
        .Field("canMove", &PlayerMovement::canMove);
}

void PlayerMovement::Start() { rb = GetComponent<engine::Rigidbody>(); }

void PlayerMovement::MoveBody(const engine::Vector3& target) {
    // MovePosition leaves the move to the physics body, while the other branch sets the transform
    // directly.
    if (engine::Rigidbody* body = rb.get()) body->MovePosition(target);
    else transform().SetPosition(target);  // a player without a body (a test stand) is placed
}

float PlayerMovement::ReadVertical() const {
    if (joystickControl) return joystick ? joystick->Vertical() : 0.f;
    return engine::Input::GetAxis("Vertical");
}

void PlayerMovement::FixedUpdate() {
    if (PlayerHealth* h = GetComponent<PlayerHealth>(); h && h->death) return;

    if (joystickControl) {
        hAxis = joystick ? joystick->Horizontal() : 0.f;
        vAxis = joystick ? joystick->Vertical() : 0.f;
    } else {
        hAxis = engine::Input::GetAxis("Horizontal");
        vAxis = engine::Input::GetAxis("Vertical");
    }

    if (canMove) {
        const float dt = engine::Time::fixedDeltaTime;
        engine::Transform& t = transform();
        // Directions come from the player's own facing. With vAxis 1, speed 5 and a 0.02 s step
        // the target lies 0.1 units ahead.
        const engine::Vector3 target = t.position() + t.forward() * vAxis * speed * dt + t.right() * hAxis * speed * dt;
        MoveBody(target);
    }

    // The speed chosen now applies from the next step.
    verticalAxis = ReadVertical();
    // Only forward input earns forwardSpeed; backing up, pure sidestepping and standing still use
    // normalSpeed.
    speed = verticalAxis > 0 ? forwardSpeed : normalSpeed;

    if (canApplyRecoil) {
        // Tests the input, not the distance covered, so pushing the stick while canMove is false
        // still spreads the crosshair.
        if (hAxis != 0 || vAxis != 0) {
            if (recoil) recoil->ApplyRecoil();
            if (crosshair) crosshair->SetRisizing(true);
        } else {
            auto* w = GetComponent<WeaponController>();
            // A standing player who is firing keeps the current recoil and spread; they are
            // switched off only when neither moving nor firing.
            if (!w || !w->fireing) {
                if (recoil) recoil->hasRecoil = false;
                if (crosshair) crosshair->SetRisizing(false);
            }
        }
        StartRoutine(ApplyRecolTimer());
    }
}

// Closes the recoil block in FixedUpdate for 0.15 s and opens it again, so with 0.02 s steps it
// runs about every eighth step. Movement itself is not held back by the flag.
engine::Routine PlayerMovement::ApplyRecolTimer() {
    canApplyRecoil = false;
    co_await engine::WaitSeconds(0.15);
    canApplyRecoil = true;
}

}  // namespace game
