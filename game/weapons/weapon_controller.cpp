// Contents:
//   authored fields and callable methods (Describe)
//   weapon stats and loaded state, sounds, the hit marker, Start
//   Update, in numbered steps: crosshair, limits, the weapon in hand and its icons, HUD texts,
//   cool-downs, death, attack, medkit, switches (out of ammunition, manual, melee), grenade,
//   reloads
//   switching weapons (BeginSwitch, WeaponChange)
//   firing: cartridges, bullets and shells, resolving a shot (surfaces, damage over distance),
//   the push on a zombie hit, the end of a shot
//   reloading (whole magazines, shell by shell)
//   taking hits, being tossed, melee, grenades (throw, spawn, end)

#include "game/weapons/weapon_controller.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/base.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "game/player/recoil.h"
#include "game/player/the_crosshair.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/player_animation.h"
#include "game/weapons/weapon_stats.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Ref;

void WeaponController::Describe(engine::Schema<WeaponController>& s) {
    s.Field("crosshair", &WeaponController::crosshair)
        .Field("recoil", &WeaponController::recoil)
        .Field("hitLayerMask", &WeaponController::hitLayerMask)
        .Field("impactEffect", &WeaponController::impactEffect)
        .Field("impactEffectBlood", &WeaponController::impactEffectBlood)
        .Field("impactEffectGround", &WeaponController::impactEffectGround)
        .Field("impactEffectWood", &WeaponController::impactEffectWood)
        .Field("crosshairHitImage", &WeaponController::crosshairHitImage)
        .Field("crosshairHeadHitImage", &WeaponController::crosshairHeadHitImage)
        .Field("headShotSound", &WeaponController::headShotSound)
        .Field("weaponNameText", &WeaponController::weaponNameText)
        .Field("bulletTracer", &WeaponController::bulletTracer)
        .Field("bulletSpawnPoint", &WeaponController::bulletSpawnPoint)
        .Field("bulletSpawnRotateTransform", &WeaponController::bulletSpawnRotateTransform)
        .Field("weaponChangeSound", &WeaponController::weaponChangeSound)
        .Field("takeHitSound", &WeaponController::takeHitSound)
        .Field("meleeWeaponSwingSound", &WeaponController::meleeWeaponSwingSound)
        .Field("curAmmoText", &WeaponController::curAmmoText)
        .Field("clipAmmoText", &WeaponController::clipAmmoText)
        .Field("weapons", &WeaponController::weapons)
        .Length(8)
        .Field("meleeWeapon", &WeaponController::meleeWeapon)
        .Field("grenade", &WeaponController::grenade)
        .Field("grenadeThrowable", &WeaponController::grenadeThrowable)
        .Field("grenadeThrowForce", &WeaponController::grenadeThrowForce)
        .Field("grenadeKitCountText", &WeaponController::grenadeKitCountText)
        .Field("healAmount", &WeaponController::healAmount)
        .Field("healTimerAmount", &WeaponController::healTimerAmount,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v > 0)) c.Error("healTimerAmount must be above 0 (seconds)");
               })
        .Field("healTimerImage", &WeaponController::healTimerImage)
        .Field("healthKitCountText", &WeaponController::healthKitCountText)
        .Field("healSound", &WeaponController::healSound)
        .Field("reloadButtonObject", &WeaponController::reloadButtonObject)
        .Field("chargeAttackButtonObject", &WeaponController::chargeAttackButtonObject)
        .Field("bulletButtonImage", &WeaponController::bulletButtonImage)
        .Field("knifeButtonImage", &WeaponController::knifeButtonImage)
        .Field("fireSpeed", &WeaponController::fireSpeed)
        .Field("canFire", &WeaponController::canFire)
        .Method("TakeHit", &WeaponController::TakeHit)
        .Method("Tossed", &WeaponController::Tossed)
        .Method("FireBullet", &WeaponController::FireBullet)
        .Method("FireShotgunShells", &WeaponController::FireShotgunShells)
        .Method("AddForceToEnemy", &WeaponController::AddForceToEnemy)
        .Method("EndFire", &WeaponController::EndFire)
        .Method("ReloadShell", &WeaponController::ReloadShell)
        .Method("EndReload", &WeaponController::EndReload)
        .Method("PlayReloadSound", &WeaponController::PlayReloadSound)
        .Method("PlayReloadSound2", &WeaponController::PlayReloadSound2)
        .Method("WeaponChange", &WeaponController::WeaponChange)
        .Method("InstantiateGrenade", &WeaponController::InstantiateGrenade)
        .Method("EndThrowingGrenade", &WeaponController::EndThrowingGrenade)
        .Method("EndMeleeAttack", &WeaponController::EndMeleeAttack)
        .Method("MeleeWeaponSwingSoundPlay", &WeaponController::MeleeWeaponSwingSoundPlay)
        .Method("CanHitTrue", &WeaponController::CanHitTrue)
        .Method("CanHitFalse", &WeaponController::CanHitFalse);
}

namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
void SetText(const Ref<engine::Text>& t, std::string s) {
    if (engine::Text* x = t.get()) x->text = std::move(s);
}
}  // namespace

WeaponStats* WeaponController::StatsOf(const Ref<GameObject>& weapon) const {
    GameObject* g = weapon.get();
    return g ? g->GetComponent<WeaponStats>() : nullptr;
}

// A firearm whose object has not been in hand yet has not taken its values: it starts with a full
// clip and reserve, so it counts as loaded.
bool WeaponController::IsLoaded(const Ref<GameObject>& weapon) const {
    WeaponStats* s = StatsOf(weapon);
    if (!s) return false;
    if (!s->started()) return true;
    return s->curAmmo > 0 || s->curClipAmmo > 0;
}

PlayerHealth* WeaponController::health() const { return GetComponent<PlayerHealth>(); }

void WeaponController::PlayOnce(const engine::Asset<engine::AudioClip>& clip) {
    if (engine::AudioSource* a = aSource.get(); a && clip) a->PlayOneShot(clip);
}

void WeaponController::ShowHitMarker(bool hit, bool head) {
    Show(crosshairHitImage, hit);
    // A body hit leaves standing a head marker of the same volley (the pellets of one frame).
    if (head || !hit || headShotSoundFrame_ != engine::Time::frameCount) Show(crosshairHeadHitImage, head);
    if (head && headShotSoundFrame_ != engine::Time::frameCount) {
        headShotSoundFrame_ = engine::Time::frameCount;
        PlayOnce(headShotSound);
    }
}

void WeaponController::Start() {
    if (GameObject* gc = engine::FindWithTag("GameController")) {
        weaponUpgrades = gc->GetComponent<WeaponUpgrades>();
        playerStats = gc->GetComponent<PlayerStats>();
        saveData = gc->GetComponent<SaveData>();
    }
    auto slot = [this](int number) -> Ref<GameObject> {
        if (number < 0 || number >= static_cast<int>(weapons.size())) return nullptr;
        return weapons[static_cast<size_t>(number)];
    };
    if (WeaponUpgrades* u = weaponUpgrades.get()) {
        weapon1 = slot(u->weapon1);
        weapon2 = slot(u->weapon2);
    } else {
        weapon1 = slot(0);
        weapon2 = slot(1);
    }
    for (auto& w : weapons) Show(w, false);
    anim = GetComponent<engine::Animator>();
    rb = GetComponent<engine::Rigidbody>();
    Show(weapon1, true);
    Show(weapon2, false);
    Show(meleeWeapon, false);
    Show(grenade, false);
    ShowHitMarker(false, false);
    canHit = true;
    aSource = GetComponent<engine::AudioSource>();
    grenadeKitCount = playerStats ? std::min(playerStats->grenadeCount, 5) : 0;
    healthKitCount = playerStats ? std::min(playerStats->medkitCount, 5) : 0;
}

