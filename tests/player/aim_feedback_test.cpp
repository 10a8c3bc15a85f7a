// Crosshair spread, recoil kicks and settling, and weapon sway, in small worlds of their own; the
// widest spread the weapon controller sets, on the real player.
#include <cmath>

#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/recoil.h"
#include "game/player/weapon_sway.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::math::ToEuler;

// Brings an Euler angle from 0 to 360 into the range around zero, so that a small turn the other
// way compares as a small negative number: 358 becomes -2, while 180 stays 180.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// A crosshair with its four arms as children. The constructor takes no step, so a test can still
// change the fields before the first frame.
struct CrosshairWorld {
    test::World world;
    game::TheCrosshair* crosshair;
    engine::RectTransform *left, *right, *up, *down;
    explicit CrosshairWorld(bool resizeable) {
        GameObject* o = world.engine().CreateObject("Crosshair");
        auto arm = [&](const char* n) {
            return world.engine().CreateObject(n, &o->transform())->AddComponent<engine::RectTransform>();
        };
        left = arm("L");
        right = arm("R");
        up = arm("U");
        down = arm("D");
        crosshair = o->AddComponent<game::TheCrosshair>();
        crosshair->resizeable = resizeable;
        crosshair->resizedSpread = 35;
        crosshair->LeftCrosshair = left;
        crosshair->RightCrosshair = right;
        crosshair->UpCrosshair = up;
        crosshair->DownCrosshair = down;
    }
};

TEST(TheCrosshair, WidensToTheWidestSpreadAndClosesAgain) {
    CrosshairWorld w(true);
    w.world.Step();
    EXPECT_FLOAT_EQ(w.crosshair->spread, 10);
    w.crosshair->SetRisizing(true);
    // One frame must land strictly between rest and widest: the spread eases outwards and does not
    // jump.
    w.world.Step(1);
    EXPECT_GT(w.crosshair->spread, 10);
    EXPECT_LT(w.crosshair->spread, 35);
    w.world.Step(300);
    EXPECT_NEAR(w.crosshair->spread, 35, 1e-3);
    // Together with the line above: it comes within a thousandth of 35 and does not overshoot.
    EXPECT_LE(w.crosshair->spread, 35);
    EXPECT_EQ(w.left->anchoredPosition, engine::Vector2(w.crosshair->spread, 0));
    EXPECT_EQ(w.right->anchoredPosition, engine::Vector2(-w.crosshair->spread, 0));
    EXPECT_EQ(w.up->anchoredPosition, engine::Vector2(0, w.crosshair->spread));
    EXPECT_EQ(w.down->anchoredPosition, engine::Vector2(0, -w.crosshair->spread));
    // A narrower weapon in hand cuts the spread at once.
    w.crosshair->resizedSpread = 20;
    w.world.Step();
    // Exact after a single frame: going from 35 to a limit of 20 is a cut, unlike the eased
    // closing below, which takes many frames to reach 10.
    EXPECT_FLOAT_EQ(w.crosshair->spread, 20);
    w.crosshair->SetRisizing(false);
    w.world.Step(300);
    EXPECT_NEAR(w.crosshair->spread, 10, 1e-3);
    EXPECT_GE(w.crosshair->spread, 10);
}

TEST(TheCrosshair, WithoutResizingTheArmsStayAtRest) {
    CrosshairWorld w(false);
    w.crosshair->SetRisizing(true);
    w.world.Step(120);
    EXPECT_FLOAT_EQ(w.crosshair->spread, 10);
    // The arms are still placed at the resting spread of 10, even though the widening was asked
    // for.
    EXPECT_EQ(w.left->anchoredPosition, engine::Vector2(10, 0));
}

TEST(TheCrosshair, ASwitchedOffCrosshairIsNotUpdated) {
    CrosshairWorld w(true);
    w.world.Step();
    // The order matters: the crosshair is disabled before the widening is asked for, so no frame
    // can act on the request.
    w.crosshair->SetEnabled(false);
    w.crosshair->SetRisizing(true);
    w.world.Step(60);
    EXPECT_FLOAT_EQ(w.crosshair->spread, 10);
}

// A Recoil alone in its world. The fixed seed makes the random kicks the same in every run, which
// the test of their widest reach relies on.
struct RecoilWorld {
    test::World world;
    game::Recoil* recoil;
    RecoilWorld() {
        engine::Random::InitState(3);
        recoil = world.engine().CreateObject("ShotOrigin")->AddComponent<game::Recoil>();
        recoil->maxRecoil = 2;
        recoil->recoilPower = 0.5f;
    }
};

TEST(Recoil, KicksWanderWithinTheBoundAndStepBackFromOutside) {
    RecoilWorld w;
    float widest = 0;
    for (int i = 0; i < 2000; ++i) {
        w.recoil->ApplyRecoil();
        widest = std::max({widest, std::abs(w.recoil->RotationX), std::abs(w.recoil->RotationY)});
    }
    // The limit is maxRecoil 2 plus one recoilPower of 0.5: a kick may carry the angle past the
    // bound, but by no more than that.
    EXPECT_LE(widest, 2.5f);
    EXPECT_GT(widest, 1.5f) << "the kick does wander";
    EXPECT_TRUE(w.recoil->hasRecoil);
    w.recoil->RotationY = 2.3f;
    w.recoil->RotationX = -2.3f;
    w.recoil->ApplyRecoil();
    // From outside the bound the next kick is not random: each axis steps one whole degree towards
    // zero, from 2.3 to 1.3 and from -2.3 to -1.3.
    EXPECT_NEAR(w.recoil->RotationY, 1.3f, 1e-5);
    EXPECT_NEAR(w.recoil->RotationX, -1.3f, 1e-5);
}

