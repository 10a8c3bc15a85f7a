#pragma once
// ButtonController: the on-screen buttons' handlers. Each turns a press (true) or a release (false)
// into the matching held flag of the WeaponController on the object tagged "Player".
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

class WeaponController;

class ButtonController : public engine::Component {
public:
    static void Describe(engine::Schema<ButtonController>& s);

    void FireButton(bool value);
    void ReloadButton(bool value);
    void GrenadeButton(bool value);
    void HealButton(bool value);
    void ChangeWeaponButton(bool value);
    void ChangeWeaponMeleeButton(bool value);
    void ChargeAttackButton(bool value);

private:
    static WeaponController* Player();
};

}  // namespace game
