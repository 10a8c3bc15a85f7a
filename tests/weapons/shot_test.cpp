// Shots on the real player: the fire clips' own events cast the rays; zombie parts and tagged
// surfaces are set up in the air in front of it (the player hangs still 50 m up, above the yard's
// walls, so pellets that stray a few degrees still meet nothing but the targets).
#include <cmath>
#include <optional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "game/enemies/base.h"
#include "game/enemies/enemy.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::Vector3;

constexpr int kPistol = 0;   // single shot
constexpr int kShotgun = 2;  // five pellets a cartridge
constexpr const char* kHitMarker = "Player/HUD/Crosshair/HitMarker";
const Vector3 kPlayerAt{0, 50, 0};

struct Zombie {
    GameObject* root = nullptr;
    GameObject* part = nullptr;
    game::Enemy* enemy = nullptr;
};

class Shots : public PlayerWorld {
protected:
    // Effects play out as in the game, where particles simulate on every back end.
    Shots() { world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine())); }

    // Before the first frame: the weapon in slot 1 and its values at every level.
    void Arm(int number, int damage, int headshot, int range) {
        upgrades().weapon1 = number;
        auto& w = upgrades().weapon[number];
        w.damage = {damage, damage, damage, damage};
        w.headshotDamage = {headshot, headshot, headshot, headshot};
        w.range = {range, range, range, range};
    }
    // The player hangs still high up, facing +z; two frames let the level start.
    void Begin(bool bloodEffects = true) {
        save().bloodEffects = bloodEffects;
        player()->GetComponent<engine::Rigidbody>()->isKinematic = true;
        player()->transform().SetPosition(kPlayerAt);
        world.Step(2);
        ASSERT_EQ(player()->transform().position(), kPlayerAt);
    }

    // A zombie whose one body part (tagged `tag`, layer 12) has its position `distance` m ahead of
    // the player; its collider, `size` across, sits `colliderAhead` m ahead of that position. The
    // living-body capsule (layer 11) stands in the shot's way: shots must pass it.
    Zombie AddZombie(const std::string& tag, float distance, Vector3 size = {1, 3, 0.2f}, float colliderAhead = 0,
                     float x = 0) {
        Zombie z;
        z.root = engine::CreateObject("Zombie");
        z.root->tag = "Enemy";
        z.root->layer = 11;
        z.root->transform().SetPosition(kPlayerAt + Vector3(0, 0, distance - 1));
        auto* body = z.root->AddComponent<engine::CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 4;
        z.enemy = z.root->AddComponent<game::Enemy>();
        // Only its health and hit reaction take part here: no chase, no senses.
        z.enemy->SetEnabled(false);
        z.part = engine::CreateObject("Part", &z.root->transform());
        z.part->tag = tag;
        z.part->layer = 12;
        z.part->transform().SetPosition(kPlayerAt + Vector3(x, 0, distance));
        auto* box = z.part->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->center = {0, 0, -colliderAhead};
        auto* rb = z.part->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->mass = 2;
        z.part->AddComponent<game::Base>()->baseParent = z.root;
        return z;
    }
    // A level surface: a slab facing the player `distance` m ahead, turned `yaw` degrees.
    GameObject* AddSurface(const std::string& tag, float distance, float yaw = 0) {
        GameObject* s = engine::CreateObject("Surface");
        if (!tag.empty()) s->tag = tag;
        s->transform().SetPosition(kPlayerAt + Vector3(0, 0.7f, distance));
        s->transform().SetEulerAngles({0, yaw, 0});
        s->AddComponent<engine::BoxCollider>()->size = {6, 6, 0.5f};
        return s;
    }

    // Holds fire until the clip loses a round (the shot's frame), then lets go.
    void FireOnce(int number) {
        const int before = weapon(number).curClipAmmo;
        Press(kFire);
        for (int i = 0; i < 120 && weapon(number).curClipAmmo == before; ++i) world.Step();
        Release(kFire);
        ASSERT_EQ(weapon(number).curClipAmmo, before - 1) << "one cartridge per shot or volley";
        ASSERT_EQ(wc().curClipAmmo, before - 1);
    }
    bool marker() { return Find(kHitMarker)->activeSelf(); }
    GameObject* Spawned(const char* name) { return world.engine().Find(name); }
};

// ---- Damage by weapon, part and distance ----

