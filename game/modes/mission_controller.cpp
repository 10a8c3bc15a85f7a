/*
 * Runs one campaign mission from its briefing to its victory. Start takes the mission number from
 * MenuButtons, switches that mission's content on and starts separate routines for the briefing
 * panel and the overview camera. Update compares PauseMenu's kill total with the quota each frame
 * and calls Victory once it is met. Victory writes the pass and the next unlock to SaveData and
 * the reward to PauseMenu, whose result panel pays it later. The per-mission tables share the
 * index from Index(), so their entries must stay in the same order.
 */
#include "game/modes/mission_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/modes/camera_controller.h"
#include "game/modes/pause_menu.h"
#include "game/state/menu_buttons.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"

namespace game {
namespace {

// Zero stands for no mission, whether the menu holds none or no menu object exists; Start and
// Update both treat it as an arena game.
int LoadedLevelNum() {
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
        if (auto* mb = menu->GetComponent<MenuButtons>()) return mb->loadedLevelNum;
    return 0;
}

PauseMenu* Pause() {
    if (engine::GameObject* canvas = engine::FindWithTag("Canvas")) return canvas->GetComponent<PauseMenu>();
    return nullptr;
}

// An unset reference is ignored, and SetActive is called only when the state really changes.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get())
        if (g->activeSelf() != on) g->SetActive(on);
}

// The tables are read with one shared index, so a short one would leave the scene's last missions
// without an entry.
template <class T>
void CheckEntries(const std::vector<T>& v, engine::ReadContext& c) {
    if (v.size() != static_cast<size_t>(MissionController::kMissionsPerScene))
        c.Error("needs one entry for each of the scene's " + std::to_string(MissionController::kMissionsPerScene) +
                " missions, not " + std::to_string(v.size()));
}

void CheckQuotas(const std::vector<int>& v, engine::ReadContext& c) {
    CheckEntries(v, c);
    for (int q : v)
        if (q < 1) {
            // One message is enough for the table. A quota of 0 would be met on the mission's
            // first frame, before any kill.
            c.Error("every mission's kill quota must be at least 1");
            return;
        }
}

void CheckCameras(const std::vector<std::string>& v, engine::ReadContext& c) {
    CheckEntries(v, c);
    for (const std::string& name : v)
        if (!CameraController::KnownCamera(name))
            c.Error("'" + name + "' is none of camShed, camFences, camBridge, camTools");
}

}  // namespace

void MissionController::Describe(engine::Schema<MissionController>& s) {
    // The upper bound leaves room for a full scene of missions after the offset: with 60 missions
    // and 20 per scene it is 40.
    s.Field("decreaseNum", &MissionController::decreaseNum)
        .Range(0, kMissionCount - kMissionsPerScene)
        .Field("mission", &MissionController::mission, CheckEntries<engine::Ref<engine::GameObject>>)
        .Field("zombieLevel", &MissionController::zombieLevel, CheckEntries<int>)
        .Range(1, 20)
        .Field("missionNumber", &MissionController::missionNumber)
        .Field("remainingZombiesText", &MissionController::remainingZombiesText)
        .Field("remainingZombiesPanel", &MissionController::remainingZombiesPanel)
        .Field("tutorialManager", &MissionController::tutorialManager)
        .Field("tutorialCanvas", &MissionController::tutorialCanvas)
        .Field("missionEnemyCount", &MissionController::missionEnemyCount, CheckQuotas)
        .Field("missionCashCount", &MissionController::missionCashCount, CheckEntries<int>)
        .Range(0, 1000000)
        .Field("gameEnded", &MissionController::gameEnded)
        .Field("missionName", &MissionController::missionName, CheckEntries<std::string>)
        .Field("missionBriefing", &MissionController::missionBriefing, CheckEntries<std::string>)
        .Field("missionCamera", &MissionController::missionCamera, CheckCameras)
        .Field("cameraController", &MissionController::cameraController)
        .Field("briefingPanel", &MissionController::briefingPanel)
        .Field("briefingTitleText", &MissionController::briefingTitleText)
        .Field("briefingText", &MissionController::briefingText)
        .Field("briefingSeconds", &MissionController::briefingSeconds)
        .Range(0, 60)
        .Field("overviewSeconds", &MissionController::overviewSeconds)
        .Range(0, 60);
}

std::string MissionController::RemainingLabel(int left) { return std::to_string(left) + " zombies left"; }

std::string MissionController::TitleLabel(int number, const std::string& name) {
    std::string t = "MISSION " + std::to_string(number);
    return name.empty() ? t : t + ": " + name;
}

