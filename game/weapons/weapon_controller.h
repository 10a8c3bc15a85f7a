#pragma once
// WeaponController: the player's weapon state machine on the object tagged "Player". Each frame it
// decides from the held button flags and the keys whether to fire, reload, switch, swing, throw or
// heal; it drives the arms through the animator's "state" and a busy flag, and the clips' events call
// it back for the shot, the end of the shot, each shell, the end of a reload, the swap, the grenade
// release and the melee hit window. The values of the weapon in hand are pushed in every frame by
// that weapon's WeaponStats; every change to the ammunition here is made to both copies.
#include <string>
#include <vector>

#include "engine/animation/animator_override_set.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class ParticleSystem;
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

class PlayerHealth;
class PlayerStats;
class Recoil;
class SaveData;
class TheCrosshair;
class WeaponStats;
class WeaponUpgrades;

class WeaponController : public engine::Component {
public:
    // Authored references and effects.
    engine::Ref<TheCrosshair> crosshair;
    engine::Ref<Recoil> recoil;                         // its maxRecoil sets the crosshair's widest spread
    int hitLayerMask = ~0;                              // layers a shot can hit
    engine::TemplateRef impactEffect;                   // on "Wall"
    engine::TemplateRef impactEffectBlood;              // on zombie parts
    engine::TemplateRef impactEffectGround;             // on "Ground"
    engine::TemplateRef impactEffectWood;               // on "Wood"
    engine::Ref<engine::ParticleSystem> muzzleFlash;    // the weapon in hand's
    engine::Ref<engine::GameObject> crosshairHitImage;  // HUD hit marker
    // Shown with the hit marker when a shot hits a head, with its own sound (optional).
    engine::Ref<engine::GameObject> crosshairHeadHitImage;
    engine::Asset<engine::AudioClip> headShotSound;
    engine::Ref<engine::Text> weaponNameText;
    std::string weaponName;
    engine::TemplateRef bulletTracer;
    engine::Ref<engine::GameObject> bulletTracerPosition;        // the weapon in hand's
    engine::Ref<engine::GameObject> bulletSpawnPoint;            // shot origin; carries the Recoil
    engine::Ref<engine::GameObject> bulletSpawnRotateTransform;  // forward = shot direction
    engine::Asset<engine::AudioClip> FireSound;
    engine::Asset<engine::AudioClip> ReloadSound;
    engine::Asset<engine::AudioClip> ReloadSound2;
    engine::Asset<engine::AudioClip> weaponChangeSound;
    engine::Asset<engine::AudioClip> takeHitSound;
    engine::Asset<engine::AudioClip> meleeWeaponSwingSound;
    // The weapon in hand's values.
    bool bulletSpread = false;
    int maxAmmo = 0;
    int curAmmo = 0;
    int maxClipAmmo = 0;
    int curClipAmmo = 0;
    int damage = 0;
    int headshotDamage = 0;
    int weaponPower = 0;
    int weaponRange = 0;
    float fireRate = 0;             // seconds after the fire clip's end
    float fireSpeedMultiplier = 1;  // fire clip speed
    // Busy flags.
    bool fireing = false;
    bool takeHit = false;
    bool changeWeapon = false;
    bool changeWeaponToMelee = false;
    bool throwGrenade = false;
    bool meleeAttacking = false;
    bool meleeChargeAttacking = false;
    bool canHit = true;  // melee hit window open
    // HUD.
    engine::Ref<engine::Text> curAmmoText;
    engine::Ref<engine::Text> clipAmmoText;
    engine::Ref<engine::GameObject> hittedPart;  // zombie part hit by the last shot
    int activeWeapon = 1;                        // 1 slot 1, 2 slot 2, 3 melee
    engine::Ref<engine::GameObject> curWeapon;
    std::vector<engine::Ref<engine::GameObject>> weapons;  // the eight firearms by weapon number
    engine::Ref<engine::GameObject> weapon1;
    engine::Ref<engine::GameObject> weapon2;
    engine::Ref<engine::GameObject> meleeWeapon;
    engine::Ref<engine::GameObject> grenade;  // the model in the hand while throwing
    engine::TemplateRef grenadeThrowable;
    float grenadeThrowForce = 0;  // newtons, for one physics step
    int grenadeKitCount = 0;
    engine::Ref<engine::Text> grenadeKitCountText;
    float healAmount = 30;      // health points per medkit
    float healTimerAmount = 3;  // medkit cool-down, seconds > 0
    float healTimer = 0;        // remaining cool-down, seconds
    engine::Ref<engine::Image> healTimerImage;
    int healthKitCount = 0;
    engine::Ref<engine::Text> healthKitCountText;
    engine::Asset<engine::AudioClip> healSound;
    engine::Asset<engine::AnimatorOverrideSet> animatorController;  // the weapon in hand's
    engine::Ref<engine::GameObject> reloadButtonObject;
    engine::Ref<engine::GameObject> chargeAttackButtonObject;
    // Held button flags (ButtonController).
    bool fireButton = false;
    bool reloadButton = false;
    bool healButton = false;
    bool grenadeButton = false;
    bool changeWeaponButton = false;
    bool changeWeaponMeleeButton = false;
    bool chargeAttackButton = false;
    engine::Ref<engine::GameObject> bulletButtonImage;
    engine::Ref<engine::GameObject> knifeButtonImage;
    float fireSpeed = 0.5f;  // rate of the fire cool-down counter, per second
    bool canFire = true;     // firing and swings allowed (the tutorial clears it)

