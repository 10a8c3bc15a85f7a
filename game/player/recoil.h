#pragma once
// Recoil: turns the shot origin by a random kick on every shot and walking step, bounded by the
// weapon in hand, and lets the kick settle back while no kick is active.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace game {

class Recoil : public engine::Component {
public:
    bool hasRecoil = false;  // a kick is active; while false the kick settles towards 0
    float recoilPower = 0;   // largest random kick per call, degrees >= 0 (from the weapon in hand)
    float maxRecoil = 0;     // bound of the accumulated kick, degrees >= 0 (from the weapon in hand)
    float RotationX = 0;     // accumulated yaw kick, degrees
    float RotationY = 0;     // accumulated pitch kick, degrees
    float swayX = 0;         // constant yaw offset, degrees
    float swayY = 0;         // constant pitch offset, degrees
    float Speed = 10;        // blend rate towards the kicked rotation, per second, >= 0

    static void Describe(engine::Schema<Recoil>& s);
    void Update() override;
    void ApplyRecoil();

private:
    engine::Quaternion RotationSpeed{1, 0, 0, 0};  // this frame's target rotation
};

}  // namespace game
