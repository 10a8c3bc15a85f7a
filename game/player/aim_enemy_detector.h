#pragma once
// AimEnemyDetector: a trigger volume along the aim; zombies inside it are marked as aimed at, which
// makes their body-part colliders available to shots.
#include "engine/core/component.h"

namespace game {

class AimEnemyDetector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static void MarkAimed(engine::GameObject& zombie, bool aimed);
};

}  // namespace game
