#pragma once
// TutorialManager: a tutorial as numbered steps whose content lives in the scene. Entry n-1 of
// tutEvent holds the calls of step n (show this hint panel, hide that one, switch on a marked
// zombie, block the stick...). The current step's list runs again on every frame, so each of its
// calls must be safe to repeat; a step ends only when one of its calls, or a TutorialObject or
// TutorialGoal it switched on, calls NextTutorial().
//
// Two uses: the level tutorial of mission 1 (MissionController switches the manager and its panel
// on for that mission and off at its victory), which also turns the pause menu's per-frame work
// off for the rest of the level; and the main menu's, which runs only while the record's
// firstTime is set and hides its own object on the first frame after that.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace game {

class TutorialManager : public engine::Component {
public:
    bool forMainMenu = false;                  // true: the main menu's tutorial
    int tutNum = 1;                            // the current step, from 1
    std::vector<engine::ActionList> tutEvent;  // entry n-1: the calls of step n

    static void Describe(engine::Schema<TutorialManager>& s);
    void Start() override;
    void Update() override;

    // The next step. The last step has no next one: its calls go on running.
    void NextTutorial();
    // true blocks the stick (PlayerMovement.canMove of the player), false frees it.
    void StopControlls(bool isTrue);
    // true blocks firing and swings (WeaponController.canFire of the player), false frees them.
    void StopFireControll(bool isTrue);

private:
    bool FirstTime() const;
};

}  // namespace game
