// The player's settings file: written whole and read back, and read leniently when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/audio_listener.h"
#include "engine/core/haptics.h"
#include "game/settings/control_settings.h"
#include "game/settings/fps_display.h"
#include "game/settings/player_settings.h"
#include "support/world.h"

namespace {

using game::HudControlPlacement;
using game::PlayerSettings;

// Checks that player settings survive a trip through settings.json and that changing them reaches
// the static state other systems read. The file tests write, damage or leave out the file in the
// data folder of a fresh test::World, then compare what PlayerSettings::Load returns and what was
// logged. Two tables drive the parameterised tests, one of damaged texts and one of look drags.
// The last test goes through the ControlSettings handlers and expects the current settings and the
// file to agree. Tests that change the current settings finish by setting the defaults, because
// the volumes and switches behind them are static.
void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The two sensitivities differ, so swapped axes would show, and the fractions are exact in binary,
// so plain equality holds after a trip through text. A setting left at its default here would come
// back right even if Save forgot it, so a new setting needs an unusual value here too.
PlayerSettings Unusual() {
    PlayerSettings s;
    s.lookSensitivityX = 2.5f;
    s.lookSensitivityY = 0.25f;
    s.invertLook = true;
    s.aimAssist = true;
    s.leftHanded = true;
    s.musicVolume = 0.5f;
    s.effectsVolume = 0.125f;
    s.hapticsVolume = 0;
    s.showFrameTime = true;
    s.hudLayout["FireButton"] = {-300, 100, 1.25f};
    s.hudLayout["Stick"] = {40, 0, 0.75f};
    return s;
}

TEST(PlayerSettingsFile, RoundTripsEveryValueThroughTheDataFolder) {
    test::World world;
    const PlayerSettings s = Unusual();
    std::string error;
    ASSERT_TRUE(s.Save(error)) << error;
    EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "settings.json"));
    // A successful save must not leave its temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "settings.json.tmp"));
    EXPECT_EQ(PlayerSettings::Load(), s);
    // A refused value would leave a log line, so an empty log shows that Load accepts whatever
    // Save wrote.
    EXPECT_TRUE(world.logLines().empty());
}

// Having no file is a normal state and not damage, so it must leave no log line, unlike the
// damaged files below.
TEST(PlayerSettingsFile, AMissingFileGivesTheDefaultsQuietly) {
    test::World world;
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
    EXPECT_TRUE(world.logLines().empty());
}

