// The weapon controller on the real player: firing, reloading, switching, medkits, hit reactions and
// death, through the HUD's buttons and timed by the player clips' events.
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/player/recoil.h"
#include "game/player/the_crosshair.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

// Adds a way to time shots to the shared fixture; the parameterised suites below inherit it.
class WeaponController : public PlayerWorld {
protected:
    // Times (seconds) at which the weapon in hand's clip lost a round while the fire button was held.
    std::vector<double> HoldFire(int weaponNumber, double seconds) {
        std::vector<double> shots;
        // Press steps one frame itself, and the starting count is read after it. A round spent in
        // that very frame is therefore not in the list, which does no harm to the gaps between
        // later shots.
        Press(kFire);
        int last = weapon(weaponNumber).curClipAmmo;
        // The world runs 60 frames a second, so 4.5 s are 270 steps, and a shot's time is known to
        // the nearest frame.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            const int now = weapon(weaponNumber).curClipAmmo;
            // Just a falling count is a shot. A reload raises the count and merely moves the
            // baseline for the next comparison.
            if (now < last) shots.push_back(engine::Time::timeAsDouble);
            last = now;
        }
        Release(kFire);
        return shots;
    }
};

TEST_F(WeaponController, ALevelStartsWithSlotOneFullAndAtMostFiveKits) {
    // The record is filled in before the first step, since the level start reads it then. The
    // numbers are weapon indices: slot 1 gets weapon 2 and slot 2 gets weapon 5.
    upgrades().weapon1 = 2;
    upgrades().weapon2 = 5;
    // Level 2 selects index 2 of the per-level arrays, which is why clip size, reserve and damage
    // are compared with element [2] below.
    upgrades().weapon[2].weaponLevel = 2;
    stats().grenadeCount = 7;
    stats().medkitCount = 9;
    world.Step(2);
    const game::TheWeapon& w = upgrades().weapon[2];
    EXPECT_EQ(wc().activeWeapon, 1);
    EXPECT_EQ(wc().curWeapon.get(), weaponObject(2));
    EXPECT_TRUE(weaponObject(2)->activeInHierarchy());
    EXPECT_FALSE(weaponObject(5)->activeInHierarchy());
    EXPECT_EQ(wc().curClipAmmo, w.clipSize[2]);
    EXPECT_EQ(wc().curAmmo, w.maxAmmo[2]);
    EXPECT_EQ(wc().damage, w.damage[2]);
    EXPECT_EQ(wc().headshotDamage, w.headshotDamage[2]);
    // Seven grenades and nine medkits are both cut to the five that can be carried into a level.
    EXPECT_EQ(wc().grenadeKitCount, 5);
    EXPECT_EQ(wc().healthKitCount, 5);
    EXPECT_EQ(stats().medkitCount, 9) << "the owned count stays as it is";
    EXPECT_EQ(text(kClipText), std::to_string(w.clipSize[2]) + " / " + std::to_string(w.clipSize[2]));
    EXPECT_EQ(text(kAmmoText), std::to_string(w.maxAmmo[2]));
    EXPECT_EQ(text("Player/HUD/WeaponPanel/WeaponName"), "Pump Shotgun");
    EXPECT_EQ(text("Player/HUD/GrenadeButton/Count/Text"), "5");
    EXPECT_EQ(text("Player/HUD/MedkitButton/Count/Text"), "5");
    // All eight firearm icons are checked, so one left on from the scene's initial state fails as
    // well as a missing one.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Find("Player/HUD/WeaponPanel/Icon" + std::to_string(i))->activeSelf(), i == 2) << i;
    // The pump shotgun's own clips play.
    EXPECT_EQ(anim().overrideSet.name, "weapon_pump_shotgun");
}