void WeaponController::Update() {
    engine::Animator* a = anim.get();
    const float dt = engine::Time::deltaTime;

    // The weapon in hand pushes its values each frame, but the engine may call it after this step;
    // taking them here as well keeps the first frame with a new weapon from working on stale counts.
    {
        const Ref<GameObject>& inHand = activeWeapon == 1 ? weapon1 : activeWeapon == 2 ? weapon2 : meleeWeapon;
        if (WeaponStats* s = StatsOf(inHand); s && s->started() && s->gameObject().activeInHierarchy()) s->PushValues();
    }

    // 1. Crosshair.
    if (TheCrosshair* c = crosshair.get())
        c->resizedSpread = activeWeapon == 3 ? 35.f : (recoil ? recoil->maxRecoil * 35.f : 35.f);

    // 2. Limits.
    if (curAmmo > maxAmmo) curAmmo = maxAmmo;
    if (curClipAmmo > maxClipAmmo) curClipAmmo = std::max(maxClipAmmo, 0);
    else if (curClipAmmo < 0) curClipAmmo = 0;

    // 3. Weapon in hand (a throw leaves the objects as it set them).
    if (!throwGrenade) {
        if (activeWeapon == 1) {
            Show(weapon1, true);
            Show(weapon2, false);
            Show(meleeWeapon, false);
            curWeapon = weapon1;
        } else if (activeWeapon == 2) {
            Show(weapon1, false);
            Show(weapon2, true);
            Show(meleeWeapon, false);
            curWeapon = weapon2;
        } else {
            Show(weapon1, false);
            Show(weapon2, false);
            Show(meleeWeapon, true);
            curWeapon = meleeWeapon;
        }
        const bool firearm = activeWeapon == 1 || activeWeapon == 2;
        Show(reloadButtonObject, firearm);
        Show(bulletButtonImage, firearm);
        Show(chargeAttackButtonObject, !firearm);
        Show(knifeButtonImage, !firearm);
        if (a) a->SetOverrideSet(animatorController);
    }

    // 4. Icons: only the weapon in hand shows its own.
    // The machete's icon is one of them: left out, it would stay drawn over the firearm's.
    auto hideIcon = [this](const Ref<GameObject>& w) {
        if (w == curWeapon) return;
        if (WeaponStats* s = StatsOf(w)) Show(s->gunIcon, false);
    };
    for (auto& w : weapons) hideIcon(w);
    hideIcon(meleeWeapon);

    // 5. HUD texts.
    SetText(weaponNameText, weaponName);
    SetText(curAmmoText, std::to_string(curAmmo));
    SetText(clipAmmoText, std::to_string(curClipAmmo) + " / " + std::to_string(maxClipAmmo));
    SetText(healthKitCountText, std::to_string(healthKitCount));
    SetText(grenadeKitCountText, std::to_string(grenadeKitCount));

    // 6. Medkit cool-down.
    if (engine::Image* img = healTimerImage.get())
        img->fillAmount = healTimerAmount > 0 ? healTimer / healTimerAmount : 0;
    if (healTimer > 0) healTimer -= dt;
    else healTimer = 0;

    // 7. Death.
    PlayerHealth* h = health();
    if (h && h->death) {
        if (a) {
            SetPlayerState(*a, PlayerState::Dead);
            SetPlayerLayerWeight(*a, PlayerLayer::HitReaction, 0);
        }
        return;
    }

    // 8. Attack.
    if (canFire && !reloading && !fireing && !changeWeapon && !throwGrenade && !meleeAttacking &&
        !changeWeaponToMelee) {
        if (activeWeapon == 3) {
            if (fireButton) MeleeAttack();
            if (chargeAttackButton) {
                meleeChargeAttacking = true;
                MeleeAttack();
            }
        } else if (nextFire <= 0 && fireButton && curClipAmmo >= 1) {
            Fire();
            nextFire = 1;
        }
    }

    // 9. Cool-down counter, busy or not.
    nextFire -= dt * fireSpeed;

    // 10. Medkit.
    if ((healButton || Input::GetKeyDown(KeyCode::E)) && h && h->curHealth < h->maxHealth && healTimer == 0 &&
        healthKitCount >= 1 && !throwGrenade) {
        h->curHealth += healAmount;
        healTimer = healTimerAmount;
        healthKitCount -= 1;
        if (playerStats) playerStats->medkitCount -= 1;
        if (saveData) saveData->medkitCount -= 1;
        PlayOnce(healSound);
    }

    // 11. Out of ammunition: to the other firearm, or to the melee weapon when both are empty.
    const bool switching = throwGrenade || changeWeapon || changeWeaponToMelee;
    if (IsLoaded(weapon1) || IsLoaded(weapon2) || activeWeapon == 3) {
        if (curAmmo <= 0 && curClipAmmo <= 0 && !switching) BeginSwitch(SwitchKind::Firearm);
    } else if (!switching) {
        BeginSwitch(SwitchKind::Melee);
    }

    // 12. Manual switch.
    if ((Input::GetKeyDown(KeyCode::Q) || changeWeaponButton) && !throwGrenade && !changeWeaponToMelee && !changeWeapon)
        BeginSwitch(SwitchKind::Firearm);
    // 13. Melee switch.
    if ((changeWeaponMeleeButton || Input::GetKeyDown(KeyCode::F)) && !throwGrenade && !changeWeapon &&
        !changeWeaponToMelee)
        BeginSwitch(SwitchKind::Melee);
    // 14. Grenade.
    if ((grenadeButton || Input::GetKeyDown(KeyCode::G)) && grenadeKitCount >= 1 && !reloading && !fireing &&
        !meleeAttacking && !changeWeapon && !changeWeaponToMelee && !throwGrenade)
        ThrowingGrenade();

    // 15. The melee weapon has nothing to reload.
    if (activeWeapon == 3) return;

    const bool busy = reloading || fireing || changeWeapon || changeWeaponToMelee || throwGrenade;
    // 16. Manual reload.
    const bool manual = curClipAmmo < maxClipAmmo && curAmmo >= 1 && (Input::GetKeyDown(KeyCode::R) || reloadButton);
    // 17. Automatic reload of an empty clip.
    const bool emptyClip = curClipAmmo == 0 && maxClipAmmo >= 1 && curAmmo >= 1;
    if ((manual || emptyClip) && !busy) Reload();
}

