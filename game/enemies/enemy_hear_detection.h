#pragma once
// EnemyHearDetection: a zombie's hearing volume; a player inside it who fires becomes the target.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class Enemy;

class EnemyHearDetection : public engine::Component {
public:
    engine::Ref<Enemy> enemy;
    bool canHear = false;  // the player is inside the volume

    static void Describe(engine::Schema<EnemyHearDetection>& s);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
};

}  // namespace game
