// The settings page's CONTROLS, HUD and SOUND tabs on the real menu: real taps and drags on the
// switches, steppers and bars change the player's settings and settings.json at once, a new start
// of the menu shows what the file holds, and the HUD layout buttons reset the layout and open the
// editor, whose DONE comes back to the main menu.
#include "frontend/menu_fixture.h"

#include <filesystem>
#include <functional>

#include "engine/platform/application.h"
#include "game/player/hud_layout_editor.h"
#include "game/settings/player_settings.h"

namespace {

using game::PlayerSettings;
using test::MenuTest;

// Adds to the menu fixture a way onto any tab, a fresh read of the settings file and a slow finger
// drag. The tests use them to compare three places that must agree: the current settings,
// settings.json and what the widgets show.
class SettingsPanel : public MenuTest {
protected:
    // Opens the settings page on one of its tabs ("GameTab", "ControlsTab", "HudTab", "SoundTab").
    void OpenTab(const std::string& tab) {
        // The settings button is tapped only when the page is not up yet, so a test can call this
        // again to change tabs or to come back after leaving the page.
        if (!Shown("SettingsMenu")) Tap("MainMenu/SettingsButton");
        Tap("SettingsMenu/Tabs/" + tab);
    }
    // What settings.json holds now.
    PlayerSettings FileSettings() {
        // An EXPECT and not an ASSERT, because a function that returns a value cannot use gtest's
        // ASSERT macros. A missing file is therefore reported and the load still runs.
        EXPECT_TRUE(std::filesystem::exists(PlayerSettings::Path())) << "no settings file";
        return PlayerSettings::Load();
    }
    // A finger on a widget at a share (0..1) of its width, dragged to another share, let go.
    void Drag(const std::string& path, float from, float to) {
        // The ASSERTs here end the drag but not the test that called it, so the caller's own
        // checks still run afterwards.
        engine::GameObject* o = Widget(path);
        ASSERT_NE(o, nullptr);
        // Brings the layout up to date before the rectangle is read, or the finger could be aimed
        // at where the bar used to be.
        ui->Layout();
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect;
        const engine::Vector2 a{r.x + from * r.width, r.y + r.height / 2}, b{r.x + to * r.width, r.y + r.height / 2};
        // The widget itself must be the topmost hit at the starting point. Only the start is
        // checked, so a drag may end on the edge of the bar or outside it.
        ASSERT_EQ(ui->Raycast(a), o) << path << " is covered";
        engine::Input::QueueTouchDown(0, a);
        world.Step();
        // Moves a quarter of the way per frame, so the bar sees a drag and not one jump: from 0.2
        // to 0.76 it passes 0.34, 0.48 and 0.62. With equal ends it is a press held in place.
        for (int k = 1; k <= 4; ++k) {
            engine::Input::QueueTouchMove(0, a + (b - a) * (k / 4.f));
            world.Step();
        }
        engine::Input::QueueTouchUp(0, b);
        world.Step();
        world.Step();
    }
};

TEST_F(SettingsPanel, EachTabShowsItsOwnRowsAndLightsItselfAlone) {
    // GameTab comes last, so the test also goes back to the tab the page opened on after the
    // others have been shown.
    struct Case {
        const char* tab;
        const char* row;  // a row only this tab shows
    } cases[] = {{"ControlsTab", "Controls/LookX"},
                 {"HudTab", "Hud/EditHudLayout"},
                 {"SoundTab", "Sound/Music"},
                 {"GameTab", "Graphics"}};
    const char* rows[] = {"Controls/LookX", "Hud/EditHudLayout", "Sound/Music", "Graphics"};
    const char* tabs[] = {"ControlsTab", "HudTab", "SoundTab", "GameTab"};
    Tap("MainMenu/SettingsButton");
    EXPECT_TRUE(Shown("SettingsMenu/Graphics")) << "the page opens on GAME";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        OpenTab(c.tab);
        // Both sides are compared as true or false, so the tab's own row must show and the other
        // three must be hidden. The std::string wrappers make this a comparison of text and not of
        // pointers.
        for (const char* r : rows) EXPECT_EQ(Shown(std::string("SettingsMenu/") + r), std::string(r) == c.row) << r;
        for (const char* t : tabs)
            EXPECT_EQ(Shown(std::string("SettingsMenu/Tabs/") + t + "/Selected"), std::string(t) == c.tab) << t;
    }
}