void WeaponController::BeginSwitch(SwitchKind kind) {
    reloading = false;
    fireing = false;
    meleeAttacking = false;
    meleeChargeAttacking = false;
    if (kind == SwitchKind::Firearm) changeWeapon = true;
    else changeWeaponToMelee = true;
    if (engine::Animator* a = anim.get()) {
        SetPlayerLayerWeight(*a, PlayerLayer::WeaponSwitch, 1);
        SetPlayerState(*a, PlayerState::Ready);
        a->SetBool("weaponChange", true);
    }
}

engine::Routine WeaponController::WeaponChange() {
    PlayOnce(weaponChangeSound);
    co_await engine::WaitSeconds(0.1);
    if (changeWeaponToMelee) activeWeapon = activeWeapon == 3 ? 1 : 3;
    else activeWeapon = activeWeapon == 1 ? 2 : 1;
    co_await engine::WaitSeconds(0.5);
    fireing = false;
    if (engine::Animator* a = anim.get()) {
        a->SetBool("weaponChange", false);
        SetPlayerState(*a, PlayerState::Ready);
    }
    co_await engine::WaitSeconds(0.25);
    changeWeapon = false;
    changeWeaponToMelee = false;
    if (engine::Animator* a = anim.get()) SetPlayerLayerWeight(*a, PlayerLayer::WeaponSwitch, 0);
}

void WeaponController::Fire() {
    fireing = true;
    if (engine::Animator* a = anim.get()) {
        SetPlayerState(*a, PlayerState::Fire);
        a->SetFloat("fireRate", fireSpeedMultiplier);
    }
}

void WeaponController::SpendCartridgeAndShowShot() {
    curClipAmmo -= 1;
    if (WeaponStats* s = StatsOf(curWeapon)) s->curClipAmmo = curClipAmmo;
    if (engine::ParticleSystem* p = muzzleFlash.get()) p->Play();
    if (TheCrosshair* c = crosshair.get()) c->resizing = true;
    if (GameObject* sp = bulletSpawnPoint.get())
        if (Recoil* r = sp->GetComponent<Recoil>()) r->ApplyRecoil();
    PlayOnce(FireSound);
}

void WeaponController::FireBullet() {
    GameObject* rotate = bulletSpawnRotateTransform.get();
    if (bulletSpread) {
        const int a = engine::Random::Range(-5, 5);
        const int b = engine::Random::Range(-5, 5);
        if (rotate) rotate->transform().SetLocalEulerAngles({static_cast<float>(a), static_cast<float>(b), 0});
    } else {
        if (rotate) rotate->transform().SetLocalEulerAngles({0, 0, 0});
        SpendCartridgeAndShowShot();
    }
    if (bulletTracer && bulletTracerPosition && rotate)
        engine::Instantiate(bulletTracer, bulletTracerPosition->transform().position(), rotate->transform().rotation());
    ResolveShot();
}

