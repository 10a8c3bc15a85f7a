// Shots on a whole zombie of the game's template shape (the zombie tests' fixture zombie, on the
// game's zombie clips): the aim volume switches its hips on, the shot passes its sense volumes and
// living-body capsule and hits a body part, and the zombie takes the damage and reacts.
#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "enemies/fixture_zombie.h"
#include "game/enemies/die.h"
#include "weapons/shot_fixture.h"

namespace playertest {
namespace {

namespace fs = std::filesystem;

class ZombieShots : public Shots {
protected:
    // The game's content with the fixture zombie added as "enemies/Zombie": the world's own content
    // folder links every shipped folder and holds the zombie template beside them.
    ZombieShots() {
        const fs::path shipped = SHAMBLE_ASSETS_DIR;
        const fs::path mine = world.assetsDir();
        for (const auto& e : fs::directory_iterator(shipped)) {
            if (!e.is_directory()) continue;
            if (e.path().filename() == "templates") {
                // Folders of templates are made here and their files linked one by one: a linked
                // folder would take the fixture zombie into the shipped templates/enemies/.
                fs::create_directories(mine / "templates");
                for (const auto& t : fs::directory_iterator(e.path())) {
                    const fs::path here = mine / "templates" / t.path().filename();
                    if (fs::exists(here)) continue;
                    if (!t.is_directory()) {
                        fs::create_symlink(t.path(), here);
                        continue;
                    }
                    fs::create_directories(here);
                    for (const auto& f : fs::directory_iterator(t.path())) fs::create_symlink(f.path(), here / f.path().filename());
                }
            } else if (!fs::exists(mine / e.path().filename())) {
                fs::create_directory_symlink(e.path(), mine / e.path().filename());
            }
        }
        world.WriteTemplate("enemies/Zombie", zombiefix::ZombieTemplate({}));
        engine::Application::SetAssetsPath(mine.string());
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
                         [](const ::testing::TestParamInfo<ZombieCase>& testInfo) { return std::string(testInfo.param.what); });

}  // namespace
}  // namespace playertest
