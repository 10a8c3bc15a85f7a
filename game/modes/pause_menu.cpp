/*
 * Holds the pause state of a level and the sequence that ends a game. During play, Update turns
 * the paused flag into visible panels and a time scale every frame, while PauseGame only flips the
 * flag and the crosshair. An end call sets gameEnded, which stops Update from touching the clock
 * and the panels; a routine then waits out the slow motion, and ShowResult pays the cash and
 * freezes time. The arena path computes cashEarned itself, while the mission path relies on its
 * caller to set it before the wait is over.
 */
#include "game/modes/pause_menu.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"
#include "game/modes/arena_spawner.h"
#include "game/player/the_crosshair.h"
#include "game/state/menu_buttons.h"
#include "game/state/player_stats.h"
#include "game/state/saturating_add.h"
#include "game/state/save_data.h"

namespace game {
namespace {

// At this scale the 2 seconds of game time below last about 6.7 real seconds.
constexpr float kSlowMotion = 0.3f;
constexpr double kEndDelaySeconds = 2.0;  // game time from the end call to the result panel

void Show(const engine::Ref<engine::GameObject>& panel, bool on) {
    // ShowPauseState comes through here every frame, so panels already in the wanted state are
    // left alone; an unset reference does nothing.
    if (engine::GameObject* p = panel.get())
        if (p->activeSelf() != on) p->SetActive(on);
}

MenuButtons* Selection() {
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu")) return menu->GetComponent<MenuButtons>();
    return nullptr;
}

}  // namespace

void PauseMenu::Describe(engine::Schema<PauseMenu>& s) {
    s.Field("crosshair", &PauseMenu::crosshair)
        .Field("freezePause", &PauseMenu::freezePause)
        .Field("paused", &PauseMenu::paused)
        .Field("pauseMenu", &PauseMenu::pauseMenu)
        .Field("gameMenu", &PauseMenu::gameMenu)
        .Field("gameEndMenu", &PauseMenu::gameEndMenu)
        .Field("cashEarned", &PauseMenu::cashEarned)
        .Range(0, 1000000)
        .Field("surviveWaveText", &PauseMenu::surviveWaveText)
        .Field("killCountText", &PauseMenu::killCountText)
        .Field("cashCountText", &PauseMenu::cashCountText)
        .Field("totalKillCount", &PauseMenu::totalKillCount)
        .Field("inTutorial", &PauseMenu::inTutorial)
        .Field("playerHud", &PauseMenu::playerHud)
        .Field("nextMissionButton", &PauseMenu::nextMissionButton)
        .Method("PauseGame", &PauseMenu::PauseGame)
        .Method("GameEndArena", &PauseMenu::GameEndArena)
        .Method("GameEndMission", &PauseMenu::GameEndMission)
        .Method("GoNextMission", &PauseMenu::GoNextMission)
        .Method("GoMainMenu", &PauseMenu::GoMainMenu);
}

void PauseMenu::Start() {
    // The canvas template cannot name the player's objects; the player brings its HUD and crosshair.
    if (engine::GameObject* player = engine::FindWithTag("Player")) {
        if (!playerHud)
            if (engine::Transform* hud = player->transform().Find("HUD")) playerHud = &hud->gameObject();
        if (!crosshair)
            if (auto* c = player->GetComponentInChildren<TheCrosshair>(/*includeInactive=*/true)) crosshair = c;
    }
    Show(pauseMenu, false);
    // Comes after the lookup above, as the HUD shown here may be the one just found on the player.
    ShowPlayPanels(true);
    Show(gameEndMenu, false);
    if (engine::GameObject* controller = engine::FindWithTag("GameController")) GameController = controller;
    if (engine::GameObject* cam = engine::FindWithTag("MainCamera"))
        if (auto* listener = cam->GetComponent<engine::AudioListener>()) aListener = listener;
}

void PauseMenu::ShowPlayPanels(bool on) {
    Show(gameMenu, on);
    Show(playerHud, on);
}

void PauseMenu::Update() {
    // This return also keeps ShowPauseState from setting timeScale back to 1 during the slow
    // motion or behind the result panel.
    if (inTutorial || gameEnded) return;
    ShowPauseState();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) PauseGame();
}

void PauseMenu::ShowPauseState() {
    Show(pauseMenu, paused);
    ShowPlayPanels(!paused);
    engine::Time::timeScale = paused ? 0.f : 1.f;
}

void PauseMenu::OnApplicationPause(bool away) {
    // The tutorial runs its own clock and an ended game is frozen already; neither has a pause.
    if (!away || paused || inTutorial || gameEnded) return;
    PauseGame();
    // Applied at once instead of waiting for the next Update. PauseGame may have refused because
    // of freezePause, hence the second test of paused.
    if (paused) ShowPauseState();
}

