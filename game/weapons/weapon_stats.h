#pragma once
// WeaponStats: what is particular to one firearm of the player: its number, name, icon, sounds,
// muzzle flash, override set, combat values and its own ammunition. At start it takes the values of
// its upgrade level from WeaponUpgrades; each frame, while it is in hand, it pushes them into the
// weapon controller and the recoil.
#include <string>

#include "engine/animation/animator_override_set.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class WeaponController;
class Recoil;
class WeaponUpgrades;

class WeaponStats : public engine::Component {
public:
    engine::Ref<WeaponController> weaponController;
    engine::Ref<Recoil> recoil;  // receives recoilPower and maxRecoil
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::GameObject> bulletTracerPosition;  // where the tracer starts
    engine::Asset<engine::AudioClip> fireSound;
    engine::Asset<engine::AudioClip> reloadSound;
    engine::Asset<engine::AudioClip> reloadSound2;
    int weaponNumber = 0;                     // 0..7: the record in WeaponUpgrades.weapon and the slot in weapons
    std::string weaponName;                   // shown on the HUD while in hand
    engine::Ref<engine::GameObject> gunIcon;  // HUD icon, shown while in hand
    bool bulletSpread = false;                // pellet weapon: each shot is five spread pellets
    int maxAmmo = 0;                          // reserve capacity, rounds (from the record)
    int curAmmo = 0;                          // reserve, rounds
    int maxClipAmmo = 0;                      // clip capacity, rounds (from the record)
    int curClipAmmo = 0;                      // rounds in the clip
    int damage = 0;                           // body hit, health points (from the record)
    int headshotDamage = 0;                   // head hit, health points (from the record)
    int weaponPower = 0;                      // impulse given to a hit body part, >= 0
    int weaponRange = 0;                      // metres (from the record)
    float recoilPower = 0;                    // degrees (from the record)
    float maxRecoil = 0;                      // degrees (from the record); also the crosshair's widest spread / 35
    float fireRate = 0.1f;                    // seconds after the fire clip's end before the next shot, >= 0
    float fireSpeedMultiplier = 1;            // fire clip playback speed (from the record)
    float fireSpeed = 1;                      // rate of the controller's fire cool-down counter, per second, > 0
    engine::Asset<engine::AnimatorOverrideSet> animatorController;

    static void Describe(engine::Schema<WeaponStats>& s);
    void Start() override;
    void Update() override;

    // Copies this weapon's values into the controller and the recoil (the per-frame push).
    void PushValues();

private:
    engine::Ref<WeaponUpgrades> weaponUpgrades;
};

}  // namespace game