void WeaponController::FireShotgunShells() {
    if (!bulletSpread) return;
    for (int i = 0; i < 5; ++i) FireBullet();
    SpendCartridgeAndShowShot();
}

namespace {
// What a shot does to the surface it hits, by the tag of the collider's object.
enum class Surface { EnemyPart, EnemyHead, Wall, Ground, Wood, Other };

Surface SurfaceOf(const GameObject& o) {
    if (o.CompareTag("EnemyPart")) return Surface::EnemyPart;
    if (o.CompareTag("EnemyHead")) return Surface::EnemyHead;
    if (o.CompareTag("Wall")) return Surface::Wall;
    if (o.CompareTag("Ground")) return Surface::Ground;
    if (o.CompareTag("Wood")) return Surface::Wood;
    return Surface::Other;
}

// Damage of one bullet or pellet: full up to half the range (half counts as near), half beyond;
// a pellet deals a fifth of that, so a volley of five is about one bullet. Integer division
// truncates toward zero, as C++'s does.
int ShotDamage(int base, bool pellet, float distance, int range) {
    const int half = range / 2;
    const bool near = distance <= static_cast<float>(half);
    if (pellet) return near ? base / 5 : base / 10;
    return near ? base : base / 2;
}
}  // namespace

void WeaponController::ResolveShot() {
    GameObject* origin = bulletSpawnPoint.get();
    GameObject* rotate = bulletSpawnRotateTransform.get();
    if (!origin || !rotate) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin->transform().position(), rotate->transform().forward(),
                                  static_cast<float>(weaponRange), hitLayerMask, hit))
        return;  // a miss leaves the hit marker as it was
    GameObject& target = hit.collider->gameObject();
    const engine::Quaternion alongNormal = engine::math::LookRotation(hit.normal);
    auto spawn = [&](const engine::TemplateRef& effect) {
        if (effect) engine::Instantiate(effect, hit.point, alongNormal);
    };

    int base = 0;
    switch (SurfaceOf(target)) {
        case Surface::Wall:
            spawn(impactEffect);
            ShowHitMarker(false, false);
            return;
        case Surface::Ground:
            spawn(impactEffectGround);
            ShowHitMarker(false, false);
            return;
        case Surface::Wood:
            spawn(impactEffectWood);
            ShowHitMarker(false, false);
            return;
        case Surface::Other: ShowHitMarker(false, false); return;
        case Surface::EnemyPart: base = damage; break;
        case Surface::EnemyHead: base = headshotDamage; break;
    }
    if (SaveData* sd = saveData.get(); sd && sd->bloodEffects) spawn(impactEffectBlood);

    // Measured from the part's own position, not the hit point, to the player.
    const float d = glm::distance(target.transform().position(), transform().position());
    const int dealt = ShotDamage(base, bulletSpread, d, weaponRange);
    // A dead zombie takes the damage and the reaction too: its ragdoll still bleeds and jerks.
    if (Base* b = target.GetComponent<Base>())
        if (Enemy* e = b->enemy()) e->TakeDamage(dealt);

    hittedPart = &target;
    StartRoutine(AddForceToEnemy());
    ShowHitMarker(true, SurfaceOf(target) == Surface::EnemyHead);
}

engine::Routine WeaponController::AddForceToEnemy() {
    co_await engine::WaitSeconds(0.03);
    // Within a volley only the part hit last is held; the first routine to get here pushes it and
    // clears it, so the later ones find nothing.
    if (GameObject* part = hittedPart.get())
        if (engine::Rigidbody* body = part->GetComponent<engine::Rigidbody>())
            body->AddForce(transform().forward() * static_cast<float>(weaponPower), engine::ForceMode::Impulse);
    hittedPart = Ref<GameObject>();
}

void WeaponController::EndFire() {
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::Ready);
    StartRoutine(CheckFireing());
}

engine::Routine WeaponController::CheckFireing() {
    co_await engine::WaitSeconds(fireRate);
    fireing = false;
    co_await engine::WaitSeconds(0.1);
    if (!fireing) {
        if (TheCrosshair* c = crosshair.get()) c->resizing = false;
        ShowHitMarker(false, false);
    }
    co_await engine::WaitSeconds(0.4);
    if (!fireing)
        if (GameObject* sp = bulletSpawnPoint.get())
            if (Recoil* r = sp->GetComponent<Recoil>()) r->hasRecoil = false;
}

