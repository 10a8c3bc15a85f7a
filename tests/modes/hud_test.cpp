// The level canvas of the real Level1 with the real player: the pause button, the pause panel's
// buttons, and the panels' layout on phone screens of several shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/haptics.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/game_music.h"
#include "game/modes/pause_menu.h"
#include "game/state/menu_buttons.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

class LevelCanvas : public PlayerWorld {
protected:
    LevelCanvas() : PlayerWorld("Level1") {}
    game::PauseMenu& pm() { return *Find("Canvas")->GetComponent<game::PauseMenu>(); }
    bool shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
};

TEST_F(LevelCanvas, ThePauseButtonPausesAndResumeResumes) {
    world.Step(2);
    Tap("Canvas/GameMenu/PauseButton");
    EXPECT_TRUE(pm().paused);
    world.Step();
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(shown("Canvas/PauseMenu"));
    EXPECT_FALSE(shown("Canvas/GameMenu"));
    EXPECT_FALSE(shown("Player/HUD")) << "the player's HUD goes with the level's";
    EXPECT_FALSE(Find("Player")->GetComponentInChildren<game::TheCrosshair>(true)->enabled());

    // The player's fire button is under the pause panel: a press there does not fire.
    const int clip = wc().curClipAmmo;
    Tap(kFire, 4);
    world.Step(3);
    EXPECT_EQ(wc().curClipAmmo, clip);

    Tap("Canvas/PauseMenu/ResumeButton");
    EXPECT_FALSE(pm().paused);
    world.Step();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(shown("Canvas/GameMenu"));
    EXPECT_TRUE(shown("Player/HUD"));
}

TEST_F(LevelCanvas, TheKillCounterShowsTheLevelsKillsAndSwellsAtEachKill) {
    world.Step(2);
    const char* kCount = "Canvas/GameMenu/KillCounter/Count";
    EXPECT_EQ(text(kCount), "0");
    EXPECT_FLOAT_EQ(Find(kCount)->transform().localScale().x, 1) << "no swell for the starting count";
    pm().totalKillCount = 3;  // Die adds each kill here
    world.Step();
    EXPECT_EQ(text(kCount), "3");
    EXPECT_GT(Find(kCount)->transform().localScale().x, 1.2f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Find(kCount)->transform().localScale().x, 1);
    // Each kill also asks for a light vibration.
    engine::Haptics::Reset();
    pm().totalKillCount = 4;
    world.Step();
    EXPECT_EQ(engine::Haptics::requests(), 1);
    engine::Haptics::Reset();
    // It goes with the rest of the level's HUD when the game is paused.
    Tap("Canvas/GameMenu/PauseButton");
    world.Step();
    EXPECT_FALSE(shown(kCount));
}

TEST_F(LevelCanvas, MusicLoopsQuietlyWithAStingForEachWaveAndOneForTheEnd) {
    // Arena 2 chosen in the menu: its scene's music, whatever scene this is.
    GameObject* menu = world.engine().CreateObject("CanvasMenu");
    menu->tag = "CanvasMenu";
    auto* choice = menu->AddComponent<game::MenuButtons>();
    choice->loadedArenaNum = 2;
    choice->loadedSceneNum = 2;
    GameObject* spawner = Find("ArenaSpawner");
    world.Step(2);
    auto& music = *Find("Canvas")->GetComponent<game::GameMusic>();
    auto& loop = *Find("Canvas/Music")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(loop.clip);
    EXPECT_EQ(loop.clip.ptr->name(), "music_level2");
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(loop.loop);
    EXPECT_LT(loop.volume, 0.6f) << "under the effects";

    auto* arena = spawner->GetComponent<game::ArenaSpawner>();
    ASSERT_TRUE(arena->enabled() && spawner->activeInHierarchy()) << "an arena game";
    const int first = music.stingsPlayed();
    EXPECT_EQ(first, 1) << "wave 1 begins";
    arena->wave = 2;
    world.Step();
    EXPECT_EQ(music.stingsPlayed(), first + 1);
    world.Step(5);
    EXPECT_EQ(music.stingsPlayed(), first + 1) << "once per wave";
    arena->wave = 21;  // all cleared: no wave sting, the victory one
    pm().GameEndArena();
    world.Step();
    EXPECT_EQ(music.stingsPlayed(), first + 2);
    EXPECT_TRUE(music.endedWithVictory());
    Seconds(3);
    EXPECT_FALSE(loop.isPlaying()) << "the loop fades out at the end";
}

