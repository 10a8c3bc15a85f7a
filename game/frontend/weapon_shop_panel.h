#pragma once
// WeaponShopPanel: the weapon shop's page on the persistent menu canvas. The shop itself is
// WeaponUpgrades on the game controller, another persistent object, so this page hands it its
// widgets when it starts and passes the page's buttons on to it (choose, buy, upgrade, equip).
// Each frame it also marks the eight weapon choices: the selected one lit, a lock on the weapons
// not bought, the slot number on the two equipped, and the selected weapon's level as pips; the
// cash sign beside the price goes once there is nothing left to pay for, and the equip buttons dim
// while they would do nothing.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/state/player_data.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class WeaponUpgrades;

class WeaponShopPanel : public engine::Component {
public:
    // Handed to WeaponUpgrades (same names there).
    engine::Ref<engine::Text> nameText, damageText, rateOfFireText, rangeText, clipSizeText, accuracyText, costText,
        totalCashText, weapon1text, weapon2text;
    engine::Ref<engine::Slider> damageSlider, rateOfFireSlider, rangeSlider, clipSizeSlider, accuracySlider;
    engine::Ref<engine::GameObject> upgradeWeapon, buyWeapon;

    // The page's own marks, all optional.
    std::array<engine::Ref<engine::Image>, kWeaponCount> choices{};           // weapon choice backgrounds
    std::array<engine::Ref<engine::GameObject>, kWeaponCount> choiceLocks{};  // lock icons
    std::array<engine::Ref<engine::Text>, kWeaponCount> choiceSlots{};        // "1", "2" or ""
    std::array<engine::Ref<engine::Image>, kWeaponLevels - 1> levelPips{};    // upgrade levels 1-3
    engine::Ref<engine::GameObject> priceIcon;  // beside the price; hidden at "Fully Upgraded"
    // The two equip buttons, dimmed while equipping would do nothing (a weapon not bought, or one
    // already in a slot).
    std::array<engine::Ref<engine::Button>, 2> equipButtons{};
    engine::Color choiceColor{0.16f, 0.17f, 0.19f, 0.92f};
    engine::Color selectedColor{0.85f, 0.74f, 0.64f, 1};
    engine::Color pipOff{0.3f, 0.3f, 0.32f, 1};
    engine::Color pipOn{0.96f, 0.78f, 0.3f, 1};

    static void Describe(engine::Schema<WeaponShopPanel>& s);
    void Start() override;
    void Update() override;

    void ActivateWeapon(int number);
    void BuyWeapon();
    void UpgradeWeapon();
    void EquipWeapon(int equipSlot);

private:
    WeaponUpgrades* Shop();
    engine::Ref<WeaponUpgrades> shop;
};

}  // namespace game