// One damaged text and what must survive it. The name becomes the test's suffix, so it has to be
// unique and made of letters and digits.
struct DamagedCase {
    const char* name;
    const char* text;
    std::function<void(const PlayerSettings&)> check;
    const char* logged;  // part of the log line the damage leaves
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// The text must be in place before Load runs. Each row then checks both halves of the rule: the
// values that come back, and a log line that says what was wrong.
TEST_P(DamagedFile, FallsBackPerValueWithALogLine) {
    test::World world;
    WriteText(world.dataDir() / "settings.json", GetParam().text);
    const PlayerSettings s = PlayerSettings::Load();
    GetParam().check(s);
    EXPECT_TRUE(world.LogContains(GetParam().logged)) << GetParam().name;
    EXPECT_TRUE(world.LogContains("settings.json")) << "the line names the file";
}

// At namespace scope, so the lambdas in the table can use it without a capture.
const PlayerSettings kDefaults;

// The first rows spoil the whole file: cut-off JSON, valid JSON that is not an object, and no text
// at all give plain defaults. The later rows spoil one value, which alone falls back. A HUD
// control with a scale out of limits is dropped whole, so its good x of 10 goes too.
INSTANTIATE_TEST_SUITE_P(
    PlayerSettingsFile, DamagedFile,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"invertLook\": tru", [](const PlayerSettings& s) { EXPECT_EQ(s, kDefaults); },
                    "not a JSON object"},
        DamagedCase{"AnArray", "[1, 2]", [](const PlayerSettings& s) { EXPECT_EQ(s, kDefaults); }, "not a JSON object"},
        DamagedCase{"Empty", "", [](const PlayerSettings& s) { EXPECT_EQ(s, kDefaults); }, "not a JSON object"},
        DamagedCase{"SensitivityAsText", R"({"lookSensitivityX": "fast", "lookSensitivityY": 2})",
                    [](const PlayerSettings& s) {
                        // Text in place of a number gives the default of 1, not 0.
                        EXPECT_EQ(s.lookSensitivityX, 1);
                        EXPECT_EQ(s.lookSensitivityY, 2) << "the good value next to it stays";
                    },
                    "'lookSensitivityX'"},
        DamagedCase{"SensitivityZero", R"({"lookSensitivityY": 0, "invertLook": true})",
                    [](const PlayerSettings& s) {
                        // Zero is out of range and gives the default; it is not raised to the
                        // lowest allowed sensitivity.
                        EXPECT_EQ(s.lookSensitivityY, 1);
                        EXPECT_TRUE(s.invertLook);
                    },
                    "'lookSensitivityY'"},
        DamagedCase{"SensitivityHuge", R"({"lookSensitivityX": 1e30})",
                    [](const PlayerSettings& s) { EXPECT_EQ(s.lookSensitivityX, 1); }, "'lookSensitivityX'"},
        DamagedCase{"FlagAsNumber", R"({"leftHanded": 1, "aimAssist": true})",
                    [](const PlayerSettings& s) {
                        // A number is not taken for a flag, so 1 does not count as true.
                        EXPECT_FALSE(s.leftHanded);
                        EXPECT_TRUE(s.aimAssist);
                    },
                    "'leftHanded'"},
        DamagedCase{"VolumeBelowZero", R"({"effectsVolume": -0.5, "musicVolume": 0.25})",
                    [](const PlayerSettings& s) {
                        // A volume below zero in the file falls back to 1, whereas the panel's
                        // handler turns -1 into 0.
                        EXPECT_EQ(s.effectsVolume, 1);
                        EXPECT_EQ(s.musicVolume, 0.25f);
                    },
                    "'effectsVolume'"},
        DamagedCase{"UnknownKey", R"({"lookSpeed": 3, "showFrameTime": true})",
                    [](const PlayerSettings& s) { EXPECT_TRUE(s.showFrameTime); }, "unknown setting 'lookSpeed'"},
        DamagedCase{"UnknownControl", R"({"hudLayout": {"Jetpack": {"x": 1}, "ReloadButton": {"x": 5, "y": -5}}})",
                    [](const PlayerSettings& s) {
                        // The unknown control is dropped by itself; the known one beside it stays.
                        EXPECT_EQ(s.hudLayout.size(), 1u);
                        // No scale is given for this control, so it gets 1.
                        EXPECT_EQ(s.hudLayout.at("ReloadButton"), (HudControlPlacement{5, -5, 1}));
                    },
                    "no control 'Jetpack'"},
        DamagedCase{"ControlScaleOutOfLimits", R"({"hudLayout": {"FireButton": {"x": 10, "scale": 9}}})",
                    [](const PlayerSettings& s) { EXPECT_TRUE(s.hudLayout.empty()); }, "'FireButton' is damaged"},
        DamagedCase{"LayoutNotAnObject", R"({"hudLayout": 7, "invertLook": true})",
                    [](const PlayerSettings& s) {
                        // A layout of the wrong type counts as an empty one, and reading goes on
                        // with the other settings.
                        EXPECT_TRUE(s.hudLayout.empty());
                        EXPECT_TRUE(s.invertLook);
                    },
                    "'hudLayout' is not an object"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Here the path exists but cannot be read as a file, so it is logged, unlike a missing file.
TEST(PlayerSettingsFile, AFolderInPlaceOfTheFileGivesTheDefaultsWithALogLine) {
    test::World world;
    std::filesystem::create_directories(world.dataDir() / "settings.json");
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
    EXPECT_TRUE(world.LogContains("settings"));
}

// SetCurrent has to do three things in one call: keep the values, push them into the frame-time
// display, audio and haptics, and save them.
TEST(PlayerSettingsFile, SettingThemAppliesTheFrameTimeAndTheEffectsVolumeAndWritesTheFile) {
    test::World world;
    PlayerSettings s;
    s.showFrameTime = true;
    s.effectsVolume = 0.25f;
    s.musicVolume = 0.3f;
    s.hapticsVolume = 0;
    ASSERT_TRUE(PlayerSettings::SetCurrent(s));
    EXPECT_TRUE(game::FPSDisplay::showFrameTime());
    EXPECT_EQ(engine::AudioListener::volume, 0.25f);
    EXPECT_EQ(engine::AudioListener::musicVolume, 0.3f);
    // Haptics has only an on/off switch here, so a volume of 0 must turn it off.
    EXPECT_FALSE(engine::Haptics::enabled) << "no pulses at haptics volume 0";
    EXPECT_EQ(PlayerSettings::Load(), s);
    // Going back to the defaults must undo each effect, so SetCurrent has to write the off and
    // full values too, not just act on what is switched on.
    PlayerSettings::SetCurrent(PlayerSettings{});
    EXPECT_FALSE(game::FPSDisplay::showFrameTime());
    EXPECT_EQ(engine::AudioListener::volume, 1);
    EXPECT_EQ(engine::AudioListener::musicVolume, PlayerSettings{}.musicVolume);
    EXPECT_TRUE(engine::Haptics::enabled);
}

struct DragCase {
    const char* name;
    float sx, sy;
    bool invert, assist, onZombie;
    engine::Vector2 drag, expected;
};

class LookDrag : public ::testing::TestWithParam<DragCase> {};

// Aim assist needs both the setting and a zombie under the aim; the table has a row for each of
// them alone, where the drag stays as it was.
TEST_P(LookDrag, ScalesInvertsAndSlowsOnAZombie) {
    PlayerSettings s;
    s.lookSensitivityX = GetParam().sx;
    s.lookSensitivityY = GetParam().sy;
    s.invertLook = GetParam().invert;
    s.aimAssist = GetParam().assist;
    const engine::Vector2 d = s.LookDrag(GetParam().drag, GetParam().onZombie);
    // Compared with a tolerance because the slowed results, such as 2.4, are not exact in binary.
    EXPECT_NEAR(d.x, GetParam().expected.x, 1e-5);
    EXPECT_NEAR(d.y, GetParam().expected.y, 1e-5);
}

// The last row combines everything. Across, 10 * 2 = 20 is slowed to 12; up and down, -4 is
// inverted to 4 and slowed to 2.4. Both are 0.6 of the full drag. Inverting touches y only.
INSTANTIATE_TEST_SUITE_P(PlayerSettings, LookDrag,
                         ::testing::Values(DragCase{"AsMade", 1, 1, false, false, false, {10, -4}, {10, -4}},
                                           DragCase{"PerAxis", 2, 0.5f, false, false, false, {10, -4}, {20, -2}},
                                           DragCase{"Inverted", 1, 1, true, false, false, {10, -4}, {10, 4}},
                                           DragCase{"AssistOffOnAZombie", 1, 1, false, false, true, {10, -4}, {10, -4}},
                                           DragCase{"AssistOnOffAZombie", 1, 1, false, true, false, {10, -4}, {10, -4}},
                                           DragCase{"AssistOnAZombie", 2, 1, true, true, true, {10, -4}, {12, 2.4f}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace

namespace {

TEST(ControlSettings, EachHandlerChangesItsValueKeepsItInRangeAndWritesTheFile) {
    test::World world;
    auto* panel = world.engine().CreateObject("Panel")->AddComponent<game::ControlSettings>();
    // Above the maximum, so the handler must hold it at kMaxSensitivity.
    panel->SetLookSensitivityX(9);
    panel->SetLookSensitivityY(0.5f);
    panel->SetInvertLook(true);
    panel->SetAimAssist(true);
    panel->SetLeftHanded(true);
    // Below the range, so it is held at 0.
    panel->SetMusicVolume(-1);
    panel->SetEffectsVolume(0.5f);
    panel->SetHapticsVolume(0.25f);
    panel->SetShowFrameTime(true);
    PlayerSettings expected;
    expected.lookSensitivityX = PlayerSettings::kMaxSensitivity;
    expected.lookSensitivityY = 0.5f;
    expected.invertLook = expected.aimAssist = expected.leftHanded = expected.showFrameTime = true;
    expected.musicVolume = 0;
    expected.effectsVolume = 0.5f;
    expected.hapticsVolume = 0.25f;
    // Comparing the whole record also catches a handler that changes a setting other than its own.
    EXPECT_EQ(PlayerSettings::Current(), expected);
    EXPECT_EQ(PlayerSettings::Load(), expected) << "each change is in the file at once";
    EXPECT_EQ(engine::AudioListener::volume, 0.5f);
    PlayerSettings moved = expected;
    moved.hudLayout["Stick"] = {10, 10, 1};
    // The layout has been empty until now, so without this entry the reset below would have
    // nothing to prove.
    PlayerSettings::SetCurrent(moved);
    panel->ResetHudLayout();
    EXPECT_TRUE(PlayerSettings::Load().hudLayout.empty());
    PlayerSettings::SetCurrent(PlayerSettings{});
}

}  // namespace