// The rows run in order on one open page, and some build on the row before. LookX goes up three
// steps of 0.1 to 1.3 and then down one to 1.2, and InvertLook is switched on and off again.
// Moving or removing a row can change what a later one should expect.
TEST_F(SettingsPanel, ATapOnEachControlChangesTheSettingAndTheFileAtOnce) {
    struct Case {
        const char* tab;
        const char* button;  // under SettingsMenu/
        int taps;
        // Stepped values are compared with a small tolerance, since tenths have no exact float
        // form. The haptics row asks for exactly 0, which ten steps down from full must reach.
        std::function<bool(const PlayerSettings&)> holds;
        const char* shows;  // the text at `showsAt` afterwards
        const char* showsAt;
    } cases[] = {
        {"ControlsTab", "Controls/LookX/Plus", 3, [](auto& s) { return std::abs(s.lookSensitivityX - 1.3f) < 1e-4f; },
         "1.3", "Controls/LookX/Value"},
        {"ControlsTab", "Controls/LookX/Minus", 1, [](auto& s) { return std::abs(s.lookSensitivityX - 1.2f) < 1e-4f; },
         "1.2", "Controls/LookX/Value"},
        {"ControlsTab", "Controls/LookY/Minus", 2, [](auto& s) { return std::abs(s.lookSensitivityY - 0.8f) < 1e-4f; },
         "0.8", "Controls/LookY/Value"},
        {"ControlsTab", "Controls/InvertLook", 1, [](auto& s) { return s.invertLook; }, "ON",
         "Controls/InvertLook/State"},
        {"ControlsTab", "Controls/InvertLook", 1, [](auto& s) { return !s.invertLook; }, "OFF",
         "Controls/InvertLook/State"},
        {"ControlsTab", "Controls/AimAssist", 1, [](auto& s) { return s.aimAssist; }, "ON", "Controls/AimAssist/State"},
        {"HudTab", "Hud/LeftHanded", 1, [](auto& s) { return s.leftHanded; }, "ON", "Hud/LeftHanded/State"},
        {"HudTab", "Hud/FrameTime", 1, [](auto& s) { return s.showFrameTime; }, "ON", "Hud/FrameTime/State"},
        {"SoundTab", "Sound/Music/Minus", 3, [](auto& s) { return std::abs(s.musicVolume - 0.7f) < 1e-4f; }, "70%",
         "Sound/Music/Value"},
        {"SoundTab", "Sound/Effects/Minus", 1, [](auto& s) { return std::abs(s.effectsVolume - 0.9f) < 1e-4f; }, "90%",
         "Sound/Effects/Value"},
        {"SoundTab", "Sound/Haptics/Minus", 10, [](auto& s) { return s.hapticsVolume == 0; }, "0%",
         "Sound/Haptics/Value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps));
        OpenTab(c.tab);
        for (int k = 0; k < c.taps; ++k) Tap(std::string("SettingsMenu/") + c.button);
        EXPECT_TRUE(c.holds(PlayerSettings::Current()));
        // Compares the whole record and not just the tapped setting, so a stale or lost field
        // elsewhere in the file fails too.
        EXPECT_EQ(FileSettings(), PlayerSettings::Current()) << "in settings.json at once";
        EXPECT_EQ(TextOf(std::string("SettingsMenu/") + c.showsAt), c.shows);
    }
    // Everything else as it was.
    const PlayerSettings& s = PlayerSettings::Current();
    // InvertLook was tapped twice, so it must end switched off in spite of the changes made after
    // it.
    EXPECT_FALSE(s.invertLook);
    // An exact comparison, tighter than the 1e-4 allowed in the table: three steps down must give
    // the float 0.7f itself, with no rounding error piled up.
    EXPECT_EQ(s.musicVolume, 0.7f);
}

TEST_F(SettingsPanel, TheStepsStopAtTheEndsOfTheRangeWithTheirButtonGreyed) {
    // `value` points to a member of PlayerSettings, which lets one loop set and read a different
    // setting for each row.
    struct Case {
        const char* tab;
        const char* row;
        const char* button;  // stepping past the end
        float end;
        float PlayerSettings::*value;
    } cases[] = {
        {"ControlsTab", "Controls/LookX", "Plus", PlayerSettings::kMaxSensitivity, &PlayerSettings::lookSensitivityX},
        {"ControlsTab", "Controls/LookY", "Minus", PlayerSettings::kMinSensitivity, &PlayerSettings::lookSensitivityY},
        {"SoundTab", "Sound/Effects", "Plus", 1, &PlayerSettings::effectsVolume},
        {"SoundTab", "Sound/Music", "Minus", 0, &PlayerSettings::musicVolume}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + "/" + c.button);
        PlayerSettings s = PlayerSettings::Current();
        // Puts the setting at its end directly instead of tapping there. From the second row on
        // the page is already open when this happens, so it also has to pick up a value changed
        // behind its back.
        s.*c.value = c.end;
        PlayerSettings::SetCurrent(s);
        OpenTab(c.tab);
        const std::string at = std::string("SettingsMenu/") + c.row + "/";
        auto* button = Widget(at + c.button)->GetComponent<engine::Button>();
        EXPECT_FALSE(button->interactable) << "greyed at the end";
        Tap(at + c.button);
        EXPECT_EQ(PlayerSettings::Current().*c.value, c.end);
        // The lower ends, 0 for a volume and kMinSensitivity for looking around, must leave the
        // bar empty, and the upper ends must fill it. The sensitivity minimum is not 0, so the
        // share has to be measured from the minimum.
        EXPECT_EQ(Widget(at + "Bar")->GetComponent<engine::Slider>()->normalizedValue(),
                  c.end == 0 || c.end == PlayerSettings::kMinSensitivity ? 0.f : 1.f);
        // The other way it moves again.
        Tap(at + (std::string(c.button) == "Plus" ? "Minus" : "Plus"));
        EXPECT_NE(PlayerSettings::Current().*c.value, c.end);
        // The same button that was grey above must take taps again once the value has left the
        // end.
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(SettingsPanel, AFingerOnTheBarSetsTheValueWhereItIsAndFollowsTheDrag) {
    OpenTab("ControlsTab");
    // The finger stops just short of the right edge, at 0.1 + 0.99 * 4.9 = 4.951, and the nearest
    // step of a tenth is the maximum, 5.0.
    Drag("SettingsMenu/Controls/LookX/Bar", 0.01f, 0.99f);
    EXPECT_FLOAT_EQ(PlayerSettings::Current().lookSensitivityX, PlayerSettings::kMaxSensitivity) << "ends at the right";
    EXPECT_EQ(FileSettings().lookSensitivityX, PlayerSettings::kMaxSensitivity);
    // Starts at 0.99 so that the first touch lies inside the bar, then goes all the way to the
    // left edge, where the value is the minimum of 0.1.
    Drag("SettingsMenu/Controls/LookX/Bar", 0.99f, 0.f);
    EXPECT_NEAR(PlayerSettings::Current().lookSensitivityX, PlayerSettings::kMinSensitivity, 1e-5);
    EXPECT_EQ(TextOf("SettingsMenu/Controls/LookX/Value"), "0.1");
    // Half way along the bar is half way along the range, on a step.
    Drag("SettingsMenu/Controls/LookX/Bar", 0.5f, 0.5f);
    // Half way is 0.1 + 0.5 * 4.9 = 2.55, between two steps. The tolerance admits about 2.549 to
    // 2.651, so 2.6 passes and 2.5 does not.
    EXPECT_NEAR(PlayerSettings::Current().lookSensitivityX, 2.6f, 0.051f);
    EXPECT_FLOAT_EQ(FileSettings().lookSensitivityX, PlayerSettings::Current().lookSensitivityX);
    // A volume's bar: three quarters along is 70% or 80% on its steps of a tenth.
    OpenTab("SoundTab");
    // 0.76 is just past the middle between 0.7 and 0.8, so the value goes to the upper step.
    Drag("SettingsMenu/Sound/Music/Bar", 0.2f, 0.76f);
    EXPECT_NEAR(PlayerSettings::Current().musicVolume, 0.8f, 1e-4);
    EXPECT_EQ(TextOf("SettingsMenu/Sound/Music/Value"), "80%");
}

// Presses the mouse on a bar, closes the page while the button is down, lets go elsewhere and
// reopens the page. The bar must have dropped the drag by then, although the release happened away
// from it.
TEST_F(SettingsPanel, AMouseDragCutOffByLeavingThePageDoesNotFollowTheMouseLater) {
    // Escape is ignored before the first win, and this test needs it to close the page in the
    // middle of a drag.
    save->firstTime = false;
    OpenTab("ControlsTab");
    engine::GameObject* bar = Widget("SettingsMenu/Controls/LookY/Bar");
    ui->Layout();
    const engine::Rect r = bar->GetComponent<engine::RectTransform>()->screenRect;
    // Turns a share of the bar's width into a screen point at its middle height. The rectangle was
    // copied while the page was open, so the same points serve again after it is reopened.
    auto along = [&](float t) { return engine::Vector2{r.x + t * r.width, r.y + r.height / 2}; };
    engine::Input::QueueMouseMove(along(0.3f));
    world.Step();
    engine::Input::QueueMouseButton(0, true);
    world.Step(2);
    const float held = PlayerSettings::Current().lookSensitivityY;
    // The share of 0.3 gives 0.1 + 1.47 = 1.57. The tolerance of about half a step leaves room for
    // rounding to 1.6.
    EXPECT_NEAR(held, 0.1f + 0.3f * 4.9f, 0.051f) << "the mouse sets it too";
    Escape();  // the page goes while the button is down; it is let go elsewhere
    // Takes the pointer off the bar before the release, so the bar gets no button-up at its own
    // place to end the drag with.
    engine::Input::QueueMouseMove({5, 5});
    world.Step();
    engine::Input::QueueMouseButton(0, false);
    world.Step();
    OpenTab("ControlsTab");
    // Moves over the bar with no button down. A drag still alive would pull the value towards 0.1
    // + 0.9 * 4.9 = 4.51, far from the one held.
    engine::Input::QueueMouseMove(along(0.9f));
    world.Step(3);
    EXPECT_EQ(PlayerSettings::Current().lookSensitivityY, held);
}

TEST_F(SettingsPanel, ResetHudLayoutPutsEveryControlBackInTheFile) {
    PlayerSettings s = PlayerSettings::Current();
    s.hudLayout["FireButton"] = {-200, 40, 1.3f};
    s.hudLayout["Stick"] = {30, 0, 0.8f};
    // A setting outside the layout is changed as well, so that a reset which cleared the whole
    // record would be noticed below.
    s.leftHanded = true;
    // The changed layout must really be stored first. Otherwise an empty layout at the end would
    // prove nothing about the button.
    ASSERT_TRUE(PlayerSettings::SetCurrent(s));
    OpenTab("HudTab");
    Tap("SettingsMenu/Hud/ResetHudLayout");
    EXPECT_TRUE(PlayerSettings::Current().hudLayout.empty());
    EXPECT_TRUE(FileSettings().hudLayout.empty());
    EXPECT_TRUE(FileSettings().leftHanded) << "only the layout is reset";
}

TEST_F(SettingsPanel, EditHudLayoutOpensTheEditorAndDoneComesBackToTheMainMenu) {
    OpenTab("HudTab");
    Tap("SettingsMenu/Hud/EditHudLayout");
    // The editor is a scene of its own, so it gets frames to load before the active scene is
    // checked.
    world.Step(2);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), game::HudLayoutEditor::kSceneName);
    EXPECT_FALSE(Shown("SettingsMenu")) << "the menu is put away outside the main menu";
    // DONE belongs to the editor's scene and not to the menu, so it is looked up by its path in
    // the engine and touched by hand.
    engine::GameObject* done = world.engine().Find("HudEditor/Bar/DoneButton");
    ASSERT_NE(done, nullptr);
    ui->Layout();
    const engine::Vector2 at = done->GetComponent<engine::RectTransform>()->screenRect.center();
    // Makes sure DONE is what the finger will hit and that nothing lies over it.
    ASSERT_EQ(ui->Raycast(at), done);
    engine::Input::QueueTouchDown(0, at);
    world.Step();
    engine::Input::QueueTouchUp(0, at);
    // The release starts the way back to the main menu, and the extra frames let that scene change
    // finish.
    world.Step(4);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    // The menu object must outlive both scene changes. A second menu made on the return would have
    // a different address and would have lost its state.
    EXPECT_EQ(game::MenuButtons::instance.get(), menu) << "the same menu, with its selection";
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("SettingsMenu"));
    // No setting was changed on the way here, so the file is expected from DONE even when the
    // layout was left as it was.
    EXPECT_TRUE(std::filesystem::exists(PlayerSettings::Path())) << "DONE keeps the layout";
    // After the return the menu must still take taps, not merely be visible.
    Tap("MainMenu/SettingsButton");
    EXPECT_TRUE(Shown("SettingsMenu"));
}

