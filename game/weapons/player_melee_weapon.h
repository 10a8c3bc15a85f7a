#pragma once
// PlayerMeleeWeapon: the machete's blade, a trigger volume that cuts the zombie part it enters
// while a swing's hit window is open. One cut blocks the blade for `threshold` seconds, for every
// zombie, so a sweep through two parts of one body is a single hit. Blood is spilt on every cut,
// whatever the blood setting, even on a body that is already dead.
//
// A blade can already rest inside a part when the window opens (a zombie pressed against the
// player): the trigger reported that part's enter before the swing, when it could not count. So the
// blade keeps the parts it overlaps, from their enter to their exit, and when the window opens it
// cuts the first of them as if it had just entered.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace engine {
class Collider;
}

namespace game {

class WeaponController;

class PlayerMeleeWeapon : public engine::Component {
public:
    engine::Ref<engine::GameObject> main;  // the player, whose WeaponController opens the window
    int damage = 0;                        // health points of a normal swing, >= 0
    int powerfulDamage = 0;                // health points of a charged swing, >= 0
    float threshold = 0.5f;                // seconds after a cut in which the blade cuts nothing
    float forcePower = 0;                  // impulse given to the part cut, along the blade
    bool canDamage = true;
    engine::TemplateRef impactEffectBlood;
    engine::Ref<engine::GameObject> hittedPart;  // the part cut last, until it is pushed

    static void Describe(engine::Schema<PlayerMeleeWeapon>& s);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;
    // After the frame's clip events: the window's opening with the blade already inside a part.
    void LateUpdate() override;

    engine::Routine DamageTimer();
    engine::Routine AddForceToEnemy();

private:
    WeaponController* controller() const;
    bool WindowOpen() const;
    void Cut(engine::Collider& part);
    std::vector<engine::Ref<engine::Collider>> inside_;  // zombie parts the blade overlaps now
    bool wasOpen_ = false;
};

}  // namespace game
