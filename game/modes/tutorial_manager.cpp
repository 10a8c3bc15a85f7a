/*
 * Runs the current step's calls on each Update; tutNum counts from 1 and moves on only through
 * NextTutorial. The level's form flags the pause menu once in Start, while the main menu's form
 * checks the save record every frame and switches its own object off when it is no longer the
 * first time.
 */
#include "game/modes/tutorial_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_movement.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"

namespace game {
namespace {

// The start step must be one of the authored ones; checked once the whole component is read.
void CheckStart(TutorialManager& t, engine::ReadContext& c) {
    // The check runs later, so it holds a Ref and tests it again in case the component is gone by
    // then.
    engine::Ref<TutorialManager> manager(&t);
    c.DeferCheck([manager](engine::ReadContext& ctx) {
        const TutorialManager* m = manager.get();
        if (!m) return;
        if (m->tutEvent.empty()) ctx.Error("a tutorial needs at least one step in tutEvent");
        else if (m->tutNum < 1 || m->tutNum > static_cast<int>(m->tutEvent.size()))
            ctx.Error("tutNum " + std::to_string(m->tutNum) + " is not a step of this tutorial (1.." +
                      std::to_string(m->tutEvent.size()) + ")");
    });
}

template <class T>
T* OnPlayer() {
    engine::GameObject* player = engine::FindWithTag("Player");
    return player ? player->GetComponent<T>() : nullptr;
}

}  // namespace

void TutorialManager::Describe(engine::Schema<TutorialManager>& s) {
    s.Field("forMainMenu", &TutorialManager::forMainMenu)
        .Field("tutNum", &TutorialManager::tutNum)
        .Field("tutEvent", &TutorialManager::tutEvent, CheckStart)
        .Method("NextTutorial", &TutorialManager::NextTutorial)
        .Method("StopControlls", &TutorialManager::StopControlls)
        .Method("StopFireControll", &TutorialManager::StopFireControll);
}

void TutorialManager::Start() {
    // The main menu's tutorial leaves inTutorial alone; for a level it is set here and not cleared
    // by this class.
    if (forMainMenu) return;
    if (engine::GameObject* canvas = engine::FindWithTag("Canvas"))
        if (auto* pm = canvas->GetComponent<PauseMenu>()) pm->inTutorial = true;
}

bool TutorialManager::FirstTime() const {
    engine::GameObject* gc = engine::FindWithTag("GameController");
    const SaveData* save = gc ? gc->GetComponent<SaveData>() : nullptr;
    // Without a controller or its SaveData this is false, so the main menu's tutorial hides rather
    // than shows.
    return save && save->firstTime;
}

void TutorialManager::Update() {
    if (forMainMenu && !FirstTime()) {
        gameObject().SetActive(false);
        return;
    }
    // Step 3 runs tutEvent[2]; an empty list or a number out of range runs nothing.
    if (tutNum >= 1 && tutNum <= static_cast<int>(tutEvent.size())) engine::Invoke(tutEvent[tutNum - 1]);
}

void TutorialManager::NextTutorial() {
    // A stray call on the last step (a button pressed twice) must not run past the authored steps.
    if (tutNum < static_cast<int>(tutEvent.size())) tutNum += 1;
}

void TutorialManager::StopControlls(bool isTrue) {
    if (auto* m = OnPlayer<PlayerMovement>()) m->canMove = !isTrue;
}

void TutorialManager::StopFireControll(bool isTrue) {
    if (auto* w = OnPlayer<WeaponController>()) w->canFire = !isTrue;
}

}  // namespace game
