#pragma once
// MenuButtons: the main menu controller on the persistent menu canvas (tagged "CanvasMenu"). This
// part holds the player's choice of an arena or a mission, which travels from the menu through the
// loading screen into the level scene:
//
//            loadedLevelNum   loadedArenaNum   loadedSceneNum
//   arena    0                1-3              = the arena
//   mission  1-60             0                1 for 1-20, 2 for 21-40, 3 for 41-60
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class PlayerStats;
class SaveData;

class MenuButtons : public engine::Component {
public:
    // The one live instance; later copies (a later load of the main menu) destroy their own object.
    static inline engine::Ref<MenuButtons> instance;

    // Level selection, set by LoadWave / LoadMission and kept until the next choice.
    int loadedLevelNum = 0;  // mission 1-60, 0 in an arena game
    int loadedArenaNum = 0;  // arena 1-3, 0 in a mission game
    int loadedSceneNum = 0;  // level scene 1-3

    engine::Ref<engine::GameObject> mainMenu;     // the main menu panel
    engine::Ref<engine::GameObject> screenPanel;  // the panel that covers the screen behind the menus
    engine::Ref<engine::GameObject> zombie;       // the menu scene's zombie figure, handed over by its AssaignZombie

    static void Describe(engine::Schema<MenuButtons>& s);
    void Awake() override;
    void Start() override;
    // Outside "MainMenu" the whole menu is hidden; in it the screen panel and (with no sub-menu
    // open) the main menu show, and the game runs at normal speed.
    void Update() override;
    void OnDestroy() override;

    // The arena choice: 1 and 2 pick those arenas, any other number arena 3.
    void LoadWave(int number);
    // The mission choice; a locked mission (or a number outside 1-60) does nothing.
    void LoadMission(int number);

    // The level scene (1-3) that hosts mission `number`.
    static int SceneForMission(int number);

private:
    SaveData* Record();
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<SaveData> saveData;
};

}  // namespace game
