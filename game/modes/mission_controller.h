#pragma once
// MissionController: the campaign's missions of one level scene, on the object tagged
// "MissionController". Each level scene hosts 20 missions (1-20, 21-40, 41-60); every per-mission
// table below has 20 entries, indexed by missionNumber - decreaseNum - 1. At the start of a mission
// game the chosen mission's content object is switched on (its placed zombies, trigger spawners and
// pickups), its name and briefing show on the HUD for a few seconds while one of the level's
// cameras overlooks its area, and every frame the counter reads "<n> zombies left". When the kills
// (PauseMenu.totalKillCount, every zombie death of the level) reach the quota, the victory is
// written to the record and saved at once, before the result panel shows, so a game quit on the
// result panel keeps its unlock and pass. In an arena game the controller switches itself and its
// panel off.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class CameraController;

class MissionController : public engine::Component {
public:
    static constexpr int kMissionsPerScene = 20;

    int decreaseNum = 0;                                   // 0, 20 or 40: first mission of this scene - 1
    std::vector<engine::Ref<engine::GameObject>> mission;  // content object of each mission, inactive in the scene
    std::vector<int> zombieLevel;                          // zombie level (1-based) of each mission
    int missionNumber = 0;                                 // the mission being played, set at start
    engine::Ref<engine::Text> remainingZombiesText;        // "<n> zombies left"
    engine::Ref<engine::GameObject> remainingZombiesPanel;
    engine::Ref<engine::GameObject> tutorialManager;  // the tutorial of mission 1, inactive
    engine::Ref<engine::GameObject> tutorialCanvas;   // its screen elements, inactive
    std::vector<int> missionEnemyCount;               // kill quota of each mission, >= 1
    std::vector<int> missionCashCount;                // cash reward of each mission's first pass
    bool gameEnded = false;                           // the victory has been handled

    // What the player reads at the start of each mission, and where.
    std::vector<std::string> missionName;
    std::vector<std::string> missionBriefing;
    std::vector<std::string> missionCamera;          // the overview camera of each mission ("camShed", ...)
    engine::Ref<CameraController> cameraController;  // on the level's cameras' object, inactive in the scene
    engine::Ref<engine::GameObject> briefingPanel;
    engine::Ref<engine::Text> briefingTitleText;
    engine::Ref<engine::Text> briefingText;
    float briefingSeconds = 4.0f;  // real seconds the briefing stays up, >= 0
    float overviewSeconds = 2.0f;  // real seconds of the overview camera, >= 0

    static void Describe(engine::Schema<MissionController>& s);
    void Start() override;
    void Update() override;

    // "<n> zombies left".
    static std::string RemainingLabel(int left);
    // "MISSION <n>: <name>" (just "MISSION <n>" without a name).
    static std::string TitleLabel(int number, const std::string& name);

private:
    int Index() const { return missionNumber - decreaseNum - 1; }
    bool IndexValid() const { return Index() >= 0 && Index() < static_cast<int>(missionEnemyCount.size()); }
    void Victory();
    engine::Routine ShowBriefing();
    engine::Routine Overview(std::string camera);
};

}  // namespace game
