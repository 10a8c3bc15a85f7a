#include "game/state/menu_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"

namespace game {

void MenuButtons::Describe(engine::Schema<MenuButtons>& s) {
    s.Field("mainMenu", &MenuButtons::mainMenu)
        .Field("screenPanel", &MenuButtons::screenPanel)
        .Field("zombie", &MenuButtons::zombie)
        .Method("LoadWave", &MenuButtons::LoadWave)
        .Method("LoadMission", &MenuButtons::LoadMission);
}

void MenuButtons::Awake() {
    if (instance && instance.get() != this) {
        // The menu canvas of a later main-menu load: the first one, with the selection, stays.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void MenuButtons::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void MenuButtons::Start() {
    if (engine::GameObject* controller = engine::FindWithTag("GameController")) {
        playerStats = controller->GetComponent<PlayerStats>();
        saveData = controller->GetComponent<SaveData>();
    }
}

void MenuButtons::Update() {
    auto show = [](const engine::Ref<engine::GameObject>& panel, bool on) {
        if (panel) panel->SetActive(on);
    };
    if (engine::SceneManager::ActiveSceneName() != "MainMenu") {
        show(screenPanel, false);
        show(mainMenu, false);
        return;
    }
    show(screenPanel, true);
    if (engine::Time::timeScale != 1) engine::Time::timeScale = 1;
    // The sub-menus (shop, items, settings, missions) come with the rest of the menu; until then the
    // main menu is the only panel.
    show(mainMenu, true);
}

SaveData* MenuButtons::Record() {
    if (!saveData)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            saveData = controller->GetComponent<SaveData>();
    return saveData.get();
}

int MenuButtons::SceneForMission(int number) {
    if (number <= 20) return 1;
    if (number <= 40) return 2;
    return 3;
}

void MenuButtons::LoadWave(int number) {
    // The switch happens after this frame, so the loading screen sees the selection below.
    engine::SceneManager::LoadScene("LoadingScreen");
    const int arena = number == 1 ? 1 : number == 2 ? 2 : 3;
    loadedArenaNum = arena;
    loadedSceneNum = arena;
    loadedLevelNum = 0;
}

void MenuButtons::LoadMission(int number) {
    SaveData* record = Record();
    if (!record || number < 1 || number > kMissionCount || !record->unlockedLevel[number - 1]) return;
    engine::SceneManager::LoadScene("LoadingScreen");
    loadedLevelNum = number;
    loadedArenaNum = 0;
    loadedSceneNum = SceneForMission(number);
}

}  // namespace game