TEST(Recoil, SmallKicksSnapToZeroAndLargeOnesSettleAtThreeDegreesASecond) {
    RecoilWorld w;
    w.recoil->RotationY = 0.8f;
    w.recoil->RotationX = -0.8f;
    w.world.Step();
    // At 0.8 the angle is under one degree, so it goes straight to zero; at three degrees a second
    // one frame would take off only 0.05.
    EXPECT_EQ(w.recoil->RotationY, 0);
    EXPECT_EQ(w.recoil->RotationX, 0);

    w.recoil->RotationY = 2;
    w.world.Step(18);  // 0.3 s: 2 - 0.9 = 1.1, still above 1
    EXPECT_GT(w.recoil->RotationY, 1);
    // 21 frames are 0.35 s: 2 - 1.05 = 0.95, which is under 1 and so snaps to zero.
    w.world.Step(3);  // about a third of a second in all
    EXPECT_EQ(w.recoil->RotationY, 0);

    // While a kick is active nothing settles.
    w.recoil->RotationY = 2;
    w.recoil->hasRecoil = true;
    w.world.Step(60);
    EXPECT_FLOAT_EQ(w.recoil->RotationY, 2);
}

TEST(Recoil, TheShotOriginTurnsTowardsTheKick) {
    RecoilWorld w;
    w.recoil->Speed = 10;
    // With the kick held active nothing settles, so the target stays put while the rotation closes
    // in on it.
    w.recoil->hasRecoil = true;
    w.recoil->RotationY = 2;      // pitch
    w.recoil->RotationX = -1.5f;  // yaw
    // RotationY ends up as the turn about x and RotationX as the turn about y, hence the crossed
    // names in the checks.
    w.world.Step(120);
    const engine::Vector3 e = ToEuler(w.recoil->transform().localRotation());
    EXPECT_NEAR(Signed(e.x), 2, 1e-2);
    EXPECT_NEAR(Signed(e.y), -1.5f, 1e-2);
}

TEST(WeaponSway, LeansAgainstTheDragByAtMostTenDegreesAndSwingsBack) {
    test::World world;
    GameObject* area = world.engine().CreateObject("LookArea");
    auto* field = area->AddComponent<game::FixedTouchField>();
    GameObject* holder = world.engine().CreateObject("Holder");
    auto* sway = holder->AddComponent<game::WeaponSway>();
    sway->touchField = field;
    sway->swayX = 0.5f;
    sway->swayY = 0.5f;
    sway->Speed = 30;
    // A fast drag right and up: beyond the bound on both axes.
    field->OnPointerDown(engine::PointerEvent{-1, {100, 100}, false});
    // The pointer moves another 60 px every frame, because the lean answers to movement: a finger
    // at rest would let the weapon swing back before it is measured.
    for (int i = 0; i < 30; ++i) {
        engine::Input::QueueMouseMove({100.f + 60 * (i + 1), 100.f + 60 * (i + 1)});
        world.Step();
    }
    engine::Vector3 e = ToEuler(holder->transform().localRotation());
    EXPECT_NEAR(Signed(e.y), 10, 0.05) << "yaw follows a drag to the right";
    EXPECT_NEAR(Signed(e.x), -10, 0.05) << "a drag up pitches the weapon up";
    field->OnPointerUp(engine::PointerEvent{-1, {0, 0}, false});
    world.Step(60);
    e = ToEuler(holder->transform().localRotation());
    EXPECT_NEAR(Signed(e.x), 0, 0.05);
    EXPECT_NEAR(Signed(e.y), 0, 0.05);
}

// Adds nothing to PlayerWorld; it only gives these tests a suite name of their own.
class WidestSpread : public PlayerWorld {};

TEST_F(WidestSpread, FollowsTheWeaponsMaxRecoilAndIsFixedForTheMachete) {
    upgrades().weapon1 = 0;
    upgrades().weapon[0].weaponLevel = 2;  // maxRecoil 1
    world.Step(2);
    auto* crosshair = Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>();
    // The expected 35 below is 1 * 35, so the test first makes sure that this weapon level really
    // has a maxRecoil of 1.
    ASSERT_FLOAT_EQ(weapon(0).maxRecoil, 1);
    EXPECT_FLOAT_EQ(crosshair->resizedSpread, 35);
    Tap(kSwitch);
    // Time for the weapon change to finish, since the spread follows the weapon in hand.
    Seconds(1.2);
    world.Step();
    EXPECT_FLOAT_EQ(crosshair->resizedSpread, weapon(1).maxRecoil * 35);
    Tap(kMelee);
    Seconds(1.2);
    // The machete gets 35 outright, not a maxRecoil times 35.
    EXPECT_FLOAT_EQ(crosshair->resizedSpread, 35);
}

}  // namespace
}  // namespace playertest
