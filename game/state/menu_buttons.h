#pragma once
// MenuButtons: the main menu controller on the persistent menu canvas (tagged "CanvasMenu"). It
// holds the player's choice of an arena or a mission, which travels from the menu through the
// loading screen into the level scene:
//
//            loadedLevelNum   loadedArenaNum   loadedSceneNum
//   arena    0                1-3              = the arena
//   mission  1-60             0                1 for 1-20, 2 for 21-40, 3 for 41-60
//
// In the scene "MainMenu" it switches between the main menu and its six sub-menus (weapon shop,
// arena choice, items, settings, mission list, campaign map), keeps the counters, the settings
// highlights and the weapon showcase up to date every frame, answers Escape (back to the main
// menu, or quit from it), sells grenades and medkits and stores the blood and quality settings.
// Outside "MainMenu" the whole canvas is hidden, so nothing of it is drawn or takes a touch.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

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

    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> upgradesMenu;  // the weapon shop
    engine::Ref<engine::GameObject> arenaMenu;
    engine::Ref<engine::GameObject> itemsMenu;  // grenades and medkits
    engine::Ref<engine::GameObject> settingsMenu;
    engine::Ref<engine::GameObject> missionsMenu;                     // the mission list of one campaign
    engine::Ref<engine::GameObject> missionMapsMenu;                  // the campaign choice
    engine::Ref<engine::GameObject> campaign1, campaign2, campaign3;  // the lists inside missionsMenu
    // Objects of the menu's 3D scene, handed over each time the scene starts (they go with it).
    engine::Ref<engine::GameObject> weaponShowcase;  // shown exactly while the weapon shop is
    engine::Ref<engine::GameObject> zombie;          // the figure beside the main menu, hidden in the shop
    engine::Ref<engine::Text> grenadeCountText;
    engine::Ref<engine::Text> medkitCountText;
    engine::Ref<engine::Text> totalCashText;
    engine::Ref<engine::Image> bloodOn, bloodOff;
    engine::Ref<engine::Image> qualityLow, qualityMedium, qualityHigh;
    engine::Ref<engine::GameObject> screenPanel;  // covers the screen behind the menus
    // The rewarded-video offer: shown only while the game controller carries an ads manager.
    engine::Ref<engine::GameObject> freeCashButton;

    static constexpr int kItemPrice = 50;  // a grenade or a medkit
    static constexpr engine::Color kHighlight{217 / 255.f, 189 / 255.f, 164 / 255.f, 1};
    static constexpr engine::Color kGrey{168 / 255.f, 168 / 255.f, 168 / 255.f, 1};
    static constexpr engine::Color kLocked{90 / 255.f, 90 / 255.f, 90 / 255.f, 1};

    static void Describe(engine::Schema<MenuButtons>& s);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ActivateMainMenu();
    void ActivateUpgradesMenu();
    void ActivateArenaMenu();
    void ActivateItemsMenu();
    void ActivateSettingsMenu();
    void ActivateMissionMapsMenu();
    // Shows the list of campaign 1, 2 or 3 in the missions panel (another number keeps the list
    // shown last).
    void ActivateMissionsMenu(int campaignNum);
    void DisableAllMenus();

    // The arena choice: 1 and 2 pick those arenas, any other number arena 3.
    void LoadWave(int number);
    // The mission choice; a locked mission (or a number outside 1-60) does nothing.
    void LoadMission(int number);

    // 50 cash each; too little cash does nothing.
    void BuyGrenade();
    void BuyMedkit();
    void BloodEffects(bool status);
    // 0 low, 1 medium, 2 high: applied at once, written to the save file a second later.
    void SetQuality(int qualityLevel);
    engine::Routine SaveQuality();
    // Asks the ads manager for a rewarded video, when the game controller has one.
    void WatchRewardVideo();

    // The level scene (1-3) that hosts mission `number`.
    static int SceneForMission(int number);
    // True when some sub-menu is shown.
    bool AnySubMenuShown() const;

private:
    SaveData* Record();
    PlayerStats* Stats();
    void Buy(int PlayerStats::*statsCount, int SaveData::*saveCount);
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<SaveData> saveData;
};

}  // namespace game