TEST_F(SettingsPanel, EscapeAndTheBackButtonLeaveAnyTabForTheMainMenu) {
    save->firstTime = false;  // before the first win Escape does nothing
    for (const char* tab : {"ControlsTab", "HudTab", "SoundTab"}) {
        SCOPED_TRACE(tab);
        OpenTab(tab);
        Escape();
        EXPECT_TRUE(Shown("MainMenu"));
        EXPECT_FALSE(Shown("SettingsMenu"));
        // Escape on a settings tab goes back one page and must not be taken as a request to quit
        // the game.
        EXPECT_FALSE(engine::Application::isQuitting());
        // Escape has closed the page, so it is opened again on the same tab to try the other way
        // out.
        OpenTab(tab);
        Tap("SettingsMenu/BackButton");
        EXPECT_TRUE(Shown("MainMenu"));
        EXPECT_FALSE(Shown("SettingsMenu"));
    }
}

// A new start of the game with a settings file in the data folder: the page shows what it holds.
class SettingsPanelAfterARestart : public SettingsPanel {
protected:
    // The order matters: the file is written, the settings in memory are cleared and read back,
    // and the menu is started last by the base SetUp. Started earlier, the menu would be built
    // before the stored values were current.
    void SetUp() override {
        PlayerSettings s;
        s.lookSensitivityX = 2.5f;
        s.lookSensitivityY = 0.4f;
        s.invertLook = true;
        s.aimAssist = false;
        s.leftHanded = true;
        s.showFrameTime = true;
        s.musicVolume = 0.3f;
        // Deliberately not a whole tenth, to show that a stored value is displayed as it is and
        // how stepping goes on from it.
        s.effectsVolume = 0.63f;
        s.hapticsVolume = 0;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so the page is not checked
        // against a file that was not written.
        ASSERT_TRUE(s.Save(error)) << error;
        // Clears the values in memory first, so that what the page shows must have come from the
        // file.
        PlayerSettings::Current() = {};
        PlayerSettings::Reload();
        SettingsPanel::SetUp();
    }
};