TEST_F(WeaponController, ClipTextHasOneSpaceEachSideOfTheSlash) {
    upgrades().weapon1 = 3;
    world.Step(2);
    // The weapon's own count and the controller's count of the weapon in hand are set together, so
    // the two agree when the next frame writes the text.
    weapon(3).curClipAmmo = 7;
    wc().curClipAmmo = 7;
    world.Step();
    EXPECT_EQ(text(kClipText), "7 / 30");
}

// One setting of the two waits that a held fire button must pass, with the range in seconds that
// the gap between shots has to fall in.
struct Cadence {
    float fireSpeed;  // cool-down counter rate
    float fireRate;   // wait after the fire clip
    float clipSpeed;  // fire clip playback speed (the 1 s clip takes 1 / clipSpeed)
    double minGap, maxGap;
};

class FireGates : public WeaponController, public ::testing::WithParamInterface<Cadence> {};

TEST_P(FireGates, HoldingFireShootsAsSoonAsBothGatesOpen) {
    const Cadence c = GetParam();
    upgrades().weapon1 = 3;
    // All four levels get the same playback speed, so the result does not depend on the weapon's
    // level. This and the two fields below are set before the first step.
    upgrades().weapon[3].rateOfFireAnimation = {c.clipSpeed, c.clipSpeed, c.clipSpeed, c.clipSpeed};
    weapon(3).fireSpeed = c.fireSpeed;
    weapon(3).fireRate = c.fireRate;
    world.Step(2);
    const std::vector<double> shots = HoldFire(3, 4.5);
    // Three shots give two gaps. Without this check an empty list would skip the loop and pass.
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], c.minGap) << "shot " << i;
        EXPECT_LE(shots[i] - shots[i - 1], c.maxGap) << "shot " << i;
    }
}

// In the first case the counter needs 1 / 1 = 1 s, while clip and wait take 1 / 10 + 0.1 = 0.2 s.
// In the second the counter needs 1 / 10 = 0.1 s, while clip and wait take 1 / 2 + 0.3 = 0.8 s.
// The lower bounds give way by 1e-6 for rounding; the upper ones leave about three and six frames
// of slack.
INSTANTIATE_TEST_SUITE_P(WeaponController, FireGates,
                         ::testing::Values(
                             // The cool-down counter is the slower gate: at least 1 / fireSpeed between shots.
                             Cadence{1, 0.1f, 10, 1.0 - 1e-6, 1.05},
                             // The fire clip (0.5 s) plus fireRate (0.3 s) is the slower gate.
                             Cadence{10, 0.3f, 2, 0.8 - 1e-6, 0.9}));

TEST_F(WeaponController, AnEmptyClipReloadsByItselfOnceTheShotIsOver) {
    upgrades().weapon1 = 0;
    world.Step(2);
    // Read after the level start, when the weapon's limits have been set from the record.
    const int clip = weapon(0).maxClipAmmo, reserve = weapon(0).maxAmmo;
    // With one round left the next shot empties the clip, and no reload button is pressed
    // afterwards.
    weapon(0).curClipAmmo = 1;
    world.Step();
    Press(kFire);
    Release(kFire);
    EXPECT_TRUE(wc().fireing);
    // At this point the round is gone but the shot's clip and wait are not over, so the empty clip
    // alone must not start the reload.
    Seconds(0.2);
    EXPECT_EQ(weapon(0).curClipAmmo, 0);
    EXPECT_FALSE(wc().reloadingNow()) << "no reload while the shot is under way";
    Seconds(0.5);
    EXPECT_TRUE(wc().reloadingNow());
    EXPECT_EQ(ArmsState(), game::PlayerState::Reload);
    Seconds(2.0);  // the 1.6 s magazine clip ends with EndReload
    EXPECT_FALSE(wc().reloadingNow());
    EXPECT_EQ(weapon(0).curClipAmmo, clip);
    // The clip was empty, so a whole clip's worth leaves the reserve.
    EXPECT_EQ(weapon(0).curAmmo, reserve - clip);
    EXPECT_EQ(text(kClipText), std::to_string(clip) + " / " + std::to_string(clip));
}

