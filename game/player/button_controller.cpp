/*
 * Carries HUD button events to the player's WeaponController by storing the given value in the
 * matching flag. Nothing is fired, thrown or healed here; this class only writes the flags, and
 * each keeps its value until it is written again, so a held button needs a call with false on
 * release.
 */
#include "game/player/button_controller.h"

#include "engine/core/engine.h"
#include "game/weapons/weapon_controller.h"

namespace game {

// Content refers to these methods by the strings, so changing one means changing the scenes that
// use it.
void ButtonController::Describe(engine::Schema<ButtonController>& s) {
    s.Method("FireButton", &ButtonController::FireButton)
        .Method("ReloadButton", &ButtonController::ReloadButton)
        .Method("GrenadeButton", &ButtonController::GrenadeButton)
        .Method("HealButton", &ButtonController::HealButton)
        .Method("ChangeWeaponButton", &ButtonController::ChangeWeaponButton)
        .Method("ChangeWeaponMeleeButton", &ButtonController::ChangeWeaponMeleeButton)
        .Method("ChargeAttackButton", &ButtonController::ChargeAttackButton);
}

// Looked up on every call: the player may be spawned or replaced after the HUD.
WeaponController* ButtonController::Player() {
    // With no player, or one without a WeaponController, the result is null and the button call is
    // dropped, not kept for later.
    engine::GameObject* p = engine::FindWithTag("Player");
    return p ? p->GetComponent<WeaponController>() : nullptr;
}

void ButtonController::FireButton(bool value) {
    if (auto* w = Player()) w->fireButton = value;
}
void ButtonController::ReloadButton(bool value) {
    if (auto* w = Player()) w->reloadButton = value;
}
void ButtonController::GrenadeButton(bool value) {
    if (auto* w = Player()) w->grenadeButton = value;
}
void ButtonController::HealButton(bool value) {
    if (auto* w = Player()) w->healButton = value;
}
void ButtonController::ChangeWeaponButton(bool value) {
    if (auto* w = Player()) w->changeWeaponButton = value;
}
void ButtonController::ChangeWeaponMeleeButton(bool value) {
    if (auto* w = Player()) w->changeWeaponMeleeButton = value;
}
void ButtonController::ChargeAttackButton(bool value) {
    if (auto* w = Player()) w->chargeAttackButton = value;
}

}  // namespace game
