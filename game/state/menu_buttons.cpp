/*
 * Runs the main menu's panels, its purchases and settings, and the choice of what to play next.
 * One instance outlives scene changes and carries that choice in loadedSceneNum, loadedArenaNum
 * and loadedLevelNum, from which LoadingScreenControl takes the scene number. The Activate methods
 * switch panels, while Update redraws counts, colours and buttons every frame from the save record
 * and PlayerStats, so the methods that change those values need not refresh the screen. Both are
 * looked up on the object tagged "GameController", and work that needs one is skipped while it is
 * not found.
 */
#include "game/state/menu_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/player_stats.h"
#include "game/state/saturating_add.h"
#include "game/state/save_data.h"

namespace game {
namespace {

// Compared with the registered type name, so the two must stay the same.
constexpr const char* kAdsManager = "AdsManager";

// An empty reference is skipped here and in the two helpers below, so a panel or image left unset
// in the scene needs no check by the caller.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
void Paint(const engine::Ref<engine::Image>& image, const engine::Color& c) {
    if (image) image->color = c;
}

// The game controller's ads manager, looked up by its registered name: the menu works the same
// with or without one.
engine::Component* AdsManagerOf(engine::GameObject* controller) {
    // Callers pass the result of FindWithTag straight in, so null has to be accepted.
    if (!controller) return nullptr;
    for (auto& c : controller->components())
        if (c->type() && c->type()->name == kAdsManager) return c.get();
    return nullptr;
}

}  // namespace

void MenuButtons::Describe(engine::Schema<MenuButtons>& s) {
    s.Field("mainMenu", &MenuButtons::mainMenu)
        .Field("upgradesMenu", &MenuButtons::upgradesMenu)
        .Field("arenaMenu", &MenuButtons::arenaMenu)
        .Field("itemsMenu", &MenuButtons::itemsMenu)
        .Field("settingsMenu", &MenuButtons::settingsMenu)
        .Field("missionsMenu", &MenuButtons::missionsMenu)
        .Field("missionMapsMenu", &MenuButtons::missionMapsMenu)
        .Field("campaign1", &MenuButtons::campaign1)
        .Field("campaign2", &MenuButtons::campaign2)
        .Field("campaign3", &MenuButtons::campaign3)
        .Field("weaponShowcase", &MenuButtons::weaponShowcase)
        .Field("zombie", &MenuButtons::zombie)
        .Field("grenadeCountText", &MenuButtons::grenadeCountText)
        .Field("medkitCountText", &MenuButtons::medkitCountText)
        .Field("totalCashText", &MenuButtons::totalCashText)
        .Field("bloodOn", &MenuButtons::bloodOn)
        .Field("bloodOff", &MenuButtons::bloodOff)
        .Field("qualityLow", &MenuButtons::qualityLow)
        .Field("qualityMedium", &MenuButtons::qualityMedium)
        .Field("qualityHigh", &MenuButtons::qualityHigh)
        .Field("screenPanel", &MenuButtons::screenPanel)
        .Field("freeCashButton", &MenuButtons::freeCashButton)
        .Method("ActivateMainMenu", &MenuButtons::ActivateMainMenu)
        .Method("ActivateUpgradesMenu", &MenuButtons::ActivateUpgradesMenu)
        .Method("ActivateArenaMenu", &MenuButtons::ActivateArenaMenu)
        .Method("ActivateItemsMenu", &MenuButtons::ActivateItemsMenu)
        .Method("ActivateSettingsMenu", &MenuButtons::ActivateSettingsMenu)
        .Method("ActivateMissionMapsMenu", &MenuButtons::ActivateMissionMapsMenu)
        .Method("ActivateMissionsMenu", &MenuButtons::ActivateMissionsMenu)
        .Method("DisableAllMenus", &MenuButtons::DisableAllMenus)
        .Method("LoadWave", &MenuButtons::LoadWave)
        .Method("LoadMission", &MenuButtons::LoadMission)
        .Method("BuyGrenade", &MenuButtons::BuyGrenade)
        .Method("BuyMedkit", &MenuButtons::BuyMedkit)
        .Method("BloodEffects", &MenuButtons::BloodEffects)
        .Method("SetQuality", &MenuButtons::SetQuality)
        .Method("WatchRewardVideo", &MenuButtons::WatchRewardVideo);
}

void MenuButtons::Awake() {
    if (instance && instance.get() != this) {
        // The menu canvas of a later main-menu load: the first one, with the selection, stays.
        engine::Destroy(&gameObject());
        // Returning here keeps the duplicate from taking over `instance` or being marked to
        // outlive the scene.
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void MenuButtons::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here; the comparison keeps it from clearing the
    // reference to the surviving menu.
    if (instance.get() == this) instance.reset();
}

void MenuButtons::Start() {
    // Called only to fill the cached references early; Update and the button methods repeat the
    // lookup if it finds nothing yet.
    Record();
    Stats();
    Show(mainMenu, true);
    for (auto* m : {&upgradesMenu, &arenaMenu, &itemsMenu, &settingsMenu, &missionsMenu, &missionMapsMenu})
        Show(*m, false);
}

bool MenuButtons::AnySubMenuShown() const {
    for (auto* m : {&upgradesMenu, &arenaMenu, &itemsMenu, &settingsMenu, &missionsMenu, &missionMapsMenu})
        if (Shown(*m)) return true;
    return false;
}

void MenuButtons::Update() {
    // This object lives on in other scenes, so its panels are hidden there on every update. Back
    // in the main menu no submenu is shown, and the check below brings mainMenu up again.
    if (engine::SceneManager::ActiveSceneName() != "MainMenu") {
        Show(screenPanel, false);
        DisableAllMenus();
        return;
    }
    Show(screenPanel, true);
    // The time scale is global, so a value set during play would otherwise carry over into the
    // menu.
    if (engine::Time::timeScale != 1) engine::Time::timeScale = 1;
    if (!AnySubMenuShown()) Show(mainMenu, true);

    SaveData* record = Record();
    // Escape does nothing until a record is found and its firstTime is cleared. After that it
    // quits from the main panel and goes back to that panel from a submenu.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && record && !record->firstTime) {
        if (Shown(mainMenu)) engine::Application::Quit();
        else ActivateMainMenu();
    }
    if (record) {
        Paint(bloodOn, record->bloodEffects ? kHighlight : kGrey);
        Paint(bloodOff, record->bloodEffects ? kGrey : kHighlight);
        // A level outside 0 to 2 leaves the three button colours as they were.
        if (record->qualityLevel >= 0 && record->qualityLevel <= 2) {
            Paint(qualityLow, record->qualityLevel == 0 ? kHighlight : kGrey);
            Paint(qualityMedium, record->qualityLevel == 1 ? kHighlight : kGrey);
            Paint(qualityHigh, record->qualityLevel == 2 ? kHighlight : kGrey);
        }
    }
    if (PlayerStats* stats = Stats()) {
        if (grenadeCountText) grenadeCountText->text = std::to_string(stats->grenadeCount);
        if (medkitCountText) medkitCountText->text = std::to_string(stats->medkitCount);
        if (totalCashText) totalCashText->text = std::to_string(stats->cash);
    }
    Show(weaponShowcase, Shown(upgradesMenu));
    if (freeCashButton) {
        const bool ads = AdsManagerOf(engine::FindWithTag("GameController")) != nullptr;
        // The active state is set only when it differs, not on every frame.
        if (freeCashButton->activeSelf() != ads) freeCashButton->SetActive(ads);
    }
}

void MenuButtons::DisableAllMenus() {
    Show(mainMenu, false);
    for (auto* m : {&upgradesMenu, &arenaMenu, &itemsMenu, &settingsMenu, &missionsMenu, &missionMapsMenu})
        Show(*m, false);
}

// Like the other Activate methods, it hides every panel before showing its own, so at most one is
// up.
void MenuButtons::ActivateMainMenu() {
    DisableAllMenus();
    Show(mainMenu, true);
    Show(zombie, true);
}

void MenuButtons::ActivateUpgradesMenu() {
    DisableAllMenus();
    Show(upgradesMenu, true);
    Show(zombie, false);
}

void MenuButtons::ActivateArenaMenu() {
    DisableAllMenus();
    Show(arenaMenu, true);
}

void MenuButtons::ActivateItemsMenu() {
    DisableAllMenus();
    Show(itemsMenu, true);
}

void MenuButtons::ActivateSettingsMenu() {
    DisableAllMenus();
    Show(settingsMenu, true);
}

void MenuButtons::ActivateMissionMapsMenu() {
    DisableAllMenus();
    Show(missionMapsMenu, true);
}

void MenuButtons::ActivateMissionsMenu(int campaignNum) {
    // A number outside 1 to 3 keeps the campaign chosen before, yet the missions panel still
    // opens.
    if (campaignNum >= 1 && campaignNum <= 3) {
        Show(campaign1, campaignNum == 1);
        Show(campaign2, campaignNum == 2);
        Show(campaign3, campaignNum == 3);
    }
    DisableAllMenus();
    Show(missionsMenu, true);
}

SaveData* MenuButtons::Record() {
    // The lookup is repeated on each call while the reference is empty, so a controller that
    // appears later is still picked up. Callers must handle null.
    if (!saveData)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            saveData = controller->GetComponent<SaveData>();
    return saveData.get();
}

PlayerStats* MenuButtons::Stats() {
    if (!playerStats)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            playerStats = controller->GetComponent<PlayerStats>();
    return playerStats.get();
}

// Missions map to scenes in blocks of twenty: 20 gives scene 1, 21 gives 2, 41 and above give 3.
// LoadMission checks the range first.
int MenuButtons::SceneForMission(int number) {
    if (number <= 20) return 1;
    if (number <= 40) return 2;
    return 3;
}

void MenuButtons::LoadWave(int number) {
    // The switch happens after this frame, so the loading screen sees the selection below.
    engine::SceneManager::LoadScene("LoadingScreen");
    // Numbers other than 1 and 2 all choose arena 3, so 0 and 7 do as well.
    const int arena = number == 1 ? 1 : number == 2 ? 2 : 3;
    loadedArenaNum = arena;
    loadedSceneNum = arena;
    // Zero marks an arena game; LoadMission does the reverse and sets loadedArenaNum to 0.
    loadedLevelNum = 0;
}

void MenuButtons::LoadMission(int number) {
    SaveData* record = Record();
    // The range tests must come before the array access, as missions count from 1 and the array
    // from 0. Mission 25 reads unlockedLevel[24] and, if unlocked, selects scene 2, which the
    // loading screen opens as "Level2".
    if (!record || number < 1 || number > kMissionCount || !record->unlockedLevel[number - 1]) return;
    engine::SceneManager::LoadScene("LoadingScreen");
    loadedLevelNum = number;
    loadedArenaNum = 0;
    loadedSceneNum = SceneForMission(number);
}

// The member pointers name the same item's count in PlayerStats and in the save record, so one
// routine serves both items. Both copies of the count and the cash must change together, or the
// menu and the file would disagree. Cash equal to kItemPrice is enough to buy.
void MenuButtons::Buy(int PlayerStats::*statsCount, int SaveData::*saveCount) {
    PlayerStats* stats = Stats();
    SaveData* record = Record();
    if (!stats || !record || stats->cash < kItemPrice) return;
    stats->*statsCount = SaturatingAdd(stats->*statsCount, 1);
    record->*saveCount = SaturatingAdd(record->*saveCount, 1);
    stats->cash -= kItemPrice;
    record->cash -= kItemPrice;
    record->Save();
}

void MenuButtons::BuyGrenade() { Buy(&PlayerStats::grenadeCount, &SaveData::grenadeCount); }
void MenuButtons::BuyMedkit() { Buy(&PlayerStats::medkitCount, &SaveData::medkitCount); }

void MenuButtons::BloodEffects(bool status) {
    SaveData* record = Record();
    if (!record) return;
    record->bloodEffects = status;
    record->Save();
}

void MenuButtons::SetQuality(int qualityLevel) {
    // The save file holds 0-2 only: another number would make the whole file unreadable on the
    // next start, so it is not taken.
    if (qualityLevel < 0 || qualityLevel >= engine::QualitySettings::kLevels) return;
    engine::QualitySettings::SetQualityLevel(qualityLevel);
    // The record changes at once, so Update highlights the new button on its next run; only the
    // file write waits.
    if (SaveData* record = Record()) record->qualityLevel = qualityLevel;
    StartRoutine(SaveQuality());
}

// Each SetQuality call starts its own wait. Two taps within a second, low and then high, lead to
// two saves that both write high, because the record is read when the wait ends.
engine::Routine MenuButtons::SaveQuality() {
    co_await engine::WaitSeconds(1);
    if (SaveData* record = Record()) record->Save();
}

void MenuButtons::WatchRewardVideo() {
    engine::GameObject* controller = engine::FindWithTag("GameController");
    // AdsManagerOf gives null for a null controller, so the dereference is reached only when one
    // was found. The method is called by name, which spares this code the ads manager's header.
    if (AdsManagerOf(controller)) engine::CallMethod(*controller, "RewardVideo");
}

}  // namespace game