// Whether slot 2 still has rounds when slot 1 runs dry, and the slot that should then be in hand,
// where 3 is the machete.
struct EmptyCase {
    bool otherHasRounds;
    int expectedWeapon;  // activeWeapon after the switch
};
class OutOfAmmunition : public WeaponController, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(OutOfAmmunition, SwitchesToTheOtherFirearmOrToTheMachete) {
    upgrades().weapon1 = 0;
    upgrades().weapon2 = 1;
    world.Step(2);
    if (!GetParam().otherHasRounds) {
        // Slot 2 has been in hand and was emptied: back to slot 1, which still has rounds.
        Tap(kSwitch);
        // A switch plays out over many frames; 1.2 s is enough for the new weapon to be in hand
        // before it is checked.
        Seconds(1.2);
        ASSERT_EQ(wc().activeWeapon, 2);
        // Both clip and reserve go to zero, for a weapon with rounds in reserve would reload
        // instead. No button is pressed: the controller has to switch back to slot 1 by itself.
        weapon(1).curClipAmmo = weapon(1).curAmmo = 0;
        world.Step();
        Seconds(1.2);
        // Stops here if the set-up did not reach slot 1, as the shot below would then come from
        // the wrong weapon.
        ASSERT_EQ(wc().activeWeapon, 1);
    }
    // One round in the clip and none behind it: the tap below fires the last round of weapon 0.
    weapon(0).curAmmo = 0;
    weapon(0).curClipAmmo = 1;
    world.Step();
    Tap(kFire);
    Seconds(1.5);
    EXPECT_FALSE(wc().reloadingNow()) << "nothing to reload from";
    EXPECT_EQ(wc().activeWeapon, GetParam().expectedWeapon);
    // Holding the machete with two empty firearms is where the switching stops.
    Seconds(2);
    EXPECT_EQ(wc().activeWeapon, GetParam().expectedWeapon);
    // No switch may be pending either, otherwise the controller could still be going round between
    // empty weapons.
    EXPECT_FALSE(wc().changeWeapon || wc().changeWeaponToMelee);
}

// With rounds left in slot 2 the controller goes there; with slot 2 emptied beforehand it ends at
// 3, the machete.
INSTANTIATE_TEST_SUITE_P(WeaponController, OutOfAmmunition, ::testing::Values(EmptyCase{true, 2}, EmptyCase{false, 3}));

TEST_F(WeaponController, AMagazineReloadTakesWhatTheReserveHas) {
    upgrades().weapon1 = 3;
    world.Step(2);
    // The clip holds 30, so 28 rounds are missing but the reserve has 10. All ten move over: 2 +
    // 10 = 12 in the clip and 0 left.
    weapon(3).curClipAmmo = 2;
    weapon(3).curAmmo = 10;
    world.Step();
    Tap(kReload);
    EXPECT_TRUE(wc().reloadingNow());
    Seconds(2);
    EXPECT_FALSE(wc().reloadingNow());
    EXPECT_EQ(weapon(3).curClipAmmo, 12);
    EXPECT_EQ(weapon(3).curAmmo, 0);
    EXPECT_EQ(text(kClipText), "12 / 30");
    EXPECT_EQ(text(kAmmoText), "0");
}

TEST_F(WeaponController, AShellByShellReloadStopsWhenTheReserveIsEmpty) {
    upgrades().weapon1 = 2;
    // The level is set before the first step, as the clip size is taken from it at the level
    // start; the ASSERT below confirms the 8.
    upgrades().weapon[2].weaponLevel = 3;  // 8 shells
    world.Step(2);
    ASSERT_EQ(weapon(2).maxClipAmmo, 8);
    // There is room for three shells but the reserve has two, so the reserve ends the reload: 5 +
    // 2 = 7, one short of full.
    weapon(2).curClipAmmo = 5;
    weapon(2).curAmmo = 2;
    world.Step();
    Tap(kReload);
    // Long enough for one loop of the shell clip and too short for two, which shows that shells
    // arrive singly and not all at the end.
    Seconds(0.6);
    EXPECT_EQ(weapon(2).curClipAmmo, 6) << "one shell per loop of the shell clip";
    Seconds(2);
    EXPECT_FALSE(wc().reloadingNow());
    EXPECT_EQ(weapon(2).curClipAmmo, 7);
    EXPECT_EQ(weapon(2).curAmmo, 0);
    // The controller's own count has to follow the weapon's through a shell-by-shell reload too.
    EXPECT_EQ(wc().curClipAmmo, 7);
}