struct DamageCase {
    const char* what;
    int weapon;
    const char* tag;
    int damage, headshot, range;
    float distance;
    int health;  // before the shot
    int lost;    // health the shot (the whole volley) takes
    float colliderAhead = 0;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class ShotDamage : public Shots, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ShotDamage, DependsOnThePartTheWeaponAndTheDistance) {
    const DamageCase& c = GetParam();
    Arm(c.weapon, c.damage, c.headshot, c.range);
    Begin();
    // Pellets stray up to 5 degrees: the pellet weapon's target is wide enough for all five.
    const Vector3 size = c.weapon == kShotgun ? Vector3(14, 14, 0.2f) : Vector3(1, 3, 0.2f);
    Zombie z = AddZombie(c.tag, c.distance, size, c.colliderAhead);
    z.enemy->curHealth = c.health;
    FireOnce(c.weapon);
    EXPECT_EQ(z.enemy->curHealth, c.health - c.lost);
    EXPECT_TRUE(marker());
    if (c.weapon == kShotgun) {
        // The last pellet's deviation stays: whole degrees from -5 to 4, no roll.
        const Vector3 e = wc().bulletSpawnRotateTransform->transform().localEulerAngles();
        for (float a : {e.x, e.y}) {
            const float deg = std::remainder(a, 360.f);
            EXPECT_NEAR(deg, std::round(deg), 1e-3);
            EXPECT_GE(std::round(deg), -5);
            EXPECT_LE(std::round(deg), 4);
        }
        EXPECT_NEAR(std::remainder(e.z, 360.f), 0, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, ShotDamage,
    ::testing::Values(
        DamageCase{"body near", kPistol, "EnemyPart", 40, 90, 100, 30, 100, 40},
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
        DamageCase{"weak pellets beyond half deal nothing", kShotgun, "EnemyPart", 7, 90, 100, 60, 100, 0},
        DamageCase{"pellets in the head", kShotgun, "EnemyHead", 7, 60, 100, 30, 100, 5 * 12}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---- What each surface shows ----

struct SurfaceCase {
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
    std::optional<Zombie> z;
    if (zombie) {
        z = AddZombie(c.tag, 10);
        z->part->transform().SetEulerAngles({0, kYaw, 0});
    } else {
        AddSurface(c.tag, 10, kYaw);
    }
    Find(kHitMarker)->SetActive(!c.marker);  // the shot must change it
    FireOnce(kPistol);

    EXPECT_NE(Spawned("BulletTracer"), nullptr) << "every shot has its tracer";
    EXPECT_EQ(marker(), c.marker);
    for (const char* name : {"ImpactWall", "ImpactGround", "ImpactWood", "ImpactBlood"}) {
        GameObject* e = Spawned(name);
        if (!c.effect || std::string(name) != c.effect) {
            EXPECT_EQ(e, nullptr) << name;
            continue;
        }
        ASSERT_NE(e, nullptr) << name;
        const Vector3 normal = engine::math::Euler({0, kYaw, 0}) * Vector3(0, 0, -1);
        EXPECT_NEAR(glm::dot(e->transform().forward(), normal), 1, 1e-4) << "faces out of the surface";
        EXPECT_NEAR(e->transform().position().z, kPlayerAt.z + 9.8f, 0.2f) << "at the hit point";
    }
    if (z) {
        const int lost = std::string(c.tag) == "EnemyHead" ? 90 : 40;
        EXPECT_EQ(z->enemy->curHealth, 100 - lost) << "damage does not depend on the blood setting";
    }
    // Tracer and impact copies remove themselves when they are over.
    Seconds(1.5);
    for (const char* name : {"BulletTracer", "ImpactWall", "ImpactGround", "ImpactWood", "ImpactBlood"})
        EXPECT_EQ(Spawned(name), nullptr) << name << " outlived its effect";
}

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
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) {
                             std::string n = *info.param.tag ? info.param.tag : "Untagged";
                             return n + (info.param.bloodEffects ? "_BloodOn" : "_BloodOff");
                         });

TEST_F(Shots, ATargetBeyondTheRangeIsNotHitAndTheMarkerKeepsItsState) {
    Arm(kPistol, 40, 90, 100);
    Begin();
    Zombie z = AddZombie("EnemyPart", 100.5f);
    AddSurface("Wall", 101);
    for (bool shown : {true, false}) {
        Find(kHitMarker)->SetActive(shown);
        FireOnce(kPistol);
        EXPECT_EQ(marker(), shown);
        EXPECT_EQ(z.enemy->curHealth, 100);
        EXPECT_EQ(Spawned("ImpactWall"), nullptr);
        EXPECT_NE(Spawned("BulletTracer"), nullptr) << "a miss still has its tracer";
        Seconds(1.5);
    }
}

class ShotPush : public Shots, public ::testing::WithParamInterface<int> {};

TEST_P(ShotPush, ThePartHitIsPushedOnceAMomentLater) {
    const int number = GetParam();
    upgrades().weapon1 = number;
    Begin();
    Zombie z = AddZombie("EnemyPart", 10, {14, 14, 0.2f});
    auto* rb = z.part->GetComponent<engine::Rigidbody>();
    FireOnce(number);
    EXPECT_EQ(wc().hittedPart.get(), z.part);
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0)) << "not before 0.03 s";
    Seconds(0.1);
    EXPECT_FALSE(wc().hittedPart);
    // One impulse along the player's forward: power / mass, however many pellets hit.
    ASSERT_GT(wc().weaponPower, 0);
    const Vector3 expected = player()->transform().forward() * (static_cast<float>(wc().weaponPower) / rb->mass);
    EXPECT_NEAR(rb->velocity().z, expected.z, 1e-3);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotPush, ::testing::Values(kPistol, kShotgun),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kPistol ? "SingleShot" : "Volley");
                         });

TEST_F(Shots, AVolleyPushesOnlyThePartHitLast) {
    upgrades().weapon1 = kShotgun;
    Begin();
    // Two parts of one zombie side by side: the pellets hit both.
    Zombie left = AddZombie("EnemyPart", 10, {7, 14, 0.2f}, 0, -3.5f);
    Zombie right = AddZombie("EnemyPart", 10, {7, 14, 0.2f}, 0, 3.5f);
    FireOnce(kShotgun);
    GameObject* last = wc().hittedPart.get();
    ASSERT_TRUE(last == left.part || last == right.part);
    Seconds(0.1);
    const float push = static_cast<float>(wc().weaponPower) / 2;
    const float l = left.part->GetComponent<engine::Rigidbody>()->velocity().z;
    const float r = right.part->GetComponent<engine::Rigidbody>()->velocity().z;
    EXPECT_NEAR(last == left.part ? l : r, push, 1e-3);
    EXPECT_NEAR(last == left.part ? r : l, 0, 1e-3);
    EXPECT_LT(left.enemy->curHealth + right.enemy->curHealth, 200);
}

}  // namespace
}  // namespace playertest