void PauseMenu::PauseGame() {
    // Once the game is ending there is no pause to enter or leave: the pause button, still on the
    // HUD during the slow motion, does nothing then.
    if (gameEnded) return;
    // Leaving a pause ignores freezePause, which blocks only entering one. Panels and clock follow
    // in ShowPauseState.
    if (paused) {
        paused = false;
        if (TheCrosshair* c = crosshair.get()) c->SetEnabled(true);
    } else if (!freezePause) {
        paused = true;
        if (TheCrosshair* c = crosshair.get()) c->SetEnabled(false);
    }
}

void PauseMenu::GameEndArena() {
    // The first end wins: a later call of either kind returns early, so one timer runs and the
    // cash is paid once.
    if (gameEnded) return;
    StartRoutine(GameEndArenaTimer());
    engine::Time::timeScale = kSlowMotion;
    gameEnded = true;
}

void PauseMenu::GameEndMission(bool isVictory) {
    if (gameEnded) return;
    StartRoutine(GameEndMissionTimer(isVictory));
    engine::Time::timeScale = kSlowMotion;
    gameEnded = true;
}

std::string PauseMenu::KillsLine(int kills) { return std::to_string(kills) + " ZOMBIES KILLED"; }
std::string PauseMenu::CashLine(int cash) { return std::to_string(cash) + " CASH EARNED"; }
std::string PauseMenu::ArenaHeadline(int wave) {
    if (wave > ArenaSpawner::kWaveCount) return "ALL WAVES COMPLETED";
    return "SURVIVED FOR " + std::to_string(wave) + " WAVES";
}

engine::Routine PauseMenu::GameEndArenaTimer() {
    co_await engine::WaitSeconds(kEndDelaySeconds);
    // The wave is read after the delay, not at the end call; without a spawner it counts as 1.
    int w = 1;
    if (engine::GameObject* spawner = engine::FindWithTag("ArenaSpawner"))
        if (auto* arena = spawner->GetComponent<ArenaSpawner>()) w = arena->wave;
    // The pay grows with the square of the wave: wave 5 gives 50, wave 10 gives 200.
    cashEarned = 2 * w * w;
    ShowResult(ArenaHeadline(w), false);
}

engine::Routine PauseMenu::GameEndMissionTimer(bool isVictory) {
    co_await engine::WaitSeconds(kEndDelaySeconds);
    bool more = false;
    // A next mission exists only in the campaign and below the last number; offering it also takes
    // a victory.
    if (MenuButtons* selection = Selection())
        more = selection->loadedArenaNum < 1 && selection->loadedLevelNum < kMissionCount;
    ShowResult(isVictory ? "VICTORY" : "DEFEAT", isVictory && more);
}

void PauseMenu::ShowResult(const std::string& headline, bool offerNextMission) {
    Show(pauseMenu, false);
    ShowPlayPanels(false);
    Show(nextMissionButton, offerNextMission);
    Show(gameEndMenu, true);
    if (engine::Text* t = killCountText.get()) t->text = KillsLine(totalKillCount);
    if (engine::Text* t = cashCountText.get()) t->text = CashLine(cashEarned);
    if (engine::Text* t = surviveWaveText.get()) t->text = headline;
    if (engine::GameObject* controller = GameController.get()) {
        auto* save = controller->GetComponent<SaveData>();
        auto* stats = controller->GetComponent<PlayerStats>();
        // The reward goes to both the record and the running stats, and it is added before Save so
        // that the written record contains it.
        if (save) save->cash = SaturatingAdd(save->cash, cashEarned);
        if (stats) stats->cash = SaturatingAdd(stats->cash, cashEarned);
        if (save) save->Save();
    }
    if (engine::AudioListener* listener = aListener.get()) listener->SetEnabled(false);
    engine::Time::timeScale = 0;
}

void PauseMenu::GoNextMission() {
    MenuButtons* selection = Selection();
    if (!selection || selection->loadedArenaNum >= 1) {
        GoMainMenu();
        return;
    }
    const int next = selection->loadedLevelNum + 1;
    // Mission 60 is the last: there is no next mission to play, so the way on leads to the menu.
    if (next > kMissionCount) {
        GoMainMenu();
        return;
    }
    engine::SceneManager::LoadScene("LoadingScreen");
    // These three values must change together: MissionController reads the mission number,
    // GameMusic reads the scene number, and an arena number below 1 marks a campaign game for this
    // class.
    selection->loadedLevelNum = next;
    selection->loadedArenaNum = 0;
    selection->loadedSceneNum = MenuButtons::SceneForMission(next);
}

void PauseMenu::GoMainMenu() { engine::SceneManager::LoadScene("MainMenu"); }

}  // namespace game