TEST_F(WeaponController, AShellByShellReloadStopsWhenTheClipIsFull) {
    upgrades().weapon1 = 2;
    world.Step(2);
    const int clip = weapon(2).maxClipAmmo, reserve = weapon(2).maxAmmo;
    // Two shells short with a full reserve, so here the clip ends the reload, and exactly two
    // shells leave the reserve.
    weapon(2).curClipAmmo = clip - 2;
    world.Step();
    Tap(kReload);
    Seconds(3);
    EXPECT_FALSE(wc().reloadingNow());
    // The arms must leave the reload pose as well; a cleared reload flag alone would not show
    // that.
    EXPECT_EQ(ArmsState(), game::PlayerState::Ready);
    EXPECT_EQ(weapon(2).curClipAmmo, clip);
    EXPECT_EQ(weapon(2).curAmmo, reserve - 2);
}

TEST_F(WeaponController, SwitchingCancelsAReloadAndTheClipKeepsItsRounds) {
    upgrades().weapon1 = 3;
    world.Step(2);
    weapon(3).curClipAmmo = 2;
    world.Step();
    Tap(kReload);
    Seconds(0.5);
    // The cancel below proves something just when a reload is really under way at this moment.
    ASSERT_TRUE(wc().reloadingNow());
    // The tap's two frames are enough to cancel the reload; the switch itself takes longer.
    Tap(kSwitch);
    EXPECT_FALSE(wc().reloadingNow());
    Seconds(1.2);
    EXPECT_EQ(wc().activeWeapon, 2);
    // A magazine reload moves its rounds at its end, so a cancelled one moves none. The second
    // check, after coming back, shows that it did not finish while the weapon was away.
    EXPECT_EQ(weapon(3).curClipAmmo, 2);
    Tap(kSwitch);
    Seconds(1.2);
    EXPECT_EQ(wc().activeWeapon, 1);
    EXPECT_EQ(weapon(3).curClipAmmo, 2);
    EXPECT_EQ(text(kClipText), "2 / 30");
}

TEST_F(WeaponController, EachWeaponKeepsItsRoundsAndItsIconWhileAway) {
    upgrades().weapon1 = 0;
    upgrades().weapon2 = 4;
    world.Step(2);
    // Three rounds of twelve is a count that neither a fresh clip nor the other weapon's 6 could
    // give by chance.
    weapon(0).curClipAmmo = 3;
    world.Step();
    Tap(kSwitch);
    Seconds(1.2);
    EXPECT_EQ(wc().curWeapon.get(), weaponObject(4));
    EXPECT_EQ(text("Player/HUD/WeaponPanel/WeaponName"), "Magnum Revolver");
    EXPECT_TRUE(Find("Player/HUD/WeaponPanel/Icon4")->activeSelf());
    EXPECT_FALSE(Find("Player/HUD/WeaponPanel/Icon0")->activeSelf());
    EXPECT_EQ(text(kClipText), "6 / 6");
    // Switching back must bring up the stored 3 and swap the icons again, without refilling the
    // clip.
    Tap(kSwitch);
    Seconds(1.2);
    EXPECT_EQ(text(kClipText), "3 / 12");
    EXPECT_TRUE(Find("Player/HUD/WeaponPanel/Icon0")->activeSelf());
    EXPECT_FALSE(Find("Player/HUD/WeaponPanel/Icon4")->activeSelf());
}

