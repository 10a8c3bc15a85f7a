// A scripted round in the test yard, headless, with fingers only: walk, look, fire, reload, switch,
// swing, heal and die.
#include "player/player_fixture.h"

namespace playertest {
namespace {

class Playthrough : public PlayerWorld {};

TEST_F(Playthrough, WalkLookFireReloadSwitchHealAndDie) {
    upgrades().weapon1 = 3;
    upgrades().weapon2 = 2;
    stats().medkitCount = 1;
    world.Step(2);
    const engine::Vector3 start = player()->transform().position();

    // Walk forward with the stick while turning with the look area.
    engine::Input::QueueTouchDown(0, {250, 200});
    world.Step();
    engine::Input::QueueTouchMove(0, {250, 320});
    engine::Input::QueueTouchDown(1, {700, 450});
    world.Step();
    for (int i = 1; i <= 30; ++i) {
        engine::Input::QueueTouchMove(1, {700.f + 10 * i, 450});
        world.Step();
    }
    engine::Input::QueueTouchUp(1, {1000, 450});
    engine::Input::QueueTouchUp(0, {250, 320});
    world.Step(3);
    const engine::Vector3 walked = player()->transform().position() - start;
    EXPECT_GT(glm::length(walked), 2.5f);
    EXPECT_GT(walked.x, 0.1f) << "the path bends to the right as the player turns";

    // Fire a burst, then reload by hand.
    Press(kFire, 2);
    Seconds(1.5);
    Release(kFire, 2);
    Seconds(0.5);
    const int left = weapon(3).curClipAmmo;
    EXPECT_LT(left, 30);
    Tap(kReload);
    Seconds(2);
    EXPECT_EQ(weapon(3).curClipAmmo, 30);
    EXPECT_EQ(weapon(3).curAmmo, weapon(3).maxAmmo - (30 - left));

    // To the shotgun and one volley; to the machete and one swing.
    Tap(kSwitch);
    Seconds(1.2);
    EXPECT_EQ(text("Player/HUD/WeaponPanel/WeaponName"), "Pump Shotgun");
    Tap(kFire);
    Seconds(1.5);
    EXPECT_EQ(weapon(2).curClipAmmo, weapon(2).maxClipAmmo - 1);
    Tap(kMelee);
    Seconds(1.2);
    EXPECT_EQ(text("Player/HUD/WeaponPanel/WeaponName"), "Machete");
    Tap(kFire);
    Seconds(1.5);
    EXPECT_FALSE(wc().meleeAttacking);

    // Hurt, healed, then killed.
    health().curHealth = 20;
    wc().TakeHit();
    world.Step();
    EXPECT_TRUE(Find("Player/HUD/Blood/Blood1")->activeSelf());
    Tap(kMedkit);
    world.Step();
    EXPECT_FLOAT_EQ(health().curHealth, 20 + wc().healAmount);
    EXPECT_FALSE(Find("Player/HUD/Blood/Blood1")->activeSelf());
    EXPECT_EQ(text("Player/HUD/MedkitButton/Count/Text"), "0");
    health().curHealth -= 500;
    world.Step();
    EXPECT_TRUE(health().death);
    Seconds(0.5);
    EXPECT_TRUE(anim().IsInState("Dead"));
    EXPECT_FLOAT_EQ(health().curHealth, 0);
}

}  // namespace
}  // namespace playertest
