// Shots on the real player: damage by part, weapon and distance, what each surface shows, misses
// and the push of the part hit (see shot_fixture.h for the set-up).
#include <cmath>
#include <optional>
#include <string>

#include "engine/render/particle_system.h"
#include "game/weapons/muzzle_flash_star.h"
#include "weapons/shot_fixture.h"

namespace playertest {
namespace {

// ---- Damage by weapon, part and distance ----

struct DamageCase {
    const char* what;
    int weapon;
    const char* tag;
    int damage, headshot, range;
    float distance;
    int health;  // before the shot
    int lost;    // health the shot (the whole volley) takes
    // How many metres nearer to the player the collider sits than its part's transform. Left at
    // zero, the two coincide.
    float colliderAhead = 0;
};

// GoogleTest finds this overload through the namespace of DamageCase, so it must stay beside the
// type; without it a failing case would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class ShotDamage : public Shots, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ShotDamage, DependsOnThePartTheWeaponAndTheDistance) {
    const DamageCase& c = GetParam();
    Arm(c.weapon, c.damage, c.headshot, c.range);
    Begin();
    // Pellets stray up to 5 degrees: the pellet weapon's target is wide enough for all five.
    const Vector3 size = c.weapon == kShotgun ? Vector3(14, 14, 0.2f) : Vector3(1, 3, 0.2f);
    // The farthest volley is fired at 60 m, where 5 degrees lead about 5.2 m sideways, inside the
    // 7 m half-width of the large target.
    Zombie z = AddZombie(c.tag, c.distance, size, c.colliderAhead);
    // Health is written directly, which lets a case start below zero: from -5, a hit for 40 must
    // leave -45.
    z.enemy->curHealth = c.health;
    // FireOnce returns in the frame in which the round leaves the clip, so the damage, the hit
    // reaction and the marker must all be there without another step.
    FireOnce(c.weapon);
    EXPECT_EQ(z.enemy->curHealth, c.health - c.lost);
    EXPECT_TRUE(z.enemy->takeHit) << "the hit reaction follows the damage";
    EXPECT_TRUE(marker());
    if (c.weapon == kShotgun) {
        // The last pellet's deviation stays: whole degrees from -5 to 4, no roll.
        const Vector3 e = wc().bulletSpawnRotateTransform->transform().localEulerAngles();
        for (float a : {e.x, e.y}) {
            // An angle may be read back as 355 where -5 was meant; the remainder maps it into -180
            // to 180 before the range is checked.
            const float deg = std::remainder(a, 360.f);
            EXPECT_NEAR(deg, std::round(deg), 1e-3);
            // Rounding comes first so that a float error such as -5.0004 does not fall outside the
            // range.
            EXPECT_GE(std::round(deg), -5);
            EXPECT_LE(std::round(deg), 4);
        }
        EXPECT_NEAR(std::remainder(e.z, 360.f), 0, 1e-3);
    }
}

// The expected losses follow whole-number division. Damage is full up to and including half the
// range and halved past it: range 101 gives a limit of 50, so 50.5 m already counts as far, and
// damage 41 drops to 20. A volley splits its damage over five pellets, each rounded down: 7 gives
// 1 a pellet and 5 in all, and past half the range nothing is left. Head hits start from the
// headshot value instead, so 60 gives 12 a pellet.
INSTANTIATE_TEST_SUITE_P(
    Shots, ShotDamage,
    ::testing::Values(DamageCase{"body near", kPistol, "EnemyPart", 40, 90, 100, 30, 100, 40},
                      DamageCase{"body at exactly half the range", kPistol, "EnemyPart", 40, 90, 100, 50, 100, 40},
                      DamageCase{"body beyond half", kPistol, "EnemyPart", 40, 90, 100, 60, 100, 20},
                      DamageCase{"odd range: half is 50", kPistol, "EnemyPart", 40, 90, 101, 50.5f, 100, 20},
                      DamageCase{"odd damage halves down", kPistol, "EnemyPart", 41, 90, 100, 60, 100, 20},
                      DamageCase{"head near", kPistol, "EnemyHead", 40, 90, 100, 30, 100, 90},
                      DamageCase{"head beyond half", kPistol, "EnemyHead", 40, 90, 100, 60, 100, 45},
                      DamageCase{"already dead still takes it", kPistol, "EnemyPart", 40, 90, 100, 30, -5, 40},
                      // The part's position counts, not where the ray met its collider (20 m ahead here).
                      DamageCase{"far part, near collider", kPistol, "EnemyPart", 40, 90, 100, 60, 100, 20, 40},
                      DamageCase{"five pellets near", kShotgun, "EnemyPart", 50, 90, 100, 30, 100, 5 * 10},
                      DamageCase{"five pellets beyond half", kShotgun, "EnemyPart", 50, 90, 100, 60, 100, 5 * 5},
                      DamageCase{"weak pellets near", kShotgun, "EnemyPart", 7, 90, 100, 30, 100, 5 * 1},
                      DamageCase{"weak pellets beyond half deal nothing", kShotgun, "EnemyPart", 7, 90, 100, 60, 100,
                                 0},
                      DamageCase{"pellets in the head", kShotgun, "EnemyHead", 7, 60, 100, 30, 100, 5 * 12}),
    [](const ::testing::TestParamInfo<DamageCase>& testInfo) {
        std::string n = testInfo.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "odd range:
        // half is 50" becomes "odd_range__half_is_50". Descriptions must still differ after this
        // replacement, as duplicate names are refused.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---- The flash and the spent case ----

TEST_F(Shots, EachShotFlashesAStarAtANewTurnAndThrowsOutACase) {
    Arm(kPistol, 40, 90, 100);
    Begin();
    const std::string gun = "Player/Camera/Recoil/Sway/Arms/WeaponHolder/Weapon0/";
    // One star object is watched through both shots: it is switched on and off, not spawned anew.
    GameObject* star = Find(gun + "Muzzle/Star");
    auto& flash = *Find(gun + "Muzzle")->GetComponent<game::MuzzleFlashStar>();
    auto& cases = *Find(gun + "Ejector")->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(star->activeSelf());
    FireOnce(kPistol);
    EXPECT_TRUE(star->activeSelf()) << "in the frames of the shot";
    EXPECT_EQ(flash.flashes(), 1);
    EXPECT_EQ(cases.particleCount(), 1);
    // Kept as a copy, because the second shot turns the same star.
    const engine::Quaternion firstTurn = star->transform().localRotation();
    Seconds(0.3);
    EXPECT_FALSE(star->activeSelf()) << "gone with the flash";
    EXPECT_EQ(cases.particleCount(), 1) << "the case still falls";
    Seconds(0.6);
    FireOnce(kPistol);
    EXPECT_EQ(flash.flashes(), 2);
    // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
    // treats turns less than about half a degree apart as equal.
    EXPECT_LT(std::abs(glm::dot(firstTurn, star->transform().localRotation())), 0.99999f) << "a new turn";
    // The revolver keeps its cases in the cylinder.
    EXPECT_EQ(world.engine().Find("Player/Camera/Recoil/Sway/Arms/WeaponHolder/Weapon4/Ejector"), nullptr);
}

// ---- What each surface shows ----

struct SurfaceCase {
    // A tag beginning with "Enemy" makes the test build a zombie; others become a slab, and an
    // empty one leaves the slab's tag unset.
    const char* tag;
    bool bloodEffects;
    const char* effect;  // the copy spawned at the hit, or null
    bool marker;         // hit marker after the shot
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << '"' << c.tag << "\" blood " << c.bloodEffects; }

class ShotSurfaces : public Shots, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(ShotSurfaces, SpawnTheirEffectAlongTheNormalAndSetTheHitMarker) {
    const SurfaceCase& c = GetParam();
    Arm(kPistol, 40, 90, 100);
    Begin(c.bloodEffects);
    const bool zombie = std::string(c.tag).starts_with("Enemy");
    // The surface is turned, so that "along the normal" is not simply back at the shooter.
    constexpr float kYaw = 30;
    // Filled for zombie cases only, and kept so that the health can be checked after the effects.
    std::optional<Zombie> z;
    if (zombie) {
        z = AddZombie(c.tag, 10);
        // Only the part turns, about its own centre, so it stays 10 m ahead.
        z->part->transform().SetEulerAngles({0, kYaw, 0});
    } else {
        AddSurface(c.tag, 10, kYaw);
    }
    Find(kHitMarker)->SetActive(!c.marker);  // the shot must change it
    const bool head = std::string(c.tag) == "EnemyHead";
    // Also starts opposite to the expected state: a head hit must switch it on, and a body, wall
    // or untagged hit must switch it off.
    Find(kHeadHitMarker)->SetActive(!head);
    FireOnce(kPistol);

    EXPECT_NE(Spawned("BulletTracer"), nullptr) << "every shot has its tracer";
    EXPECT_EQ(marker(), c.marker);
    EXPECT_EQ(headMarker(), head) << "the head marker shows for head hits only";
    // All four names are looked up in each case, so a wrong or additional effect fails as well as
    // a lacking one.
    for (const char* name : {"ImpactWall", "ImpactGround", "ImpactWood", "ImpactBlood"}) {
        GameObject* e = Spawned(name);
        if (!c.effect || std::string(name) != c.effect) {
            EXPECT_EQ(e, nullptr) << name;
            continue;
        }
        ASSERT_NE(e, nullptr) << name;
        // With a yaw of 30 degrees the near face looks along (-0.5, 0, -0.87). An effect that
        // merely faced back at the shooter would give a dot product of 0.87 and fail.
        const Vector3 normal = engine::math::Euler({0, kYaw, 0}) * Vector3(0, 0, -1);
        EXPECT_NEAR(glm::dot(e->transform().forward(), normal), 1, 1e-4) << "faces out of the surface";
        // One tolerance serves both targets: on the centre line the turned slab's face lies at
        // about 9.71 m and the thinner body part's at about 9.88 m.
        EXPECT_NEAR(e->transform().position().z, kPlayerAt.z + 9.8f, 0.2f) << "at the hit point";
    }
    if (z) {
        // At 10 m the target is well within half of the 100 m range, so the full damage applies.
        const int lost = std::string(c.tag) == "EnemyHead" ? 90 : 40;
        EXPECT_EQ(z->enemy->curHealth, 100 - lost) << "damage does not depend on the blood setting";
    }
    // Tracer and impact copies remove themselves when they are over.
    Seconds(1.5);
    for (const char* name : {"BulletTracer", "ImpactWall", "ImpactGround", "ImpactWood", "ImpactBlood"})
        EXPECT_EQ(Spawned(name), nullptr) << name << " outlived its effect";
}

// Switching blood off removes only the blood effect: zombies still set the marker, and walls and
// wood keep their impacts. The untagged slab is a hit without any impact effect, and it still
// clears the marker.
INSTANTIATE_TEST_SUITE_P(Shots, ShotSurfaces,
                         ::testing::Values(SurfaceCase{"Wall", true, "ImpactWall", false},
                                           SurfaceCase{"Ground", true, "ImpactGround", false},
                                           SurfaceCase{"Wood", true, "ImpactWood", false},
                                           SurfaceCase{"Wall", false, "ImpactWall", false},
                                           SurfaceCase{"Wood", false, "ImpactWood", false},
                                           SurfaceCase{"EnemyPart", true, "ImpactBlood", true},
                                           SurfaceCase{"EnemyHead", true, "ImpactBlood", true},
                                           SurfaceCase{"EnemyPart", false, nullptr, true},
                                           SurfaceCase{"", true, nullptr, false}),
                         [](const ::testing::TestParamInfo<SurfaceCase>& testInfo) {
                             // An empty tag would otherwise leave a name that starts with an
                             // underscore.
                             std::string n = *testInfo.param.tag ? testInfo.param.tag : "Untagged";
                             return n + (testInfo.param.bloodEffects ? "_BloodOn" : "_BloodOff");
                         });

TEST_F(Shots, ATargetBeyondTheRangeIsNotHitAndTheMarkerKeepsItsState) {
    Arm(kPistol, 40, 90, 100);
    Begin();
    // The part's near face is at 100.4 m, just out of range, while the living-body capsule at 99.5
    // m is within it and must not count as a hit either.
    Zombie z = AddZombie("EnemyPart", 100.5f);
    AddSurface("Wall", 101);
    // Both starting states are needed to show that a miss neither shows nor hides the marker,
    // unlike a wall hit, which hides it.
    for (bool shown : {true, false}) {
        Find(kHitMarker)->SetActive(shown);
        FireOnce(kPistol);
        EXPECT_EQ(marker(), shown);
        EXPECT_EQ(z.enemy->curHealth, 100);
        EXPECT_EQ(Spawned("ImpactWall"), nullptr);
        EXPECT_NE(Spawned("BulletTracer"), nullptr) << "a miss still has its tracer";
        // Lets the first tracer disappear, so that the next round finds only its own.
        Seconds(1.5);
    }
}

class ShotPush : public Shots, public ::testing::WithParamInterface<int> {};

TEST_P(ShotPush, ThePartHitIsPushedOnceAMomentLater) {
    const int number = GetParam();
    // Only the slot is chosen here; damage and range keep the values the save already holds, since
    // the push is checked against the weapon's own power.
    upgrades().weapon1 = number;
    Begin();
    Zombie z = AddZombie("EnemyPart", 10, {14, 14, 0.2f});
    auto* rb = z.part->GetComponent<engine::Rigidbody>();
    FireOnce(number);
    EXPECT_EQ(wc().hittedPart.get(), z.part);
    // An exact comparison works because the part has no gravity and has been at rest since it was
    // made.
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0)) << "not before 0.03 s";
    Seconds(0.1);
    EXPECT_FALSE(wc().hittedPart);
    // One impulse along the player's forward: power / mass, however many pellets hit.
    ASSERT_GT(wc().weaponPower, 0);
    // AddZombie gives the part a mass of 2, so the speed is half the power; a push for each of
    // five pellets would give five times that.
    const Vector3 expected = player()->transform().forward() * (static_cast<float>(wc().weaponPower) / rb->mass);
    EXPECT_NEAR(rb->velocity().z, expected.z, 1e-3);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotPush, ::testing::Values(kPistol, kShotgun),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                             return std::string(testInfo.param == kPistol ? "SingleShot" : "Volley");
                         });

