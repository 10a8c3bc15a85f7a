#include "game/state/player_stats.h"

#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"

namespace game {

void PlayerStats::Describe(engine::Schema<PlayerStats>& s) {
    s.Field("cash", &PlayerStats::cash)
        .Field("grenadeCount", &PlayerStats::grenadeCount)
        .Field("medkitCount", &PlayerStats::medkitCount)
        .Field("cashValue", &PlayerStats::cashValue);
}

void PlayerStats::Update() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    // The menu and the loading screen have no cash line of their own.
    if (scene == "MainMenu" || scene == "LoadingScreen") return;
    if (engine::Text* t = cashValue.get()) t->text = "Cash : " + std::to_string(cash);
}

}  // namespace game
