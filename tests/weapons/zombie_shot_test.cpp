// Shots on a whole zombie of the game's template shape (the zombie tests' fixture zombie, on the
// game's zombie clips): the aim volume switches its hips on, the shot passes its sense volumes and
// living-body capsule and hits a body part, and the zombie takes the damage and reacts.
#include <string>

#include "enemies/fixture_zombie.h"
#include "engine/core/random.h"
#include "game/enemies/die.h"
#include "support/shipped_assets.h"
#include "weapons/shot_fixture.h"

namespace playertest {
namespace {

class ZombieShots : public Shots {
protected:
    // The game's content with the fixture zombie added as "enemies/Zombie": the world's own content
    // folder holds the zombie template and lies over the shipped folders.
    ZombieShots() {
        world.WriteTemplate("enemies/Zombie", zombiefix::ZombieTemplate({}));
        test::UseAssetsOver(world.assetsDir().string());
    }

    // A zombie `distance` m ahead, facing the player, raised or lowered so that the line of fire
    // (the camera's height) crosses `bone` at the centre of its collider.
    GameObject* SpawnZombie(float distance, float boneCentreHeight) {
        const Vector3 eye = wc().bulletSpawnPoint->transform().position();
        GameObject* z = engine::Instantiate("enemies/Zombie", {eye.x, eye.y - boneCentreHeight, eye.z + distance},
                                            engine::math::Euler(0, 180, 0));
        EXPECT_NE(z, nullptr);
        return z;
    }
};

struct ZombieCase {
    const char* what;
    float boneCentreHeight;  // above the zombie's feet, in the fixture zombie's rest pose
    bool head;
};

void PrintTo(const ZombieCase& c, std::ostream* os) { *os << c.what; }

class ShotOnAZombie : public ZombieShots, public ::testing::WithParamInterface<ZombieCase> {};

TEST_P(ShotOnAZombie, HitsAPartThroughTheSenseVolumesAndTheLivingBody) {
    const ZombieCase& c = GetParam();
    Arm(kPistol, 30, 95, 60);
    Begin();
    GameObject* z = SpawnZombie(8, c.boneCentreHeight);
    ASSERT_NE(z, nullptr);
    auto* enemy = z->GetComponent<game::Enemy>();
    const int health = enemy->curHealth;
    ASSERT_GT(health, 95);
    world.Step(3);
    GameObject* hips = &z->transform().Find("Hips")->gameObject();
    ASSERT_TRUE(hips->activeSelf()) << "a zombie in the aim volume has its parts on";

    FireOnce(kPistol);
    EXPECT_EQ(enemy->curHealth, health - (c.head ? 95 : 30));
    EXPECT_TRUE(enemy->takeHit);
    EXPECT_TRUE(marker());
    EXPECT_NE(Spawned("ImpactBlood"), nullptr);
    ASSERT_TRUE(wc().hittedPart);
    EXPECT_EQ(wc().hittedPart->CompareTag("EnemyHead"), c.head);
    EXPECT_EQ(wc().hittedPart->transform().root().gameObject().GetComponent<game::Enemy>(), enemy);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotOnAZombie,
                         ::testing::Values(ZombieCase{"Chest", 1.1f + 0.26f, false},
                                           ZombieCase{"Head", 1.1f + 0.62f + 0.12f, true}),
                         [](const ::testing::TestParamInfo<ZombieCase>& testInfo) {
                             return std::string(testInfo.param.what);
                         });

}  // namespace
}  // namespace playertest
