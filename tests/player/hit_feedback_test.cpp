// Being hit, as the player sees it: the arc toward the attacker, the camera's jolt and the
// low-health frame with its heartbeat, on the real player of the PlayerTest scene.
#include <cmath>

#include "engine/core/haptics.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/enemies/enemy.h"
#include "game/player/camera_kick.h"
#include "game/player/damage_indicator.h"
#include "game/player/low_health_effect.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::Vector3;

TEST(DamageBearing, IsClockwiseFromTheViewsHeading) {
    test::World world;
    GameObject* view = world.engine().CreateObject("View");
    struct Case {
        float yaw;
        Vector3 target;
        float bearing;
    };
    const Case cases[] = {{0, {0, 0, 5}, 0},      {0, {5, 0, 0}, 90}, {0, {0, 0, -5}, 180},
                          {0, {-5, 0, 0}, 270},   {90, {5, 0, 0}, 0}, {90, {0, 0, 5}, 270},
                          {-90, {0, 0, -5}, 270}, {0, {0, 3, 5}, 0},  // height does not count
                          {0, {3, 0, 3}, 45}};
    for (const Case& c : cases) {
        view->transform().SetEulerAngles({0, c.yaw, 0});
        const float b = game::DamageIndicator::BearingOf(view->transform(), c.target);
        EXPECT_NEAR(std::remainder(b - c.bearing, 360.f), 0, 1e-3)
            << "yaw " << c.yaw << " target " << c.target.x << "," << c.target.z;
    }
    // Looking down steeply still has a heading.
    view->transform().SetEulerAngles({60, 0, 0});
    EXPECT_NEAR(game::DamageIndicator::BearingOf(view->transform(), {5, 0, 0}), 90, 1e-3);
}

class HitFeedback : public PlayerWorld {
protected:
    void SetUp() override { world.Step(2); }
    // A zombie stand-in: an object tagged "Enemy" with an Enemy that does nothing by itself.
    GameObject* Zombie(Vector3 offset, int curHealth = 100) {
        GameObject* z = world.engine().CreateObject("Zombie");
        z->tag = "Enemy";
        auto* e = z->AddComponent<game::Enemy>();
        e->curHealth = curHealth;
        e->SetEnabled(false);
        z->transform().SetPosition(player()->transform().position() + offset);
        return z;
    }
    engine::Image& arc(int n) {
        return *Find("Player/HUD/DamageIndicator/Arc" + std::to_string(n))->GetComponent<engine::Image>();
    }
    std::vector<float> LitBearings() {
        std::vector<float> out;
        for (int n = 1; n <= 4; ++n)
            if (arc(n).gameObject().activeSelf()) out.push_back(std::fmod(arc(n).fillOrigin + 30 + 720, 360.f));
        return out;
    }
    void Blow(float damage) {
        health().curHealth -= damage;
        world.Step();
    }
    GameObject* camera() { return Find("Player/Camera"); }
};

TEST_F(HitFeedback, ABlowFromBehindLightsTheBottomArcWhichFadesInASecond) {
    Zombie({0.3f, 0, -1.2f});
    EXPECT_TRUE(LitBearings().empty());
    Blow(10);
    auto lit = LitBearings();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR(lit[0], 180 - 14, 2) << "a little right of straight behind (between 90, right, and 180)";
    const float fresh = arc(1).color.a;
    Seconds(0.6);
    ASSERT_EQ(LitBearings().size(), 1u);
    EXPECT_LT(arc(1).color.a, fresh);
    EXPECT_GT(arc(1).color.a, 0);
    Seconds(0.5);
    EXPECT_TRUE(LitBearings().empty()) << "gone after a second";
}

TEST_F(HitFeedback, TheArcFollowsTheAttackerAsThePlayerTurns) {
    Zombie({0, 0, -1.5f});
    Blow(10);
    player()->transform().Rotate({0, 90, 0});  // turn right: behind is now on the left
    world.Step();
    auto lit = LitBearings();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR(lit[0], 90, 2);
}

TEST_F(HitFeedback, AttackersAreTheNearestLivingZombieAndEachDirectionHasOneArc) {
    GameObject* right = Zombie({1.5f, 0, 0});
    Zombie({-0.8f, 0, 0}, 0);  // a nearer body on the left does not count while a living one is near
    Zombie({0, 0, 30});        // beyond the search radius
    Blow(5);
    Blow(5);
    Blow(0.2f);  // a trickle (vomit) refreshes the same arc
    auto lit = LitBearings();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR(lit[0], 90, 2);
    // The right one is gone: the body on the left is the only one near (a bloater's burst).
    right->SetActive(false);
    Blow(10);
    lit = LitBearings();
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_NEAR(std::min(lit[0], lit[1]), 90, 2);
    EXPECT_NEAR(std::max(lit[0], lit[1]), 270, 2);
}

TEST_F(HitFeedback, NoZombieNearNoArc) {
    Zombie({0, 0, 40});
    Blow(10);
    EXPECT_TRUE(LitBearings().empty());
    health().curHealth += 30;  // healing lights nothing
    world.Step();
    EXPECT_TRUE(LitBearings().empty());
}