TEST_F(WeaponController, TheMeleeSwitchShowsTheMacheteAndItsButtons) {
    world.Step(2);
    // From a firearm the melee button goes to slot 3. Afterwards the HUD trades the reload button
    // and counts for the charge button, and the bullet icon for the knife.
    Tap(kMelee);
    Seconds(1.2);
    EXPECT_EQ(wc().activeWeapon, 3);
    EXPECT_TRUE(Find("Player/Camera/Recoil/Sway/Arms/RightUpperArm/RightLowerArm/RightHand/MeleeHolder/Machete")
                    ->activeInHierarchy());
    EXPECT_FALSE(Find(kFirearmControls)->activeSelf());
    EXPECT_TRUE(Find("Player/HUD/ChargeButton")->activeSelf());
    EXPECT_TRUE(Find("Player/HUD/FireButton/KnifeIcon")->activeSelf());
    EXPECT_FALSE(Find("Player/HUD/FireButton/BulletIcon")->activeSelf());
    EXPECT_EQ(text("Player/HUD/WeaponPanel/WeaponName"), "Machete");
    // The arms' clips are swapped too, so swings are timed by the machete's own events.
    EXPECT_EQ(anim().overrideSet.name, "weapon_machete");
    // A swing runs its clip to the end and frees the controller again.
    Tap(kFire);
    // The tap has run two frames, so the swing has begun and is not yet over.
    EXPECT_TRUE(wc().meleeAttacking);
    Seconds(1.0);
    EXPECT_FALSE(wc().meleeAttacking);
    // The melee switch from the machete goes back to slot 1.
    Tap(kMelee);
    Seconds(1.2);
    EXPECT_EQ(wc().activeWeapon, 1);
    EXPECT_TRUE(Find(kFirearmControls)->activeSelf());
}

TEST_F(WeaponController, OnlyTheIconOfTheWeaponInHandShows) {
    world.Step(2);
    // Collects the names of the icons that are on, separated by spaces. Two at once would give a
    // string such as "Icon0 IconMelee", so one comparison catches both a missing and an extra
    // icon.
    auto shown = [&] {
        std::string on;
        for (const char* icon : {"Icon0", "Icon1", "IconMelee"})
            if (Find(std::string("Player/HUD/WeaponPanel/") + icon)->activeSelf())
                on += (on.empty() ? "" : " ") + std::string(icon);
        return on;
    };
    EXPECT_EQ(shown(), "Icon0");
    Tap(kMelee);
    Seconds(1.2);
    EXPECT_EQ(shown(), "IconMelee");
    Tap(kMelee);  // back to the firearm in slot 1
    Seconds(1.2);
    EXPECT_EQ(shown(), "Icon0");
    Tap(kMelee);
    Seconds(1.2);
    Tap(kSwitch);  // from the machete the switch button goes to a firearm too
    Seconds(1.2);
    // Either firearm slot is accepted here; what counts is that the icon agrees with the slot in
    // hand.
    EXPECT_EQ(shown(), wc().activeWeapon == 1 ? "Icon0" : "Icon1");
}

