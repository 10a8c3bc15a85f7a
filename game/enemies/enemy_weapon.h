#pragma once
// EnemyWeapon: one of a zombie's two hit volumes (a fist, a claw). A blow lands when the player's
// collider enters the volume while the attack's hit window is open and this volume belongs to the
// attack now playing; then the volume cools down for `threshold` seconds. A volume that is already
// inside the player when its attack's window opens (a zombie at point blank meets the player early
// in the swing, before the window) lands its blow at the opening instead: the volume remembers the
// player's collider between its enter and its exit.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"
#include "engine/physics/collider.h"

namespace game {

class EnemyWeapon : public engine::Component {
public:
    engine::Ref<engine::GameObject> main;  // the zombie's root object (Enemy)
    int damage = 0;                        // health points per blow
    float threshold = 1;                   // seconds, shortest time between two blows
    bool canDamage = true;
    bool weaponIsActive = false;  // this volume belongs to the attack now playing

    static void Describe(engine::Schema<EnemyWeapon>& s);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;
    // After the clips' events of the frame: the window's opening with the player inside.
    void LateUpdate() override;

    engine::Routine DamageTimer();

private:
    // The blow, if every condition holds for the player's collider `victim`.
    void TryBlow(engine::Collider& victim);
    bool WindowOpen() const;
    engine::Ref<engine::Collider> playerInside_;  // the player's collider while it overlaps the volume
    bool wasOpen_ = false;                        // the window as the last check saw it
};

}  // namespace game
