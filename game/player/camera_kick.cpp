#include "game/player/camera_kick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void CameraKick::Describe(engine::Schema<CameraKick>& s) {
    s.Field("pitch", &CameraKick::pitch)
        .Field("roll", &CameraKick::roll)
        .Field("fullDamage", &CameraKick::fullDamage,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v > 0)) c.Error("fullDamage must be above 0");
               })
        .Field("recovery", &CameraKick::recovery, [](const float& v, engine::ReadContext& c) {
            if (!(v > 0)) c.Error("recovery must be above 0");
        });
}

void CameraKick::Kick(float bearing, float damage) {
    const float strength = std::clamp(damage / fullDamage, 0.35f, 1.f);
    const float side = std::sin(bearing * 3.14159265f / 180.f);  // +1 from the right
    // A positive x angle pitches the view down: the jolt throws it up. A blow from the right rolls
    // the view to the left (positive z rolls it counter-clockwise seen from behind).
    offset_ = {-pitch * strength, roll * strength * side};
    age_ = 0;
}

float CameraKick::Envelope() const {
    if (age_ >= recovery) return 0;
    const float t = age_ / recovery;
    return (1 - t) * (1 - t);
}

void CameraKick::Update() {
    // Take the jolt off before the look code and the shots see the camera, unless something has
    // set the rotation since (then that is the new base).
    engine::Transform& t = transform();
    if (applied_ && t.localRotation() == kicked_) t.SetLocalRotation(base_);
    applied_ = false;
    age_ += engine::Time::deltaTime;
}

void CameraKick::LateUpdate() {
    engine::Transform& t = transform();
    if (applied_ && t.localRotation() == kicked_) t.SetLocalRotation(base_);
    applied_ = false;
    const engine::Vector2 o = offset();
    if (o == engine::Vector2(0, 0)) return;
    base_ = t.localRotation();
    kicked_ = base_ * engine::math::Euler(o.x, 0, o.y);
    t.SetLocalRotation(kicked_);
    applied_ = true;
}

}  // namespace game
