#include "game/state/loading_screen_control.h"

#include "engine/core/engine.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/slider.h"
#include "game/ads/ads_manager.h"
#include "game/state/menu_buttons.h"

namespace game {

void LoadingScreenControl::Describe(engine::Schema<LoadingScreenControl>& s) {
    s.Field("loadingScreenObj", &LoadingScreenControl::loadingScreenObj)
        .Field("slider", &LoadingScreenControl::slider)
        .Method("LoadScreen", &LoadingScreenControl::LoadScreen)
        .Method("LoadingScreen", &LoadingScreenControl::LoadingScreen);
}

void LoadingScreenControl::Start() { StartRoutine(LoadingScreen()); }

void LoadingScreenControl::LoadScreen() { StartRoutine(LoadingScreen()); }

engine::Routine LoadingScreenControl::LoadingScreen() {
    // One level load at a time: a second call while one is under way would load the level twice.
    if (async && !async->isDone()) co_return;
    if (loadingScreenObj) loadingScreenObj->SetActive(true);
    // The loading screen is the one place a banner may stand: nothing to press there, and it goes
    // before the level takes over, so play never has one.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();

    int sceneNum = 0;
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
        if (MenuButtons* buttons = menu->GetComponent<MenuButtons>()) sceneNum = buttons->loadedSceneNum;
    async = engine::SceneManager::LoadSceneAsync("Level" + std::to_string(sceneNum));
    async->allowSceneActivation = false;

    for (;;) {
        if (async->isDone()) {
            // A level that cannot be loaded (logged by the scene manager) must not strand the
            // player on the loading screen.
            if (async->failed()) {
                if (AdsManager* ads = AdsManager::Instance.get()) ads->RemoveBanner();
                engine::SceneManager::LoadScene("MainMenu");
            }
            co_return;
        }
        const float progress = async->progress();
        if (engine::Slider* bar = slider.get()) bar->SetValue(progress);
        if (progress >= kActivateAt) {
            if (engine::Slider* bar = slider.get()) bar->SetValue(1);
            if (AdsManager* ads = AdsManager::Instance.get()) ads->RemoveBanner();
            async->allowSceneActivation = true;
        } else if (engine::Slider* bar = slider.get()) {
            bar->SetValue(progress);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