TEST_F(SettingsPanelAfterARestart, ThePageShowsTheStoredValues) {
    // For a sensitivity the bar's share is (value - 0.1) / 4.9, so 2.5 sits at about 0.49 and 0.4
    // at about 0.06. For a volume the share is the value itself.
    struct Step {
        const char* row;
        const char* value;  // the shown text
        float bar;          // the bar's share, -1 for a switch
    } steps[] = {{"Controls/LookX", "2.5", (2.5f - 0.1f) / 4.9f},
                 {"Controls/LookY", "0.4", 0.3f / 4.9f},
                 {"Sound/Music", "30%", 0.3f},
                 {"Sound/Effects", "63%", 0.63f},
                 {"Sound/Haptics", "0%", 0}};
    struct Switch {
        const char* row;
        bool on;
    } switches[] = {{"Controls/InvertLook", true},
                    {"Controls/AimAssist", false},
                    {"Hud/LeftHanded", true},
                    {"Hud/FrameTime", true}};
    Tap("MainMenu/SettingsButton");
    for (const char* tab : {"ControlsTab", "HudTab", "SoundTab"}) OpenTab(tab);  // each tab shown once
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        const std::string at = std::string("SettingsMenu/") + s.row + "/";
        EXPECT_EQ(TextOf(at + "Value"), s.value);
        // The slider's own value and the place of its knob are checked separately, because a
        // slider can hold the right number while its handle is drawn elsewhere.
        EXPECT_NEAR(Widget(at + "Bar")->GetComponent<engine::Slider>()->normalizedValue(), s.bar, 1e-4);
        EXPECT_NEAR(Widget(at + "Bar/Track/Knob")->GetComponent<engine::RectTransform>()->anchorMin.x, s.bar, 1e-4)
            << "the handle sits at the value";
    }
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.row);
        const std::string at = std::string("SettingsMenu/") + s.row + "/";
        EXPECT_EQ(TextOf(at + "State"), s.on ? "ON" : "OFF");
        // The knob's anchor is the switch's position: 1 is the right end for on and 0 the left end
        // for off.
        EXPECT_EQ(Widget(at + "Track/Knob")->GetComponent<engine::RectTransform>()->anchorMin.x, s.on ? 1.f : 0.f);
        const engine::Color track = ColourOf(at + "Track");
        // Comparing the two truths covers both directions: an on switch must have the highlight
        // colour and an off switch must not.
        EXPECT_EQ(track == game::MenuButtons::kHighlight, s.on) << "lit only when on";
    }
    // Stepping on from a stored value the steps do not land on goes to the next step.
    OpenTab("SoundTab");
    // One tap takes 0.63 to 0.7, the next whole tenth, and not to 0.73.
    Tap("SettingsMenu/Sound/Effects/Plus");
    EXPECT_NEAR(PlayerSettings::Current().effectsVolume, 0.7f, 1e-4);
    EXPECT_TRUE(PlayerSettings::Current().invertLook) << "the rest of the file kept";
}

}  // namespace