    static void Describe(engine::Schema<WeaponController>& s);
    void Start() override;
    void Update() override;

    // Hit reactions, called by zombies after they lowered the player's health.
    void TakeHit();
    void Tossed();

    // Clip events.
    void FireBullet();
    void FireShotgunShells();
    // Pushes the part hit last 0.03 s after the hit, then forgets it.
    engine::Routine AddForceToEnemy();
    void EndFire();
    void ReloadShell();
    void EndReload();
    void PlayReloadSound();
    void PlayReloadSound2();
    engine::Routine WeaponChange();
    void InstantiateGrenade();
    engine::Routine EndThrowingGrenade();
    engine::Routine EndMeleeAttack();
    void MeleeWeaponSwingSoundPlay();
    void CanHitTrue() { canHit = true; }
    void CanHitFalse() { canHit = false; }

    // Actions started by the frame step.
    void Fire();
    void Reload();
    void MeleeAttack();
    void ThrowingGrenade();

    bool reloadingNow() const { return reloading; }
    float nextFireCounter() const { return nextFire; }

private:
    enum class SwitchKind { Firearm, Melee };
    void BeginSwitch(SwitchKind kind);
    engine::Routine CheckFireing();
    engine::Routine StopTakeHit();
    // The ray, the damage and the hit effects of one bullet or pellet.
    void ResolveShot();
    // Spends one cartridge and shows the shot: muzzle flash, crosshair, recoil kick, sound.
    void SpendCartridgeAndShowShot();
    void PlayOnce(const engine::Asset<engine::AudioClip>& clip);
    void ShowHitMarker(bool hit, bool head);
    uint64_t headShotSoundFrame_ = UINT64_MAX;  // one head-shot sound a frame, however many pellets hit
    WeaponStats* StatsOf(const engine::Ref<engine::GameObject>& weapon) const;
    bool IsLoaded(const engine::Ref<engine::GameObject>& weapon) const;
    PlayerHealth* health() const;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<WeaponUpgrades> weaponUpgrades;
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<SaveData> saveData;
    engine::Ref<engine::AudioSource> aSource;
    bool reloading = false;
    float nextFire = 0;  // fire cool-down counter: a shot needs it at 0 or below
};

}  // namespace game
