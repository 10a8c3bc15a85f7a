#pragma once
// WeaponUpgrades: the weapon shop and the equipment record, on the persistent object tagged
// "GameController". Loading the save file copies each weapon's level and unlock into the records
// and the slot numbers into weapon1 and weapon2; a level's weapons read their values from here.
//
// In the scene "MainMenu" it shows the selected weapon in the shop panel every frame: its name and
// statistics as numbers and bars, the price of buying or of the next upgrade (or "Fully Upgraded"
// at level 3) with the matching button, the two slots, and its model turning in the showcase.
// The shop's widgets live on the persistent menu canvas and the models in the menu scene; both
// are handed over by WeaponShopPanel and WeaponShowcase when they start.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/weapons/the_weapon.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class PlayerStats;
class SaveData;

inline constexpr int kWeaponRecords = kWeaponCount;

class WeaponUpgrades : public engine::Component {
public:
    std::array<TheWeapon, kWeaponRecords> weapon{};  // by weapon number 0-7
    int selectedWeapon = 0;                          // weapon number 0-7 shown in the shop
    int weapon1 = 0;                                 // weapon number 0-7 in slot 1
    int weapon2 = 1;                                 // weapon number 0-7 in slot 2

    engine::Ref<engine::Text> nameText, damageText, rateOfFireText, rangeText, clipSizeText, accuracyText, costText,
        totalCashText, weapon1text, weapon2text;
    engine::Ref<engine::Slider> damageSlider, rateOfFireSlider, rangeSlider, clipSizeSlider, accuracySlider;
    engine::Ref<engine::GameObject> weaponShowcase;  // the holder of the 3D display
    engine::Ref<engine::GameObject> upgradeWeapon;   // the upgrade button
    engine::Ref<engine::GameObject> buyWeapon;       // the buy button

    static constexpr int kLastLevel = kWeaponLevels - 1;

    static void Describe(engine::Schema<WeaponUpgrades>& s);
    void Update() override;

    void ActivateWeapon(int number);
    void BuyWeapon();
    void UpgradeWeapon();
    void EquipWeapon(int equipSlot);

    // What the shop shows of weapon record `w` at its current level, as numbers.
    static int RateOfFireShown(const TheWeapon& w);
    static int AccuracyShown(const TheWeapon& w);

private:
    PlayerStats* Stats();
    SaveData* Record();
    TheWeapon& Selected() { return weapon[static_cast<size_t>(selectedWeapon)]; }
    // Takes `price` from both cash counters; false (nothing taken) when there is too little.
    bool Pay(int price);
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<SaveData> saveData;
};

}  // namespace game