TEST_F(WeaponController, AMedkitHealsOnceInItsCoolDownAndNotAtFullHealth) {
    // The owned count lives in both the stats and the save data. They start equal, so the check
    // further down can show that using a medkit lowers both.
    stats().medkitCount = 3;
    save().medkitCount = 3;
    world.Step(2);
    Tap(kMedkit);
    EXPECT_EQ(wc().healthKitCount, 3) << "full health: nothing happens";
    // The refused tap at full health must not have started the cool-down, or this next tap would
    // be refused as well.
    health().curHealth = 30;
    Tap(kMedkit);
    Seconds(1);
    // One second later the cool-down is still running, so this tap neither heals nor takes a
    // medkit: health is up by one healAmount and the count is 2, not 1.
    Tap(kMedkit);
    world.Step();
    EXPECT_FLOAT_EQ(health().curHealth, 30 + wc().healAmount);
    EXPECT_EQ(wc().healthKitCount, 2);
    EXPECT_EQ(stats().medkitCount, 2);
    EXPECT_EQ(save().medkitCount, 2);
    EXPECT_EQ(text("Player/HUD/MedkitButton/Count/Text"), "2");
    const float fill = Find("Player/HUD/MedkitButton/CoolDown")->GetComponent<engine::Image>()->fillAmount;
    // Strictly between empty and full, as the cool-down is part of the way through.
    EXPECT_GT(fill, 0.f);
    EXPECT_LT(fill, 1.f);
    Seconds(wc().healTimerAmount);
    Tap(kMedkit);
    EXPECT_EQ(wc().healthKitCount, 1) << "after the cool-down the next medkit works";
    // The second heal is subject to the health limit, so the expected value is the smaller of 30
    // plus two heals and maxHealth.
    EXPECT_FLOAT_EQ(health().curHealth, std::min(30 + 2 * wc().healAmount, health().maxHealth));
}

TEST_F(WeaponController, TheKeysActInTheFrameTheyGoDown) {
    world.Step(2);
    // Below full health, since a medkit is refused otherwise.
    health().curHealth = 50;
    // The key is down for a single frame before its release is queued, so the action has to be
    // taken on the press itself.
    engine::Input::QueueKey(engine::KeyCode::E, true);
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::E, false);
    world.Step();
    EXPECT_EQ(wc().healthKitCount, 1);
    engine::Input::QueueKey(engine::KeyCode::Q, true);
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::Q, false);
    // The switch has begun within the key's one frame; the new weapon is checked after it has had
    // time to finish.
    EXPECT_TRUE(wc().changeWeapon);
    Seconds(1.2);
    EXPECT_EQ(wc().activeWeapon, 2);
    // Takes rounds out of the clip so that the reload key has something to do.
    weapon(1).curClipAmmo = 3;
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::R, true);
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::R, false);
    EXPECT_TRUE(wc().reloadingNow());
    // Lets the reload run out before the melee key is tried.
    Seconds(2);
    engine::Input::QueueKey(engine::KeyCode::F, true);
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::F, false);
    EXPECT_TRUE(wc().changeWeaponToMelee);
}

TEST_F(WeaponController, HitsWithinTheReactionPlayTheSoundButDoNotExtendIt) {
    world.Step(2);
    auto* source = player()->GetComponent<engine::AudioSource>();
    // Counts the player source's voices that carry the hit sound. The null check comes first
    // because a voice may have no clip.
    auto hitVoices = [&] {
        int n = 0;
        for (const auto& v : source->voices()) n += v.clip && v.clip->name() == "player_hit";
        return n;
    };
    // Called directly, without a step in between: the sound, the animator parameter and the layer
    // weight are set within the call.
    wc().TakeHit();
    EXPECT_EQ(hitVoices(), 1);
    EXPECT_EQ(anim().GetInteger("takeHit"), 1);
    EXPECT_FLOAT_EQ(anim().GetLayerWeight(static_cast<int>(game::PlayerLayer::HitReaction)), 1);
    Seconds(1.0);
    // Counted afresh, because the first hit's voice may have ended by now.
    const int before = hitVoices();
    wc().TakeHit();
    EXPECT_EQ(hitVoices(), before + 1) << "every hit is heard";
    // The second hit is just 0.6 s old here. Had it restarted the reaction, the reaction would
    // outlast this check; the first hit's timing ends it instead.
    Seconds(0.6);  // 1.6 s after the first hit
    EXPECT_FALSE(wc().takeHit);
    EXPECT_EQ(anim().GetInteger("takeHit"), 0);
    // The weight has to return to 0, or the hit layer would go on covering the arms' normal poses.
    EXPECT_FLOAT_EQ(anim().GetLayerWeight(static_cast<int>(game::PlayerLayer::HitReaction)), 0);
}

