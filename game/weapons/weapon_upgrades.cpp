/*
 * Runs the weapon shop on one array of records: the selected number picks the record that is
 * displayed, bought, upgraded or equipped. A purchase first passes through Pay, then changes the
 * live record and its counterpart in the save data, and is written out last. The two copies must
 * change together, because the display reads the live one while the saved one is what the next
 * load restores. Display work is limited to the main menu scene and is redone every frame, so the
 * actions never refresh the panel themselves.
 */
#include "game/weapons/weapon_upgrades.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"

namespace game {

namespace {
// Shared by the selection and both equipment slots, since all three are used as indexes into the
// weapon array.
void CheckSlot(const int& v, engine::ReadContext& c) {
    if (v < 0 || v >= kWeaponRecords) c.Error("a weapon slot holds a weapon number 0 to 7, found " + std::to_string(v));
}

// Update calls this every frame, so an unchanged text is left alone, and a widget that has not
// been handed over yet is skipped.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
void SetBar(const engine::Ref<engine::Slider>& s, float v) {
    if (s) s->SetValue(v);
}
// Compares with the object's own active flag, not its parents' state, so SetActive is called only
// on a real change.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
// Gives a level fit for indexing without altering the stored one. Code that decides whether an
// upgrade is possible looks at the raw weaponLevel instead.
int Level(const TheWeapon& w) { return std::clamp(w.weaponLevel, 0, WeaponUpgrades::kLastLevel); }
}  // namespace

void WeaponUpgrades::Describe(engine::Schema<WeaponUpgrades>& s) {
    s.Field("weapon", &WeaponUpgrades::weapon)
        .Field("selectedWeapon", &WeaponUpgrades::selectedWeapon, CheckSlot)
        .Field("weapon1", &WeaponUpgrades::weapon1, CheckSlot)
        .Field("weapon2", &WeaponUpgrades::weapon2, CheckSlot)
        .Field("nameText", &WeaponUpgrades::nameText)
        .Field("damageText", &WeaponUpgrades::damageText)
        .Field("rateOfFireText", &WeaponUpgrades::rateOfFireText)
        .Field("rangeText", &WeaponUpgrades::rangeText)
        .Field("clipSizeText", &WeaponUpgrades::clipSizeText)
        .Field("accuracyText", &WeaponUpgrades::accuracyText)
        .Field("costText", &WeaponUpgrades::costText)
        .Field("totalCashText", &WeaponUpgrades::totalCashText)
        .Field("weapon1text", &WeaponUpgrades::weapon1text)
        .Field("weapon2text", &WeaponUpgrades::weapon2text)
        .Field("damageSlider", &WeaponUpgrades::damageSlider)
        .Field("rateOfFireSlider", &WeaponUpgrades::rateOfFireSlider)
        .Field("rangeSlider", &WeaponUpgrades::rangeSlider)
        .Field("clipSizeSlider", &WeaponUpgrades::clipSizeSlider)
        .Field("accuracySlider", &WeaponUpgrades::accuracySlider)
        .Field("weaponShowcase", &WeaponUpgrades::weaponShowcase)
        .Field("upgradeWeapon", &WeaponUpgrades::upgradeWeapon)
        .Field("buyWeapon", &WeaponUpgrades::buyWeapon)
        .Method("ActivateWeapon", &WeaponUpgrades::ActivateWeapon)
        .Method("BuyWeapon", &WeaponUpgrades::BuyWeapon)
        .Method("UpgradeWeapon", &WeaponUpgrades::UpgradeWeapon)
        .Method("EquipWeapon", &WeaponUpgrades::EquipWeapon);
}

// The record's figure is inverted so that a smaller one shows as a higher rate, with the fraction
// cut off: 0.3 gives 333. Zero or less shows 0 instead of dividing.
int WeaponUpgrades::RateOfFireShown(const TheWeapon& w) {
    const float r = w.rateOfFire[static_cast<size_t>(Level(w))];
    return r > 0 ? static_cast<int>(100.f / r) : 0;
}

// Less recoil reads as more accuracy: a maxRecoil of 3 shows 33, and 8 shows 12.
int WeaponUpgrades::AccuracyShown(const TheWeapon& w) {
    const float r = w.maxRecoil[static_cast<size_t>(Level(w))];
    return r > 0 ? static_cast<int>(100.f / r) : 0;
}

// Looked up on first use and kept; while the component is not found, each call tries again. It
// must sit on the same object as this one.
PlayerStats* WeaponUpgrades::Stats() {
    if (!playerStats) playerStats = GetComponent<PlayerStats>();
    return playerStats.get();
}

SaveData* WeaponUpgrades::Record() {
    if (!saveData) saveData = GetComponent<SaveData>();
    return saveData.get();
}

// The selection is repaired before Selected is called, because Selected indexes the array without
// a check.
void WeaponUpgrades::Update() {
    if (engine::SceneManager::ActiveSceneName() != "MainMenu") return;
    if (selectedWeapon < 0 || selectedWeapon >= kWeaponRecords) selectedWeapon = 0;
    TheWeapon& w = Selected();
    const int level = Level(w);
    const size_t l = static_cast<size_t>(level);

    // Price and buttons.
    if (w.weaponLevel >= kLastLevel) {
        Show(upgradeWeapon, false);
        Show(buyWeapon, false);
        SetText(costText, "Fully Upgraded");
    } else {
        // Entry 0 of cost is the purchase price and entry n the price of reaching level n. An
        // owned weapon at level 1 therefore shows cost[2], the amount UpgradeWeapon will take. The
        // branch above has excluded the last level, so l + 1 stays in range.
        Show(upgradeWeapon, w.unlocked);
        Show(buyWeapon, !w.unlocked);
        SetText(costText, std::to_string(w.unlocked ? w.cost[l + 1] : w.cost[l]));
    }

    // Texts.
    SetText(nameText, w.name);
    SetText(damageText, std::to_string(w.damage[l]));
    SetText(rateOfFireText, std::to_string(RateOfFireShown(w)));
    SetText(rangeText, std::to_string(w.range[l]));
    SetText(clipSizeText, std::to_string(w.clipSize[l]));
    SetText(accuracyText, std::to_string(AccuracyShown(w)));
    if (PlayerStats* stats = Stats()) SetText(totalCashText, std::to_string(stats->cash));
    // The slots are public and may hold a number outside the array; the label then has no name
    // after the colon.
    auto slotName = [&](int slot) {
        return slot >= 0 && slot < kWeaponRecords ? weapon[static_cast<size_t>(slot)].name : std::string();
    };
    SetText(weapon1text, "1 : " + slotName(weapon1));
    SetText(weapon2text, "2 : " + slotName(weapon2));

    // Bars: the sliders clamp what lies beyond their ends.
    const float rof = w.rateOfFire[l], recoil = w.maxRecoil[l];
    // Each divisor is the value that fills the bar: 125 damage out of 500 fills a quarter.
    SetBar(damageSlider, static_cast<float>(w.damage[l]) / 500.f);
    // Uses the quotient before truncation, with 50 as a full bar: a rateOfFire of 4 gives 25, so
    // half. The accuracy bar works alike with 100 as full.
    SetBar(rateOfFireSlider, rof > 0 ? (100.f / rof) / 50.f : 0.f);
    SetBar(rangeSlider, static_cast<float>(w.range[l]) / 500.f);
    SetBar(clipSizeSlider, static_cast<float>(w.clipSize[l]) / 100.f);
    SetBar(accuracySlider, recoil > 0 ? (100.f / recoil) / 100.f : 0.f);

    // The showcase: only the selected model, turning by half a degree a frame.
    for (int i = 0; i < kWeaponRecords; ++i) Show(weapon[static_cast<size_t>(i)].showcaseObject, i == selectedWeapon);
    if (engine::GameObject* model = w.showcaseObject.get()) {
        float x = 0, z = 0;
        if (weaponShowcase) {
            const engine::Quaternion q = weaponShowcase->transform().rotation();
            x = q.x;
            z = q.z;
        }
        model->transform().Rotate(engine::Vector3(x, 0.5f, z));
    }
}

// An out-of-range number leaves the selection as it was, which keeps the index valid for the buy,
// upgrade and equip actions.
void WeaponUpgrades::ActivateWeapon(int number) {
    if (number >= 0 && number < kWeaponRecords) selectedWeapon = number;
}

// Everything is checked before either counter changes, and cash equal to the price is enough. True
// also means that the save record exists, so callers use Record() without a test. Saving is left
// to them, so that the payment and what it bought are written together.
bool WeaponUpgrades::Pay(int price) {
    PlayerStats* stats = Stats();
    SaveData* record = Record();
    if (!stats || !record || stats->cash < price) return false;
    stats->cash -= price;
    record->cash -= price;
    return true;
}

void WeaponUpgrades::BuyWeapon() {
    TheWeapon& w = Selected();
    // The buy button only shows for a locked weapon; a late second press must not charge again.
    if (w.unlocked || !Pay(w.cost[0])) return;
    // The level is untouched: buying only unlocks the weapon.
    w.unlocked = true;
    Record()->unlocked[static_cast<size_t>(selectedWeapon)] = true;
    Record()->Save();
}

void WeaponUpgrades::UpgradeWeapon() {
    TheWeapon& w = Selected();
    // Level 3 has no next price; a weapon is upgraded only once it is owned.
    if (!w.unlocked || w.weaponLevel < 0 || w.weaponLevel >= kLastLevel) return;
    if (!Pay(w.cost[static_cast<size_t>(w.weaponLevel) + 1])) return;
    // At level 1 the price taken was cost[2] and the level becomes 2. Payment comes first because
    // its index depends on the old level.
    w.weaponLevel += 1;
    // The saved level is raised by one, not copied from the live record, so the two must agree
    // beforehand.
    Record()->weaponLevel[static_cast<size_t>(selectedWeapon)] += 1;
    Record()->Save();
}

// A weapon already in either slot is refused, so one weapon cannot fill both. With slots 0 and 1
// and weapon 3 selected, equipping to slot 2 leaves 0 and 3. Any slot number other than 1 or 2
// returns before the save.
void WeaponUpgrades::EquipWeapon(int equipSlot) {
    TheWeapon& w = Selected();
    if (!w.unlocked || selectedWeapon == weapon1 || selectedWeapon == weapon2) return;
    SaveData* record = Record();
    if (!record) return;
    if (equipSlot == 2) {
        weapon2 = selectedWeapon;
        record->weapon2 = selectedWeapon;
    } else if (equipSlot == 1) {
        weapon1 = selectedWeapon;
        record->weapon1 = selectedWeapon;
    } else {
        return;
    }
    record->Save();
}

}  // namespace game
