#include "game/state/register_state.h"

#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/data/validate.h"
#include "game/state/assaign_text.h"
#include "game/state/first_scene_load.h"
#include "game/state/loading_screen_control.h"
#include "game/state/menu_buttons.h"
#include "game/state/pickup_item_text.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"

namespace game {
namespace {

constexpr const char* kControllerTemplate = "state/GameController";

// The authored record of a new player must be one the game can start with, and the counters beside
// it must agree with it: a mistake here would only show on a fresh install.
void CheckNewPlayerRecord(std::vector<std::string>& errors) {
    const std::string file = std::string("templates/") + kControllerTemplate + ".json";
    std::string error;
    // Without the template there is nothing to check here; scenes that use it report it missing.
    auto t = engine::Assets::Load<engine::Template>(kControllerTemplate, error);
    if (!t) return;
    engine::Engine world{engine::Engine::Inert{}};
    engine::ReadContext ctx(t->file);
    engine::ObjectBuilder builder(world, ctx);
    engine::GameObject* root = builder.BuildTemplate(*t, nullptr);
    if (!root) return;  // the template's own errors are reported by the general check
    auto fail = [&](const std::string& what) { errors.push_back(file + ": " + what); };
    if (root->tag != "GameController") fail("the game controller must be tagged \"GameController\"");
    const SaveData* save = root->GetComponent<SaveData>();
    const PlayerStats* stats = root->GetComponent<PlayerStats>();
    if (!save || !stats) {
        fail("the game controller needs SaveData and PlayerStats");
        return;
    }
    const PlayerData d = save->ToPlayerData();
    if (!CheckPlayerData(d, error)) fail("SaveData: " + error);
    if (!d.unlockedLevel[0]) fail("SaveData: a new player needs mission 1 unlocked (unlockedLevel[0])");
    if (!d.firstTime) fail("SaveData: a new player starts with firstTime set");
    if (d.weapon1 >= 0 && d.weapon1 < kWeaponCount && !d.unlocked[d.weapon1])
        fail("SaveData: the weapon in slot 1 is not unlocked");
    if (d.weapon2 >= 0 && d.weapon2 < kWeaponCount && !d.unlocked[d.weapon2])
        fail("SaveData: the weapon in slot 2 is not unlocked");
    if (stats->cash != save->cash || stats->grenadeCount != save->grenadeCount ||
        stats->medkitCount != save->medkitCount)
        fail("PlayerStats: cash, grenadeCount and medkitCount must equal those of SaveData");
}

}  // namespace

void RegisterState(engine::ComponentRegistry& registry) {
    registry.Register<SaveData>("SaveData");
    registry.Register<PlayerStats>("PlayerStats");
    registry.Register<AssaignText>("AssaignText");
    registry.Register<PickupItemText>("PickupItemText");
    registry.Register<FirstSceneLoad>("FirstSceneLoad");
    registry.Register<LoadingScreenControl>("LoadingScreenControl");
    registry.Register<MenuButtons>("MenuButtons");
    engine::AddContentCheck("new player record", CheckNewPlayerRecord);
    engine::RequireScene("FirstScene", "the program's start");
    engine::RequireScene("MainMenu", "FirstSceneLoad");
    engine::RequireScene("LoadingScreen", "MenuButtons");
    for (int level = 1; level <= 3; ++level)
        engine::RequireScene("Level" + std::to_string(level), "LoadingScreenControl");
    engine::RequireScene("MainMenu", "LoadingScreenControl");
}

}  // namespace game