TEST_F(HitFeedback, TheCameraJoltsAndSettlesWithoutDrift) {
    Zombie({1.5f, 0, 0});
    const engine::Quaternion before = camera()->transform().localRotation();
    Blow(20);
    auto& kick = *camera()->GetComponent<game::CameraKick>();
    EXPECT_LT(kick.offset().x, -1) << "the view is thrown up";
    EXPECT_GT(kick.offset().y, 1) << "a blow from the right rolls it";
    const engine::Vector3 e = camera()->transform().localEulerAngles();
    EXPECT_GT(std::abs(std::remainder(e.x, 360.f)) + std::abs(std::remainder(e.z, 360.f)), 1);
    Seconds(0.5);
    EXPECT_EQ(kick.offset(), Vector2(0, 0));
    const engine::Quaternion after = camera()->transform().localRotation();
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1, 1e-6) << "back exactly where the look left it";
    // A trickle of damage does not jolt.
    Blow(0.5f);
    EXPECT_EQ(kick.offset(), Vector2(0, 0));
}

TEST_F(HitFeedback, TheJoltComesOffBeforeTheLookCodeReadsTheCamera) {
    // With the look code still (no touch), many jolts in a row leave the camera where it was:
    // none is ever taken for the base of the next.
    Zombie({0, 0, -1.5f});
    const engine::Quaternion before = camera()->transform().localRotation();
    for (int i = 0; i < 10; ++i) {
        Blow(10);
        world.Step(3);
    }
    Seconds(0.5);
    EXPECT_NEAR(std::abs(glm::dot(before, camera()->transform().localRotation())), 1, 1e-6);
}

TEST_F(HitFeedback, LowHealthFramesTheScreenAndTheHeartQuickensAsHealthFalls) {
    auto& effect = *Find("Player/HUD/LowHealth")->GetComponent<game::LowHealthEffect>();
    GameObject* frame = Find("Player/HUD/LowHealth/Frame");
    struct Case {
        float health;
        bool shown;
    };
    health().curHealth = 30;
    Seconds(1);
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(effect.beats(), 0);

    health().curHealth = 24.9f;
    world.Step();
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(effect.beats(), 1) << "the first beat at once";
    int before = effect.beats();
    Seconds(5);
    const int slow = effect.beats() - before;
    health().curHealth = 3;
    before = effect.beats();
    Seconds(5);
    const int fast = effect.beats() - before;
    EXPECT_GE(slow, 4);
    EXPECT_LE(slow, 6);
    EXPECT_GT(fast, slow + 2);

    // The frame pulses: brighter just after a beat than just before the next.
    EXPECT_GT(effect.AlphaAt(0.5f, 0.02f), effect.AlphaAt(0.5f, 0.7f));
    EXPECT_GT(effect.AlphaAt(0, 0.7f), effect.AlphaAt(1, 0.7f)) << "deeper at lower health";

    health().curHealth = 25;
    world.Step();
    EXPECT_FALSE(frame->activeSelf());

    // Dead: the frame stays and the heart stops.
    health().curHealth = 0;
    world.Step();
    before = effect.beats();
    Seconds(3);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_LE(effect.beats() - before, 1);
}

TEST(Haptics, KeepsTheStrongestRequestOfAFrameAndNothingWhenOff) {
    engine::Haptics::Reset();
    float strength = 0, seconds = 0;
    EXPECT_FALSE(engine::Haptics::TakeRequest(strength, seconds));
    engine::Haptics::Pulse(0.3f, 0.05f);
    engine::Haptics::Pulse(0.7f, 0.12f);
    engine::Haptics::Pulse(0.5f, 0.4f);
    ASSERT_TRUE(engine::Haptics::TakeRequest(strength, seconds));
    EXPECT_FLOAT_EQ(strength, 0.7f);
    EXPECT_FLOAT_EQ(seconds, 0.12f);
    EXPECT_FALSE(engine::Haptics::TakeRequest(strength, seconds)) << "taken once";
    engine::Haptics::Pulse(3, 0.1f);  // too strong: the most there is
    ASSERT_TRUE(engine::Haptics::TakeRequest(strength, seconds));
    EXPECT_FLOAT_EQ(strength, 1);
    for (auto [s, t] : {std::pair{0.f, 0.1f}, std::pair{0.5f, 0.f}, std::pair{-1.f, 0.1f}})
        engine::Haptics::Pulse(s, t);
    EXPECT_FALSE(engine::Haptics::TakeRequest(strength, seconds)) << "nothing to play";
    engine::Haptics::enabled = false;
    engine::Haptics::Pulse(0.5f, 0.1f);
    EXPECT_FALSE(engine::Haptics::TakeRequest(strength, seconds));
    engine::Haptics::Reset();
}

TEST_F(HitFeedback, BlowsAskForPulses) {
    engine::Haptics::Reset();
    world.Step();
    const int before = engine::Haptics::requests();
    Blow(0.3f);  // a trickle: none
    EXPECT_EQ(engine::Haptics::requests(), before);
    Blow(10);
    EXPECT_EQ(engine::Haptics::requests(), before + 1);
    health().curHealth += 20;  // healing: none
    world.Step();
    EXPECT_EQ(engine::Haptics::requests(), before + 1);
    engine::Haptics::Reset();
}

}  // namespace
}  // namespace playertest