TEST_F(LevelCanvas, AMissionHasNoWaveStingsAndDeathEndsItWithTheDefeatSting) {
    world.Step(2);  // no choice in a menu: a mission game, the arena spawner switched off
    auto& music = *Find("Canvas")->GetComponent<game::GameMusic>();
    EXPECT_EQ(music.stingsPlayed(), 0);
    EXPECT_EQ(Find("Canvas/Music")->GetComponent<engine::AudioSource>()->clip.ptr->name(), "music_level1");
    health().curHealth = 0;
    world.Step(3);
    EXPECT_EQ(music.stingsPlayed(), 1);
    EXPECT_FALSE(music.endedWithVictory());
}

TEST_F(LevelCanvas, AFingerLiftedWhilePausedDoesNotKeepTheFireButtonHeld) {
    world.Step(2);
    Press(kFire, 4);
    ASSERT_TRUE(wc().fireButton);
    Tap("Canvas/GameMenu/PauseButton");
    world.Step();
    Release(kFire, 4);  // under the pause panel, the HUD hidden
    Tap("Canvas/PauseMenu/ResumeButton");
    world.Step();
    EXPECT_FALSE(wc().fireButton);
}

TEST_F(LevelCanvas, ThePausePanelsMainMenuButtonLeavesTheLevel) {
    world.WriteScene("MainMenu", R"({"objects": []})");
    world.Step(2);
    Tap("Canvas/GameMenu/PauseButton");
    world.Step();
    Tap("Canvas/PauseMenu/MainMenuButton");
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

// At each screen size: the menu buttons are thumb-sized (at least 88 px tall at 720p),
// every widget of a panel lies on screen, and none covers another.
class PanelLayout : public LevelCanvas, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PanelLayout, FitsTheScreen) {
    const auto [w, h] = GetParam();
    engine::Screen::SetActualSize(w, h);
    world.Step(2);
    // The level's FPSDisplay has asked for 1280 x 600 or 720 by now; lay the panels out at the
    // screen size under test all the same (a device may not grant the request).
    engine::Screen::SetActualSize(w, h);
    Find("Canvas/PauseMenu")->SetActive(true);
    Find("Canvas/GameEndMenu")->SetActive(true);
    ui->Layout();
    // 88 px at 1280x720, shrinking no more than the screen does against that size.
    const float minHeight = 88.f * std::min(w / 1280.f, h / 720.f);
    const engine::Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    auto rect = [&](const std::string& p) { return Find(p)->GetComponent<engine::RectTransform>()->screenRect; };
    const std::vector<std::vector<std::string>> panels = {
        {"Canvas/PauseMenu/Title", "Canvas/PauseMenu/ResumeButton", "Canvas/PauseMenu/MainMenuButton"},
        {"Canvas/GameEndMenu/SurviveWaveText", "Canvas/GameEndMenu/KillCountText", "Canvas/GameEndMenu/CashCountText",
         "Canvas/GameEndMenu/MainMenuButton", "Canvas/GameEndMenu/NextMissionButton"}};
    for (const auto& panel : panels)
        for (size_t i = 0; i < panel.size(); ++i) {
            const engine::Rect r = rect(panel[i]);
            EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max())) << panel[i] << " at " << w << "x" << h;
            if (panel[i].find("Button") != std::string::npos) {
                EXPECT_GE(r.height, minHeight - 0.5f) << panel[i];
            }
            for (size_t j = i + 1; j < panel.size(); ++j)
                EXPECT_FALSE(r.Overlaps(rect(panel[j]))) << panel[i] << " and " << panel[j] << " at " << w << "x" << h;
        }
    EXPECT_GE(rect("Canvas/GameMenu/PauseButton").height, minHeight - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 480}, std::pair{2400, 1080},
                                           std::pair{1024, 768}, std::pair{2340, 1080}));

}  // namespace
}  // namespace playertest