void MissionController::Start() {
    const int loaded = LoadedLevelNum();
    if (loaded == 0) return;  // an arena: the first frame switches the controller off
    missionNumber = loaded;
    // With decreaseNum 20, missions 21 to 40 give indexes 0 to 19; mission 5 gives -16 and is
    // turned away here.
    if (!IndexValid()) return;  // a mission of another scene: nothing of this scene to switch on
    const size_t i = static_cast<size_t>(Index());
    // IndexValid measures only missionEnemyCount, so the other tables need their own bound test.
    if (i < mission.size()) Show(mission[i], true);
    if (loaded == 1) {
        Show(tutorialCanvas, true);
        Show(tutorialManager, true);
    }
    Show(remainingZombiesPanel, true);
    StartRoutine(ShowBriefing());
    if (i < missionCamera.size() && cameraController) StartRoutine(Overview(missionCamera[i]));
}

engine::Routine MissionController::ShowBriefing() {
    const size_t i = static_cast<size_t>(Index());
    if (engine::Text* t = briefingTitleText.get())
        t->text = TitleLabel(missionNumber, i < missionName.size() ? missionName[i] : "");
    if (engine::Text* t = briefingText.get()) t->text = i < missionBriefing.size() ? missionBriefing[i] : "";
    Show(briefingPanel, true);
    co_await engine::WaitSeconds(briefingSeconds);
    Show(briefingPanel, false);
}

// The camera name is taken by value so that the routine owns it across its waits.
engine::Routine MissionController::Overview(std::string camera) {
    CameraController* cc = cameraController.get();
    if (!cc) co_return;
    engine::GameObject& cameras = cc->gameObject();
    cameras.SetActive(true);
    // The controller's own start (camShed on) comes in the next start pass; the mission's camera
    // is chosen after it.
    co_await engine::NextFrame();
    // The controller may be gone after a wait, so the Ref is resolved again each time instead of
    // keeping the old pointer.
    if ((cc = cameraController.get())) cc->EnableCamera(camera);
    co_await engine::WaitSeconds(overviewSeconds);
    if ((cc = cameraController.get())) cc->gameObject().SetActive(false);
}

void MissionController::Update() {
    const int loaded = LoadedLevelNum();
    if (loaded == 0) {
        gameObject().SetActive(false);
        Show(remainingZombiesPanel, false);
        return;
    }
    if (!IndexValid()) return;
    const int q = missionEnemyCount[static_cast<size_t>(Index())];
    PauseMenu* pm = Pause();
    // Without a PauseMenu no kills count, and with a quota of at least 1 the mission is then not
    // won.
    const int k = pm ? pm->totalKillCount : 0;
    // Kills made during the end of the game may pass the quota; the counter stops at nothing left.
    if (engine::Text* t = remainingZombiesText.get()) t->text = RemainingLabel(std::max(0, q - k));
    if (k >= q && !gameEnded) Victory();
}

void MissionController::Victory() {
    PauseMenu* pm = Pause();
    // A game already lost (the player died and the last zombie fell during the slow motion) stays
    // lost: no pass, no unlock and no reward for the defeat's result panel to pay.
    if (pm && pm->ended()) {
        gameEnded = true;
        return;
    }
    const int loaded = LoadedLevelNum();
    if (loaded == 1) {
        Show(tutorialCanvas, false);
        Show(tutorialManager, false);
    }
    SaveData* save = nullptr;
    if (engine::GameObject* gc = engine::FindWithTag("GameController")) save = gc->GetComponent<SaveData>();
    // Entry 0 belongs to mission 1, so index loaded is the next mission: passing mission 5 sets
    // entry 5, which is mission 6. The last mission has no next entry to set.
    if (save && loaded >= 1 && loaded < kMissionCount) save->unlockedLevel[static_cast<size_t>(loaded)] = true;
    const int c = static_cast<size_t>(Index()) < missionCashCount.size()
                      ? missionCashCount[static_cast<size_t>(Index())]
                      : 0;
    int earned = c;
    if (save && missionNumber >= 1 && missionNumber <= kMissionCount) {
        // This is a reference into the record, so the else branch marks the pass there. A first
        // pass pays c in full, a repeat pays a third rounded down: 100 becomes 33.
        bool& passed = save->passedLevel[static_cast<size_t>(missionNumber - 1)];
        if (passed) earned = c / 3;
        else passed = true;
    }
    // The reward must be in PauseMenu before its end timer runs out, because ShowResult reads
    // cashEarned to show and pay it.
    if (pm) pm->cashEarned = earned;
    if (save) save->firstTime = false;
    if (pm) pm->GameEndMission(true);
    if (save) save->Save();
    gameEnded = true;
}

}  // namespace game
