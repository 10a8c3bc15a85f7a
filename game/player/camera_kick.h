#pragma once
// CameraKick: on the camera, jolts the view when the player is hit: it pitches up and rolls away
// from the side the blow came from, at once, and settles back within `recovery` seconds. The jolt
// is laid on top of whatever the look code set this frame, after it (LateUpdate), and taken off
// again before anyone else reads the camera, so it never moves the aim or builds up.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace game {

class CameraKick : public engine::Component {
public:
    float pitch = 3.5f;      // degrees of upward jolt for a blow of `fullDamage`
    float roll = 2.5f;       // degrees of roll for a blow from the side at `fullDamage`
    float fullDamage = 20;   // health points of a blow that kicks fully; smaller ones kick less, > 0
    float recovery = 0.25f;  // seconds to settle, > 0

    static void Describe(engine::Schema<CameraKick>& s);
    // A blow from `bearing` degrees (clockwise from ahead) that took `damage` health points.
    void Kick(float bearing, float damage);
    void Update() override;
    void LateUpdate() override;

    // The jolt now, degrees: (pitch, roll).
    engine::Vector2 offset() const { return offset_ * Envelope(); }

private:
    float Envelope() const;
    engine::Vector2 offset_{0, 0};
    float age_ = 1e9f;
    bool applied_ = false;
    engine::Quaternion base_{1, 0, 0, 0};
    engine::Quaternion kicked_{1, 0, 0, 0};
};

}  // namespace game
