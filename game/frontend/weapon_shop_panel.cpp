/*
 * Connects the shop page to the WeaponUpgrades component on the object tagged "GameController".
 * Start lends the page's widgets to the shop, the button methods forward to it, and Update reads
 * its weapon table, selection and equipped slots to paint the page's own marks. No shop state is
 * copied here, and every path goes through Shop(), doing nothing while it finds none.
 */
#include "game/frontend/weapon_shop_panel.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

void WeaponShopPanel::Describe(engine::Schema<WeaponShopPanel>& s) {
    s.Field("nameText", &WeaponShopPanel::nameText)
        .Field("damageText", &WeaponShopPanel::damageText)
        .Field("rateOfFireText", &WeaponShopPanel::rateOfFireText)
        .Field("rangeText", &WeaponShopPanel::rangeText)
        .Field("clipSizeText", &WeaponShopPanel::clipSizeText)
        .Field("accuracyText", &WeaponShopPanel::accuracyText)
        .Field("costText", &WeaponShopPanel::costText)
        .Field("totalCashText", &WeaponShopPanel::totalCashText)
        .Field("weapon1text", &WeaponShopPanel::weapon1text)
        .Field("weapon2text", &WeaponShopPanel::weapon2text)
        .Field("damageSlider", &WeaponShopPanel::damageSlider)
        .Field("rateOfFireSlider", &WeaponShopPanel::rateOfFireSlider)
        .Field("rangeSlider", &WeaponShopPanel::rangeSlider)
        .Field("clipSizeSlider", &WeaponShopPanel::clipSizeSlider)
        .Field("accuracySlider", &WeaponShopPanel::accuracySlider)
        .Field("upgradeWeapon", &WeaponShopPanel::upgradeWeapon)
        .Field("buyWeapon", &WeaponShopPanel::buyWeapon)
        .Field("choices", &WeaponShopPanel::choices)
        .Field("choiceLocks", &WeaponShopPanel::choiceLocks)
        .Field("choiceSlots", &WeaponShopPanel::choiceSlots)
        .Field("levelPips", &WeaponShopPanel::levelPips)
        .Field("priceIcon", &WeaponShopPanel::priceIcon)
        .Field("choiceColor", &WeaponShopPanel::choiceColor)
        .Field("selectedColor", &WeaponShopPanel::selectedColor)
        .Field("pipOff", &WeaponShopPanel::pipOff)
        .Field("pipOn", &WeaponShopPanel::pipOn)
        .Method("ActivateWeapon", &WeaponShopPanel::ActivateWeapon)
        .Method("BuyWeapon", &WeaponShopPanel::BuyWeapon)
        .Method("UpgradeWeapon", &WeaponShopPanel::UpgradeWeapon)
        .Method("EquipWeapon", &WeaponShopPanel::EquipWeapon);
}

// Searches by tag while the stored reference is empty and keeps what it finds, so later calls skip
// the search. The result can be null.
WeaponUpgrades* WeaponShopPanel::Shop() {
    if (!shop)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            shop = controller->GetComponent<WeaponUpgrades>();
    return shop.get();
}

// The widgets are handed over only here, so the controller has to exist by the time this page
// starts.
void WeaponShopPanel::Start() {
    WeaponUpgrades* u = Shop();
    if (!u) return;
    u->nameText = nameText;
    u->damageText = damageText;
    u->rateOfFireText = rateOfFireText;
    u->rangeText = rangeText;
    u->clipSizeText = clipSizeText;
    u->accuracyText = accuracyText;
    u->costText = costText;
    u->totalCashText = totalCashText;
    u->weapon1text = weapon1text;
    u->weapon2text = weapon2text;
    u->damageSlider = damageSlider;
    u->rateOfFireSlider = rateOfFireSlider;
    u->rangeSlider = rangeSlider;
    u->clipSizeSlider = clipSizeSlider;
    u->accuracySlider = accuracySlider;
    u->upgradeWeapon = upgradeWeapon;
    u->buyWeapon = buyWeapon;
}

void WeaponShopPanel::Update() {
    WeaponUpgrades* u = Shop();
    if (!u) return;
    for (int i = 0; i < kWeaponCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        const TheWeapon& w = u->weapon[k];
        if (choices[k]) choices[k]->color = i == u->selectedWeapon ? selectedColor : choiceColor;
        // The lock should show exactly when the weapon is not unlocked, so equal flags mean it is
        // in the wrong state. SetActive is thus called only on a change.
        if (auto& lock = choiceLocks[k]; lock && lock->activeSelf() == w.unlocked) lock->SetActive(!w.unlocked);
        // Slot 1 is tested first, so a weapon held in both slots would show "1".
        if (choiceSlots[k]) choiceSlots[k]->text = i == u->weapon1 ? "1" : i == u->weapon2 ? "2" : "";
    }
    // The selection is used as an index below, so a number outside the table leaves the pips and
    // the price sign as they were.
    if (u->selectedWeapon >= 0 && u->selectedWeapon < kWeaponCount) {
        const TheWeapon& w = u->weapon[static_cast<size_t>(u->selectedWeapon)];
        // Pip p lights when the level is above p: level 2 lights pips 0 and 1 and leaves pip 2
        // off. A weapon not yet unlocked shows none, whatever its level.
        for (size_t p = 0; p < levelPips.size(); ++p)
            if (levelPips[p]) levelPips[p]->color = w.unlocked && w.weaponLevel > static_cast<int>(p) ? pipOn : pipOff;
        // Depends on the level alone, so the sign also stands beside the price of a weapon still
        // to be bought.
        const bool price = w.weaponLevel < WeaponUpgrades::kLastLevel;
        if (priceIcon && priceIcon->activeSelf() != price) priceIcon->SetActive(price);
    }
}

// The number goes on unchecked; this page puts no limit on it.
void WeaponShopPanel::ActivateWeapon(int number) {
    if (WeaponUpgrades* u = Shop()) u->ActivateWeapon(number);
}
void WeaponShopPanel::BuyWeapon() {
    if (WeaponUpgrades* u = Shop()) u->BuyWeapon();
}
void WeaponShopPanel::UpgradeWeapon() {
    if (WeaponUpgrades* u = Shop()) u->UpgradeWeapon();
}
void WeaponShopPanel::EquipWeapon(int equipSlot) {
    if (WeaponUpgrades* u = Shop()) u->EquipWeapon(equipSlot);
}

}  // namespace game
