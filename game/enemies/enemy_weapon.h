#pragma once
// EnemyWeapon: one of a zombie's two hit volumes (a fist, a claw). A blow lands when the player's
// collider enters the volume while the attack's hit window is open and this volume belongs to the
// attack now playing; then the volume cools down for `threshold` seconds.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace game {

class EnemyWeapon : public engine::Component {
public:
    engine::Ref<engine::GameObject> main;  // the zombie's root object (Enemy)
    int damage = 0;                        // health points per blow
    float threshold = 1;                   // seconds, shortest time between two blows
    bool canDamage = true;
    bool weaponIsActive = false;           // this volume belongs to the attack now playing

    static void Describe(engine::Schema<EnemyWeapon>& s);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine DamageTimer();
};

}  // namespace game
