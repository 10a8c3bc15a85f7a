#pragma once
// PauseMenu: pause and resume (Escape or the pause button) and the end of a game, on the level's
// canvas (tagged "Canvas"). The player's death, the arena's last wave and a mission's quota end the
// game through GameEndArena / GameEndMission; only the first call counts. The end slows time to
// 0.3, and 2 s of game time later shows the result, credits the cash, saves and freezes the game
// until the player leaves for the main menu or the next mission.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace engine {
class AudioListener;
class Text;
}  // namespace engine

namespace game {

class TheCrosshair;

class PauseMenu : public engine::Component {
public:
    engine::Ref<TheCrosshair> crosshair;  // switched off while paused
    bool freezePause = false;             // while set the game cannot be paused (only resumed)
    bool paused = false;
    engine::Ref<engine::GameObject> pauseMenu;    // the pause panel
    engine::Ref<engine::GameObject> gameMenu;     // the level's HUD panel in play
    engine::Ref<engine::GameObject> gameEndMenu;  // the result panel
    int32_t cashEarned = 0;                       // credited at the end; a mission victory sets it first
    engine::Ref<engine::Text> surviveWaveText;    // result headline
    engine::Ref<engine::Text> killCountText;      // "<n> ZOMBIES KILLED"
    engine::Ref<engine::Text> cashCountText;      // "<n> CASH EARNED"

private:
    engine::Ref<engine::GameObject> GameController;  // tagged "GameController", found at start
    engine::Ref<engine::AudioListener> aListener;    // on the "MainCamera", found at start
    bool gameEnded = false;                          // never cleared

public:
    int totalKillCount = 0;   // zombies killed in this level; Die adds 1 per death
    bool inTutorial = false;  // set by the tutorial: the per-frame work below is skipped

    // The player's own HUD canvas, shown and hidden with gameMenu. The player comes from its own
    // template, so when this is not authored Start finds the "HUD" child of the object tagged
    // "Player".
    engine::Ref<engine::GameObject> playerHud;
    // The result panel's way on to the next mission, shown only after a mission victory with a
    // mission after it (an arena has no next mission, and a lost mission is not skipped from here).
    engine::Ref<engine::GameObject> nextMissionButton;

    static void Describe(engine::Schema<PauseMenu>& s);
    void Start() override;
    void Update() override;
    // Going to the background pauses a level in play, as the pause button does, and stops its
    // clock at once; the pause panel is up when the player comes back.
    void OnApplicationPause(bool paused) override;

    void PauseGame();
    void GameEndArena();
    void GameEndMission(bool isVictory);
    void GoNextMission();
    void GoMainMenu();

    bool ended() const { return gameEnded; }

    // Result texts.
    static std::string KillsLine(int kills);
    static std::string CashLine(int cash);
    static std::string ArenaHeadline(int wave);

private:
    engine::Routine GameEndArenaTimer();
    engine::Routine GameEndMissionTimer(bool isVictory);
    void ShowResult(const std::string& headline, bool offerNextMission);
    void ShowPlayPanels(bool on);
    void ShowPauseState();
};

}  // namespace game
