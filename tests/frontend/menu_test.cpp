// The main menu's pages on the real scene: moving between them, Escape, the items shop, the
// settings, the mission lists' lock colours and the free-cash offer, all through real taps.
#include "frontend/menu_fixture.h"

#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/platform/application.h"
#include "game/frontend/mission_names.h"

namespace {

using test::MenuTest;
// The menu's own colours under short names, so the expectations follow MenuButtons if its palette
// changes. ColourOf returns -1 in each channel when a widget has no image, so a lost image shows
// up as a colour mismatch.
constexpr engine::Color kHighlight = game::MenuButtons::kHighlight;
constexpr engine::Color kGrey = game::MenuButtons::kGrey;
constexpr engine::Color kLocked = game::MenuButtons::kLocked;

// The tests loop over this list to prove that one page is shown and the others are hidden. A page
// missing from it would go unchecked. The names are paths for Widget(), relative to the canvas's
// screen panel.
const char* const kPages[] = {"MainMenu",     "UpgradesMenu", "ArenaMenu",      "ItemsMenu",
                              "SettingsMenu", "MissionsMenu", "MissionMapsMenu"};

// Each case has to end on the main menu, because the next one starts by tapping a main-menu button
// and Tap() fails on a widget that is not shown.
TEST_F(MenuTest, EachButtonOpensItsPageAloneAndBackReturns) {
    struct Case {
        const char* button;  // on the main menu
        const char* page;
    } cases[] = {{"MainMenu/CampaignButton", "MissionMapsMenu"},
                 {"MainMenu/ArenaButton", "ArenaMenu"},
                 {"MainMenu/WeaponsButton", "UpgradesMenu"},
                 {"MainMenu/ItemsButton", "ItemsMenu"},
                 {"MainMenu/SettingsButton", "SettingsMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Tap(c.button);
        // Comparing both sides as booleans checks the hidden pages as well: for ArenaMenu, Shown
        // must be true for that entry and false for the other six.
        for (const char* p : kPages) EXPECT_EQ(Shown(p), std::string(p) == c.page) << p;
        EXPECT_TRUE(Shown("TopBar/CashPill")) << "the cash shows on every page";
        Tap(std::string(c.page) + "/BackButton");
        for (const char* p : kPages) EXPECT_EQ(Shown(p), std::string(p) == "MainMenu") << p;
    }
}

TEST_F(MenuTest, TheCampaignMapOpensThatCampaignsListAndItsBackButtonTheMap) {
    // Campaign 1 comes last on purpose: the check after the loop expects its list to be the one
    // still showing.
    for (int c : {2, 3, 1}) {
        SCOPED_TRACE(c);
        Tap("MainMenu/CampaignButton");
        Tap("MissionMapsMenu/CampaignButton" + std::to_string(c));
        EXPECT_TRUE(Shown("MissionsMenu"));
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(Shown("MissionsMenu/Campaign" + std::to_string(k)), k == c);
        Tap("MissionsMenu/BackButton");
        EXPECT_TRUE(Shown("MissionMapsMenu"));
        Tap("MissionMapsMenu/BackButton");
    }
    // Another number keeps the list that was shown last.
    menu->ActivateMissionsMenu(7);
    // The page was switched by a direct call rather than by Tap(), which steps frames itself, so
    // the menu gets its frame here.
    world.Step();
    EXPECT_TRUE(Shown("MissionsMenu/Campaign1"));
    EXPECT_FALSE(Shown("MissionsMenu/Campaign2"));
}

TEST_F(MenuTest, EscapeGoesBackFromAPageQuitsFromTheMainMenuAndWaitsForTheFirstWin) {
    // One row per situation: whether the first win is still to come, which page is open when
    // Escape is pressed, and what must follow.
    struct Case {
        const char* what;
        bool firstTime;
        const char* open;  // a main-menu button, or "" to stay on the main menu
        bool quits;
        const char* pageAfter;
    } cases[] = {
        {"a page goes back", false, "MainMenu/ItemsButton", false, "MainMenu"},
        {"the shop goes back", false, "MainMenu/WeaponsButton", false, "MainMenu"},
        {"the main menu quits", false, "", true, "MainMenu"},
        {"nothing before the first win, on a page", true, "MainMenu/SettingsButton", false, "SettingsMenu"},
        {"nothing before the first win, on the main menu", true, "", false, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third case sets the quit flag and the two after it expect it clear, so it is reset
        // before each case, and once more after the loop for later tests.
        engine::Application::ResetQuit();
        // The fourth case stays on the settings page, so the main page is opened by hand instead
        // of relying on where the previous case ended.
        menu->ActivateMainMenu();
        save->firstTime = c.firstTime;
        world.Step();
        if (*c.open) Tap(c.open);
        Escape();
        EXPECT_EQ(engine::Application::isQuitting(), c.quits);
        for (const char* p : kPages) EXPECT_EQ(Shown(p), std::string(p) == c.pageAfter) << p;
    }
    engine::Application::ResetQuit();
}

TEST_F(MenuTest, TheMenuRunsAtNormalSpeedAndShowsTheMainPageWhenNothingElseIs) {
    engine::Time::timeScale = 0;  // a paused or finished game left behind by a level
    // With every page off, the next frame alone has to bring back both the main page and the
    // normal time scale.
    menu->DisableAllMenus();
    world.Step();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuTest, ItemsCostFiftyEachAndEveryPurchaseIsInTheFileAtOnce) {
    struct Case {
        const char* button;
        int cash;
        bool buys;
    } cases[] = {{"ItemsMenu/Grenades/BuyButton", 50, true},
                 {"ItemsMenu/Grenades/BuyButton", 49, false},
                 {"ItemsMenu/Medkits/BuyButton", 50, true},
                 {"ItemsMenu/Medkits/BuyButton", 49, false},
                 {"ItemsMenu/Medkits/BuyButton", 0, false}};
    Tap("MainMenu/ItemsButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.cash));
        // The path tells which counter should move; anything without "Grenade" in it is counted as
        // a medkit purchase.
        const bool grenade = std::string(c.button).find("Grenade") != std::string::npos;
        // Sets the cash in both the live stats and the save record, so a case does not depend on
        // what the one before it spent.
        SetCash(c.cash);
        // Counts are taken afresh for each case because earlier purchases stay: the refused
        // grenade at 49 starts from the count that the purchase at 50 raised.
        const int grenades = stats->grenadeCount, medkits = stats->medkitCount;
        Tap(c.button);
        const int bought = c.buys ? 1 : 0;
        // Exactly 50 is enough and leaves 0; with 49 the purchase is refused and the 49 stays.
        EXPECT_EQ(stats->cash, c.buys ? c.cash - 50 : c.cash);
        EXPECT_EQ(save->cash, stats->cash);
        EXPECT_EQ(stats->grenadeCount, grenades + (grenade ? bought : 0));
        EXPECT_EQ(stats->medkitCount, medkits + (grenade ? 0 : bought));
        EXPECT_EQ(save->grenadeCount, stats->grenadeCount);
        EXPECT_EQ(save->medkitCount, stats->medkitCount);
        EXPECT_EQ(TextOf("ItemsMenu/Grenades/GrenadeCount"), std::to_string(stats->grenadeCount));
        EXPECT_EQ(TextOf("ItemsMenu/Medkits/MedkitCount"), std::to_string(stats->medkitCount));
        EXPECT_EQ(TextOf("TopBar/CashPill/Value"), std::to_string(stats->cash));
        if (c.buys) {
            const game::PlayerData d = FileRecord();
            EXPECT_EQ(d.cash, stats->cash);
            EXPECT_EQ(d.grenadeCount, stats->grenadeCount);
            EXPECT_EQ(d.medkitCount, stats->medkitCount);
        }
    }
}

TEST_F(MenuTest, TheChosenSettingIsHighlightedAndSaved) {
    Tap("MainMenu/SettingsButton");
    // The colours below assume that medium, level 1, is the starting choice, so the test stops
    // here if it is not.
    ASSERT_EQ(save->qualityLevel, 1);
    EXPECT_EQ(ColourOf("SettingsMenu/Graphics/QualityMedium"), kHighlight);

    // The release's frame sets the quality; the next one paints it; the file follows a second later.
    engine::GameObject* high = Widget("SettingsMenu/Graphics/QualityHigh");
    // The tap is written out because Tap() steps one frame more after the release, which would
    // blur the frame that sets the level with the one that paints it. Layout comes first so that
    // the rectangle is current.
    ui->Layout();
    const engine::Vector2 at = high->GetComponent<engine::RectTransform>()->screenRect.center();
    engine::Input::QueueTouchDown(0, at);
    world.Step();
    engine::Input::QueueTouchUp(0, at);
    world.Step();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(save->qualityLevel, 2);
    world.Step();
    EXPECT_EQ(ColourOf("SettingsMenu/Graphics/QualityHigh"), kHighlight);
    EXPECT_EQ(ColourOf("SettingsMenu/Graphics/QualityMedium"), kGrey);
    EXPECT_EQ(ColourOf("SettingsMenu/Graphics/QualityLow"), kGrey);
    EXPECT_FALSE(FileExists()) << "saved only after a second";
    // Counting the release's frame as the first, there is still no file after 52 frames and there
    // must be one after 64. These counts depend on the save delay and the frame length, so a
    // change to either means changing them.
    world.Step(50);
    EXPECT_FALSE(FileExists());
    world.Step(12);
    ASSERT_TRUE(FileExists());
    EXPECT_EQ(FileRecord().qualityLevel, 2);

    // A number the file cannot hold is not taken.
    menu->SetQuality(3);
    // 70 frames is longer than the 64 that were enough for the write above, so a delayed save of
    // the refused level would have reached the file by now.
    world.Step(70);
    EXPECT_EQ(save->qualityLevel, 2);
    EXPECT_EQ(FileRecord().qualityLevel, 2);

    // Blood effects are saved at once.
    Tap("SettingsMenu/BloodEffects/BloodOff");
    EXPECT_FALSE(save->bloodEffects);
    // Tap() runs only three frames, far fewer than the quality setting's delay, so finding the
    // value in the file shows that it was written without waiting.
    EXPECT_FALSE(FileRecord().bloodEffects);
    EXPECT_EQ(ColourOf("SettingsMenu/BloodEffects/BloodOff"), kHighlight);
    EXPECT_EQ(ColourOf("SettingsMenu/BloodEffects/BloodOn"), kGrey);
    Tap("SettingsMenu/BloodEffects/BloodOn");
    EXPECT_TRUE(FileRecord().bloodEffects);
    EXPECT_EQ(ColourOf("SettingsMenu/BloodEffects/BloodOn"), kHighlight);
    // The level is set through a static interface, not held by the fixture, so the 2 chosen here
    // is put back to 1.
    engine::QualitySettings::SetQualityLevel(1);
}

TEST_F(MenuTest, AMissionButtonTurnsFromLockedToOpenAndOnlyThenStartsTheMission) {
    Tap("MainMenu/CampaignButton");
    Tap("MissionMapsMenu/CampaignButton1");
    const std::string seven = "MissionsMenu/Campaign1/Grid/MissionButton7";
    EXPECT_EQ(ColourOf(seven), kLocked);
    EXPECT_TRUE(Shown(seven + "/Lock"));
    EXPECT_EQ(ColourOf("MissionsMenu/Campaign1/Grid/MissionButton1"), kHighlight);
    EXPECT_FALSE(Shown("MissionsMenu/Campaign1/Grid/MissionButton1/Lock"));

    // Tap() also checks that the touch lands on the button itself, so this shows a locked mission
    // refusing a real press, not a press caught by the lock image.
    Tap(seven);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(menu->loadedLevelNum, 0);

    // The array counts from 0, so mission 7 is at index 6. The frame after it lets the menu
    // repaint the button.
    save->unlockedLevel[6] = true;
    world.Step();
    EXPECT_EQ(ColourOf(seven), kHighlight);
    EXPECT_FALSE(Shown(seven + "/Lock"));
    Tap(seven);
    EXPECT_EQ(menu->loadedLevelNum, 7);
    EXPECT_EQ(menu->loadedSceneNum, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoadingScreen");
}

TEST_F(MenuTest, EveryMissionHasItsButtonInItsCampaignsList) {
    for (int n = 1; n <= 60; ++n) {
        // A list's buttons take their names when the list first shows.
        if ((n - 1) % 20 == 0) {
            // Runs at n = 1, 21 and 41, opening lists 1, 2 and 3.
            menu->ActivateMissionsMenu((n - 1) / 20 + 1);
            world.Step(2);
        }
        // Button numbers run on across the campaigns: 20 gives 19 / 20 + 1 = 1 and is the last in
        // Campaign1, while 21 gives 2 and is the first in Campaign2.
        const std::string path = "MissionsMenu/Campaign" + std::to_string((n - 1) / 20 + 1) + "/Grid/MissionButton" +
                                 std::to_string(n);
        engine::GameObject* o = Widget(path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(TextOf(path + "/Number"), std::to_string(n));
        EXPECT_EQ(TextOf(path + "/Name"), game::MissionName(n));
    }
}

TEST_F(MenuTest, TheFreeCashOfferShowsOnlyWithAnAdsManager) {
    engine::GameObject* controller = engine::FindWithTag("GameController");
    engine::Component* ads = nullptr;
    // The component is looked up by its registered name, so the test needs no header for it and
    // still builds where the type does not exist.
    for (auto& c : controller->components())
        if (c->type() && c->type()->name == "AdsManager") ads = c.get();
    if (!ads)
        if (auto made = engine::ComponentRegistry::Global().Create("AdsManager"))
            ads = controller->AddComponentObject(std::move(made), /*awakeNow=*/true);
    // Neither found nor creatable: the offer must then stay hidden, which is checked before the
    // rest is skipped.
    if (!ads) {
        EXPECT_FALSE(Shown("TopBar/FreeCashButton"));
        GTEST_SKIP() << "this build has no ads manager";
    }
    world.Step(2);
    EXPECT_TRUE(Shown("TopBar/FreeCashButton"));
    // Removing the manager must hide the offer again, so the menu has to keep following its
    // presence rather than check once at the start.
    engine::Destroy(ads);
    world.Step(2);
    EXPECT_FALSE(Shown("TopBar/FreeCashButton"));
}

}  // namespace

namespace {

TEST_F(MenuTest, TheCampaignMapCountsTheMissionsWonAndTheListMarksThem) {
    // Indices count from 0: 0, 1 and 2 are missions 1 to 3 of campaign 1, and 20 is mission 21,
    // the first of campaign 2. That gives the 3, 1 and 0 cleared below.
    for (int m : {0, 1, 2, 20})
        save->passedLevel[static_cast<size_t>(m)] = save->unlockedLevel[static_cast<size_t>(m)] = true;
    Tap("MainMenu/CampaignButton");
    EXPECT_EQ(TextOf("MissionMapsMenu/CampaignButton1/Line2"), "3/20 CLEARED");
    EXPECT_EQ(TextOf("MissionMapsMenu/CampaignButton2/Line2"), "1/20 CLEARED");
    EXPECT_EQ(TextOf("MissionMapsMenu/CampaignButton3/Line2"), "0/20 CLEARED");
    Tap("MissionMapsMenu/CampaignButton1");
    // Mission 3, at index 2, is the last one marked as won in this list, and mission 4 is the
    // first without the mark.
    EXPECT_TRUE(Shown("MissionsMenu/Campaign1/Grid/MissionButton3/Passed"));
    EXPECT_FALSE(Shown("MissionsMenu/Campaign1/Grid/MissionButton4/Passed"));
    EXPECT_FALSE(Shown("MissionsMenu/Campaign1/Grid/MissionButton3/Lock"));
}

}  // namespace

namespace {

// The figure is handed over by the scene when it starts; the shop puts it away for the showcase.
TEST_F(MenuTest, TheZombieFigureStepsAsideForTheWeaponShowcase) {
    // The figure is found by its own path, outside the canvas's screen panel, so Widget() and
    // Shown() do not reach it and its active flag is read directly.
    engine::GameObject* figure = world.engine().Find("MenuZombie");
    engine::GameObject* showcase = menu->weaponShowcase.get();  // handed over by the scene
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(menu->zombie.get(), figure) << "the figure's AssaignZombie hands it to the menu";
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(showcase->activeSelf());
    Tap("MainMenu/WeaponsButton");
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_TRUE(showcase->activeSelf());
    save->firstTime = false;  // before the first win Escape does nothing
    Escape();
    EXPECT_TRUE(figure->activeSelf()) << "Escape leaves the shop like its back button";
    EXPECT_FALSE(showcase->activeSelf());
}

}  // namespace