void WeaponController::Reload() {
    reloading = true;
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::Reload);
}

void WeaponController::ReloadShell() {
    // A shell event can still arrive while the clip blends out after a switch; it loads nothing then.
    if (!reloading) return;
    WeaponStats* s = StatsOf(curWeapon);
    curClipAmmo += 1;
    if (s) s->curClipAmmo = curClipAmmo;
    curAmmo -= 1;
    if (s) s->curAmmo = curAmmo;
    if (curClipAmmo >= maxClipAmmo) EndReload();
    if (curAmmo <= 0) EndReload();
}

void WeaponController::EndReload() {
    // Only a reload under way ends here: a switch has cancelled it, and the clip keeps its rounds.
    if (!reloading) return;
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::Ready);
    const int need = maxClipAmmo - curClipAmmo;
    reloading = false;
    WeaponStats* s = StatsOf(curWeapon);
    curClipAmmo = maxClipAmmo;
    if (s) s->curClipAmmo = maxClipAmmo;
    curAmmo -= need;
    if (s) s->curAmmo = curAmmo;
    if (curAmmo <= 0) {
        curClipAmmo += curAmmo;
        if (s) s->curClipAmmo = curClipAmmo;
        curAmmo = 0;
        if (s) s->curAmmo = 0;
    }
}

void WeaponController::PlayReloadSound() { PlayOnce(ReloadSound); }
void WeaponController::PlayReloadSound2() { PlayOnce(ReloadSound2); }

void WeaponController::TakeHit() {
    PlayOnce(takeHitSound);
    if (takeHit) return;
    takeHit = true;
    if (engine::Animator* a = anim.get()) {
        a->SetInteger("takeHit", 1);
        SetPlayerLayerWeight(*a, PlayerLayer::HitReaction, 1);
    }
    StartRoutine(StopTakeHit());
}

engine::Routine WeaponController::StopTakeHit() {
    co_await engine::WaitSeconds(1.5);
    if (!takeHit) co_return;
    takeHit = false;
    if (engine::Animator* a = anim.get()) {
        a->SetInteger("takeHit", 0);
        SetPlayerLayerWeight(*a, PlayerLayer::HitReaction, 0);
    }
}

void WeaponController::Tossed() {
    // Forces for one physics step, not impulses: the body's mass decides how far the player flies.
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    body->AddForce(-transform().forward() * 2500.f, engine::ForceMode::Force);
    body->AddForce(engine::Vector3(0, 1, 0) * 700.f, engine::ForceMode::Force);
}

void WeaponController::MeleeAttack() {
    meleeAttacking = true;
    if (engine::Animator* a = anim.get())
        SetPlayerState(*a, meleeChargeAttacking ? PlayerState::MeleeChargeAttack : PlayerState::MeleeAttack);
}

engine::Routine WeaponController::EndMeleeAttack() {
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::Ready);
    co_await engine::WaitSeconds(0.01);
    meleeAttacking = false;
    meleeChargeAttacking = false;
}

void WeaponController::MeleeWeaponSwingSoundPlay() { PlayOnce(meleeWeaponSwingSound); }

void WeaponController::ThrowingGrenade() {
    throwGrenade = true;
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::ThrowGrenade);
    Show(grenade, true);
    Show(curWeapon, false);
}

void WeaponController::InstantiateGrenade() {
    if (GameObject* g = grenade.get(); g && grenadeThrowable) {
        GameObject* copy = engine::Instantiate(grenadeThrowable, g->transform().position(), g->transform().rotation());
        engine::Rigidbody* body = copy ? copy->GetComponent<engine::Rigidbody>() : nullptr;
        GameObject* aim = bulletSpawnPoint.get();
        if (body && aim) body->AddForce(aim->transform().forward() * grenadeThrowForce, engine::ForceMode::Force);
    }
    Show(grenade, false);
    grenadeKitCount -= 1;
    if (playerStats) playerStats->grenadeCount -= 1;
    if (saveData) saveData->grenadeCount -= 1;
}

engine::Routine WeaponController::EndThrowingGrenade() {
    if (engine::Animator* a = anim.get()) SetPlayerState(*a, PlayerState::Ready);
    co_await engine::WaitSeconds(0.4);
    throwGrenade = false;
    Show(grenade, false);
    Show(curWeapon, true);
}

}  // namespace game