TEST_F(WeaponController, AfterDeathNoButtonActsButTheHudStaysCurrent) {
    stats().grenadeCount = 2;
    world.Step(2);
    health().curHealth = 0;
    world.Step();
    EXPECT_TRUE(health().death);
    EXPECT_EQ(ArmsState(), game::PlayerState::Dead);
    // Taken after death, so that any later change must come from the buttons pressed below.
    const int clip = weapon(0).curClipAmmo;
    // Fire is held for a whole second, far longer than a shot needs to begin, and then the switch
    // and medkit buttons are tapped.
    Press(kFire);
    Seconds(1);
    Release(kFire);
    Tap(kSwitch);
    Tap(kMedkit);
    Seconds(1);
    EXPECT_EQ(weapon(0).curClipAmmo, clip);
    EXPECT_EQ(wc().activeWeapon, 1);
    EXPECT_EQ(ArmsState(), game::PlayerState::Dead);
    EXPECT_FALSE(player()->GetComponent<game::PlayerHealth>()->crosshair->enabled());
    // Nothing can be used up after death, so the count is changed by hand to see whether the HUD
    // text still follows it.
    wc().healthKitCount = 4;
    world.Step();
    EXPECT_EQ(text("Player/HUD/MedkitButton/Count/Text"), "4");
}

TEST_F(WeaponController, AShotShowsItselfAndKicks) {
    upgrades().weapon1 = 3;
    world.Step(2);
    // The flash is looked up under the weapon's own Muzzle child, so another weapon's flash cannot
    // satisfy the check.
    auto* flash = weaponObject(3)->transform().Find("Muzzle")->gameObject().GetComponent<engine::ParticleSystem>();
    auto* crosshair = Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>();
    auto* recoil = Find("Player/Camera/Recoil")->GetComponent<game::Recoil>();
    Press(kFire);
    // Short enough that flash, sound, kick and crosshair are still active when they are looked at.
    Seconds(0.1);
    Release(kFire);
    EXPECT_TRUE(flash->isPlaying());
    EXPECT_TRUE(crosshair->resizing);
    EXPECT_TRUE(recoil->hasRecoil);
    bool heard = false;
    for (const auto& v : player()->GetComponent<engine::AudioSource>()->voices())
        heard |= v.clip && v.clip->name() == "weapon3_shot";
    EXPECT_TRUE(heard);
    // Half a second after the shot's end the kick settles and the crosshair closes.
    Seconds(1.5);
    EXPECT_FALSE(crosshair->resizing);
    EXPECT_FALSE(recoil->hasRecoil);
}

class EveryWeapon : public WeaponController, public ::testing::WithParamInterface<int> {};

// Run once for each firearm index from 0 to 7, with the sound names built from the index.
TEST_P(EveryWeapon, FiresWithItsOwnSoundFlashAndKickAndReloadsWithItsOwnSounds) {
    const int n = GetParam();
    upgrades().weapon1 = n;
    // Slot 2 gets the next index, wrapping from 7 to 0, so the two slots do not hold the same
    // weapon.
    upgrades().weapon2 = (n + 1) % 8;
    world.Step(2);
    auto* source = player()->GetComponent<engine::AudioSource>();
    // True while the player's source has a voice with a clip of that name. A sound that has ended
    // may no longer be found, so the test has to ask in time.
    auto heard = [&](const std::string& name) {
        for (const auto& v : source->voices())
            if (v.clip && v.clip->name() == name) return true;
        return false;
    };
    auto* flash = weaponObject(n)->transform().Find("Muzzle")->gameObject().GetComponent<engine::ParticleSystem>();
    auto* recoil = Find("Player/Camera/Recoil")->GetComponent<game::Recoil>();
    // The clip is full here; the same number is the target for the reload at the end.
    const int clip = weapon(n).curClipAmmo;
    Press(kFire);
    Seconds(0.1);
    Release(kFire);
    EXPECT_EQ(weapon(n).curClipAmmo, clip - 1) << "one cartridge per shot or volley";
    EXPECT_TRUE(flash->isPlaying());
    EXPECT_TRUE(recoil->hasRecoil);
    EXPECT_TRUE(heard("weapon" + std::to_string(n) + "_shot"));
    // The recoil must have taken over the limit of the weapon that fired.
    EXPECT_FLOAT_EQ(recoil->maxRecoil, weapon(n).maxRecoil);
    // Lets the shot finish first, so the reload tap does not fall into it.
    Seconds(2);
    Tap(kReload);
    bool first = false, second = false;
    // The bound of 240 frames, or 4 s, ends the loop if the reload hangs; the check after it then
    // fails instead of the test running on.
    for (int i = 0; i < 240 && wc().reloadingNow(); ++i) {
        world.Step();
        // Asked after each frame and kept with |=, since the two sounds start at different times
        // and the first may be over before the second begins.
        first |= heard("weapon" + std::to_string(n) + "_reload_a");
        second |= heard("weapon" + std::to_string(n) + "_reload_b");
    }
    EXPECT_FALSE(wc().reloadingNow());
    EXPECT_EQ(weapon(n).curClipAmmo, clip);
    EXPECT_TRUE(first);
    // The shell-by-shell clip plays one sound per shell and no second one.
    if (n != 2) {
        EXPECT_TRUE(second);
    }
}

