#pragma once
// DetectionEnemy: a zombie's sight volume; the player entering it becomes the zombie's target.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class Enemy;

class DetectionEnemy : public engine::Component {
public:
    engine::Ref<Enemy> enemy;

    static void Describe(engine::Schema<DetectionEnemy>& s);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
