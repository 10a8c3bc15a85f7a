/*
 * Fills one firearm's combat values from its upgrade record once, then copies them into the shared
 * controller and recoil on every frame in which its object is active. The copy runs one way, so
 * whatever the controller holds in those fields is overwritten, and a lasting change has to reach
 * the fields here too. Start has to run before the first push, or the authored values go out
 * instead of those of the weapon's level.
 */
#include "game/weapons/weapon_stats.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/player/recoil.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

void WeaponStats::Describe(engine::Schema<WeaponStats>& s) {
    s.Field("weaponController", &WeaponStats::weaponController)
        .Field("recoil", &WeaponStats::recoil)
        .Field("muzzleFlash", &WeaponStats::muzzleFlash)
        .Field("bulletTracerPosition", &WeaponStats::bulletTracerPosition)
        .Field("fireSound", &WeaponStats::fireSound)
        .Field("reloadSound", &WeaponStats::reloadSound)
        .Field("reloadSound2", &WeaponStats::reloadSound2)
        .Field("weaponNumber", &WeaponStats::weaponNumber,
               [](const int& v, engine::ReadContext& c) {
                   // The number indexes the upgrade records, so a bad one is reported while the
                   // data is read. Start tests the range again before indexing.
                   if (v < 0 || v >= kWeaponRecords) c.Error("weaponNumber must be 0 to 7, found " + std::to_string(v));
               })
        .Field("weaponName", &WeaponStats::weaponName)
        .Field("gunIcon", &WeaponStats::gunIcon)
        .Field("bulletSpread", &WeaponStats::bulletSpread)
        .Field("maxAmmo", &WeaponStats::maxAmmo)
        .Field("curAmmo", &WeaponStats::curAmmo)
        .Field("maxClipAmmo", &WeaponStats::maxClipAmmo)
        .Field("curClipAmmo", &WeaponStats::curClipAmmo)
        .Field("damage", &WeaponStats::damage)
        .Field("headshotDamage", &WeaponStats::headshotDamage)
        .Field("weaponPower", &WeaponStats::weaponPower)
        .Field("weaponRange", &WeaponStats::weaponRange)
        .Field("recoilPower", &WeaponStats::recoilPower)
        .Field("maxRecoil", &WeaponStats::maxRecoil)
        .Field("fireRate", &WeaponStats::fireRate)
        .Field("fireSpeedMultiplier", &WeaponStats::fireSpeedMultiplier)
        .Field("fireSpeed", &WeaponStats::fireSpeed,
               [](const float& v, engine::ReadContext& c) {
                   // Written as a negated comparison so that NaN, which fails every comparison, is
                   // rejected along with zero and negative rates.
                   if (!(v > 0)) c.Error("fireSpeed must be above 0, or the weapon never fires again");
               })
        .Field("animatorController", &WeaponStats::animatorController);
}

// The level is read once, here, so a later change to the record does not reach this weapon until
// Start runs again.
void WeaponStats::Start() {
    engine::GameObject* gc = engine::FindWithTag("GameController");
    weaponUpgrades = gc ? gc->GetComponent<WeaponUpgrades>() : nullptr;
    if (!weaponUpgrades || weaponNumber < 0 || weaponNumber >= kWeaponRecords) {
        // Without the records the weapon keeps its authored values.
        engine::Log::Warning("weapons", gameObject().name + ": no WeaponUpgrades record for weapon " +
                                            std::to_string(weaponNumber) + "; keeping the authored values");
    } else {
        const TheWeapon& w = weaponUpgrades->weapon[static_cast<size_t>(weaponNumber)];
        // Clamping keeps the index inside the per-level arrays: with last level 3, a stored level
        // of 5 reads entry 3 and -1 reads entry 0.
        const size_t L = static_cast<size_t>(std::clamp(w.weaponLevel, 0, kWeaponLevels - 1));
        damage = w.damage[L];
        headshotDamage = w.headshotDamage[L];
        maxClipAmmo = w.clipSize[L];
        maxAmmo = w.maxAmmo[L];
        fireSpeedMultiplier = w.rateOfFireAnimation[L];
        recoilPower = w.recoilPower[L];
        maxRecoil = w.maxRecoil[L];
        weaponRange = w.range[L];
    }
    // Runs on both branches, after the capacities are settled, so the weapon starts full and
    // authored ammunition counts are replaced.
    curClipAmmo = maxClipAmmo;
    curAmmo = maxAmmo;
}

// The ammunition goes out with the rest. If the controller lowered only its own clip count from 30
// to 29, the next push would set it back to 30. The two references are tested separately, so a
// missing recoil does not stop the controller's values.
void WeaponStats::PushValues() {
    if (WeaponController* c = weaponController.get()) {
        c->maxAmmo = maxAmmo;
        c->curAmmo = curAmmo;
        c->maxClipAmmo = maxClipAmmo;
        c->curClipAmmo = curClipAmmo;
        c->muzzleFlash = muzzleFlash;
        c->damage = damage;
        c->headshotDamage = headshotDamage;
        c->weaponPower = weaponPower;
        c->weaponRange = weaponRange;
        c->animatorController = animatorController;
    }
    if (Recoil* r = recoil.get()) {
        r->recoilPower = recoilPower;
        r->maxRecoil = maxRecoil;
    }
    if (WeaponController* c = weaponController.get()) {
        c->fireRate = fireRate;
        c->weaponName = weaponName;
        c->bulletSpread = bulletSpread;
        c->fireSpeedMultiplier = fireSpeedMultiplier;
        c->bulletTracerPosition = bulletTracerPosition;
        c->FireSound = fireSound;
        c->ReloadSound = reloadSound;
        c->ReloadSound2 = reloadSound2;
        c->fireSpeed = fireSpeed;
    }
}

void WeaponStats::Update() {
    // The caps come before the active test, so they do not depend on the weapon being in hand, and
    // before the push, so the controller gets capped counts.
    if (curAmmo > maxAmmo) curAmmo = maxAmmo;
    if (curClipAmmo > maxClipAmmo) curClipAmmo = maxClipAmmo;
    if (!gameObject().activeInHierarchy()) return;
    PushValues();
    if (engine::GameObject* icon = gunIcon.get()) icon->SetActive(true);
}

}  // namespace game