TEST_F(Shots, AVolleyPushesOnlyThePartHitLast) {
    upgrades().weapon1 = kShotgun;
    Begin();
    // Two parts of one zombie side by side: the pellets hit both.
    Zombie left = AddZombie("EnemyPart", 10, {7, 14, 0.2f}, 0, -3.5f);
    // The two targets meet at x = 0 and together span -7 to 7 m, the same width as the single
    // volley target.
    Zombie right = AddZombie("EnemyPart", 10, {7, 14, 0.2f}, 0, 3.5f);
    FireOnce(kShotgun);
    // Must be read before time passes, because the reference is cleared once the push is given.
    GameObject* last = wc().hittedPart.get();
    ASSERT_TRUE(last == left.part || last == right.part);
    Seconds(0.1);
    // Divided by the mass of 2 that AddZombie sets.
    const float push = static_cast<float>(wc().weaponPower) / 2;
    const float l = left.part->GetComponent<engine::Rigidbody>()->velocity().z;
    const float r = right.part->GetComponent<engine::Rigidbody>()->velocity().z;
    // Which side is hit last varies with the pellets' spread, so the expected speeds are assigned
    // by the part remembered above.
    EXPECT_NEAR(last == left.part ? l : r, push, 1e-3);
    EXPECT_NEAR(last == left.part ? r : l, 0, 1e-3);
    // Each target has its own health of 100. How the pellets divide between them is not fixed, so
    // only the sum is checked.
    EXPECT_LT(left.enemy->curHealth + right.enemy->curHealth, 200);
}

// Content that breaks the rule that every part names its zombie: the part is still hit (marker,
// push), and nothing else is touched.
TEST_F(Shots, APartWithoutItsZombieIsHitButHurtsNobody) {
    Arm(kPistol, 40, 90, 100);
    Begin();
    Zombie z = AddZombie("EnemyPart", 10);
    engine::Destroy(z.part->GetComponent<game::Base>());
    // A frame passes between the removal and the shot, so that the shot meets a part that no
    // longer has its Base.
    world.Step();
    FireOnce(kPistol);
    // The part is still a child of the zombie's root, so unchanged health shows that damage goes
    // through Base and not up the hierarchy.
    EXPECT_EQ(z.enemy->curHealth, 100);
    EXPECT_TRUE(marker());
    Seconds(0.1);
    EXPECT_GT(z.part->GetComponent<engine::Rigidbody>()->velocity().z, 0);
}

}  // namespace
}  // namespace playertest