// Range leaves out its end, so this gives 0 to 7.
INSTANTIATE_TEST_SUITE_P(WeaponController, EveryWeapon, ::testing::Range(0, 8));

TEST_F(WeaponController, AThrowTakesOneGrenadeAndBlocksMedkitsUntilItEnds) {
    // Stats and save data start equal so that both can be seen to drop by one.
    stats().grenadeCount = save().grenadeCount = 2;
    world.Step(2);
    GameObject* grenade = Find(
        "Player/Camera/Recoil/Sway/Arms/LeftUpperArm/LeftLowerArm/LeftHand/GrenadeHolder/Grenade");
    health().curHealth = 50;
    Tap("Player/HUD/GrenadeButton");
    EXPECT_TRUE(wc().throwGrenade);
    EXPECT_EQ(ArmsState(), game::PlayerState::ThrowGrenade);
    EXPECT_TRUE(grenade->activeInHierarchy());
    // The firearm is put away while the grenade is in the hand, and is expected back at the end.
    EXPECT_FALSE(weaponObject(0)->activeSelf());
    Tap(kMedkit);
    EXPECT_FLOAT_EQ(health().curHealth, 50) << "no medkit while throwing";
    Seconds(0.7);  // the release
    // The grenade is counted off at the release and not at the tap, in the controller, the stats
    // and the save data alike.
    EXPECT_EQ(wc().grenadeKitCount, 1);
    EXPECT_EQ(stats().grenadeCount, 1);
    EXPECT_EQ(save().grenadeCount, 1);
    EXPECT_FALSE(grenade->activeInHierarchy());
    Seconds(0.8);  // the clip's end and 0.4 s more
    EXPECT_FALSE(wc().throwGrenade);
    EXPECT_TRUE(weaponObject(0)->activeSelf());
    EXPECT_EQ(text("Player/HUD/GrenadeButton/Count/Text"), "1");
    // The same tap that was refused during the throw now heals, so the refusal left nothing
    // blocked behind it.
    Tap(kMedkit);
    EXPECT_GT(health().curHealth, 50);
}

TEST_F(WeaponController, APelletVolleySpendsOneCartridge) {
    upgrades().weapon1 = 6;
    world.Step(2);
    const int clip = weapon(6).curClipAmmo;
    // A tap gives a single volley. However many pellets it has, the weapon's count and the
    // controller's count both fall by one.
    Tap(kFire);
    Seconds(0.3);
    EXPECT_EQ(weapon(6).curClipAmmo, clip - 1);
    EXPECT_EQ(wc().curClipAmmo, clip - 1);
}

}  // namespace
}  // namespace playertest
