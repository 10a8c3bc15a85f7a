// The zombie lists of an arena (ordinary kinds and bosses) name templates whose root carries Enemy:
// anything else would spawn and never die, and the wave would never end.
#include <gtest/gtest.h>

#include "engine/data/validate.h"
#include "support/world.h"

namespace {

TEST(ZombieLists, EveryNamedTemplateMustCarryEnemyOnItsRoot) {
    test::World world;
    world.WriteTemplate("z/walker", R"({"name": "Walker", "tag": "Enemy", "components": [{"type": "Enemy"}]})");
    // An instance of a zombie template is a zombie too.
    world.WriteTemplate("z/variant", R"({"template": "z/walker", "name": "Variant"})");
    // Enemy below the root is not enough: the spawner counts and the death rule look at the root.
    world.WriteTemplate("z/crate",
                        R"({"name": "Crate", "children": [{"name": "Inner", "components": [{"type": "Enemy"}]}]})");
    std::string bosses = R"([{"bossList": ["z/variant"]}, {"bossList": ["z/crate", "z/walker"]})";
    for (int wave = 3; wave <= 20; ++wave) bosses += R"(, {"bossList": []})";
    world.WriteScene("Arena", R"({"objects": [{"name": "Spawner", "components": [{"type": "ArenaSpawner",
        "enemy": ["z/walker", "z/variant", "z/crate"], "bossEnemy": )" +
                                  bosses + "]}]}]}");
    const std::vector<std::string> errors = engine::ValidateContent();
    std::vector<std::string> enemyErrors;
    for (const auto& e : errors)
        if (e.find("has no Enemy") != std::string::npos) enemyErrors.push_back(e);
    EXPECT_EQ(
        enemyErrors,
        (std::vector<std::string>{
            "scenes/Arena.json: /objects/0/components/0/bossEnemy/1/bossList/0: template 'z/crate' has no Enemy on its root object",
            "scenes/Arena.json: /objects/0/components/0/enemy/2: template 'z/crate' has no Enemy on its root object",
        }))
        << testing::PrintToString(errors);
}

}  // namespace
