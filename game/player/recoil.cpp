/*
 * Turns a local rotation by two kick angles that grow at random with each ApplyRecoil call and
 * decay in Update. ApplyRecoil changes only the angles and hasRecoil; Update turns them into a
 * target rotation and blends the transform towards it, so a kick shows gradually.
 */
#include "game/player/recoil.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void Recoil::Describe(engine::Schema<Recoil>& s) {
    s.Field("hasRecoil", &Recoil::hasRecoil)
        .Field("recoilPower", &Recoil::recoilPower)
        .Field("maxRecoil", &Recoil::maxRecoil)
        .Field("RotationX", &Recoil::RotationX)
        .Field("RotationY", &Recoil::RotationY)
        .Field("swayX", &Recoil::swayX)
        .Field("swayY", &Recoil::swayY)
        .Field("Speed", &Recoil::Speed)
        .Method("ApplyRecoil", &Recoil::ApplyRecoil);
}

// Nothing in this class clears hasRecoil, so the caller must set it to false before the angles can
// settle.
void Recoil::ApplyRecoil() {
    hasRecoil = true;
    // Outside the bound the kick steps back one degree per call; inside it wanders at random.
    auto kick = [this](float& angle) {
        // With maxRecoil 5, an angle of 5.5 becomes 4.5. A random step taken inside the bound may
        // end beyond it by up to recoilPower.
        if (angle > maxRecoil) angle += -1;
        else if (angle < -maxRecoil) angle += 1;
        else angle += engine::Random::Range(-recoilPower, recoilPower);
    };
    kick(RotationY);
    kick(RotationX);
}

void Recoil::Update() {
    const float dt = engine::Time::deltaTime;
    RotationSpeed = engine::math::Euler(swayY + RotationY, swayX + RotationX, 0);
    engine::Transform& t = transform();
    // The clamp keeps a long frame from overshooting the target: Speed 10 at 0.02 s covers 0.2 of
    // the way.
    t.SetLocalRotation(glm::slerp(t.localRotation(), RotationSpeed, engine::math::Clamp01(Speed * dt)));
    if (!hasRecoil) {
        auto settle = [dt](float& angle) {
            if (angle < 0) angle += 3 * dt;
            if (angle > 0) angle -= 3 * dt;
            // Snapping to 0 within one degree stops the angle from jittering around zero; a kick
            // of 4 settles in about one second.
            if (angle > -1 && angle < 1) angle = 0;
        };
        settle(RotationY);
        settle(RotationX);
    }
}

}  // namespace game
