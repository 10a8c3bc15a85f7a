// Pause and resume, and the end of a game: timing, texts, the cash credit, the one end that counts.
#include <gtest/gtest.h>

#include <limits>

#include "game/state/saturating_add.h"
#include "modes_fixture.h"

namespace modestest {
namespace {

using engine::Time;

// An arena game whose spawner spawns nothing, so the tests decide the wave.
Tables Quiet(int wave = 1) {
    Tables t;
    t.count.assign(20, 0);
    t.quota.assign(20, 1000);
    t.wave = wave;
    return t;
}

TEST_F(ModesWorld, EscapePausesAndResumesAndThePanelsFollowInTheNextFrame) {
    Load(Quiet());
    world.Step();
    auto* crosshair = Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>();
    ASSERT_TRUE(shown("Canvas/GameMenu"));
    ASSERT_FALSE(shown("Canvas/PauseMenu"));

    PressEscape();
    EXPECT_TRUE(pm().paused);
    EXPECT_FALSE(crosshair->enabled());
    // The key is read after this frame's panel step: the frame still plays.
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(shown("Canvas/PauseMenu"));

    world.Step();
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(shown("Canvas/PauseMenu"));
    EXPECT_FALSE(shown("Canvas/GameMenu"));
    EXPECT_FALSE(shown("Player/HUD")) << "the player's own HUD goes with the level's";

    PressEscape();
    EXPECT_FALSE(pm().paused);
    EXPECT_TRUE(crosshair->enabled());
    world.Step();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(shown("Canvas/PauseMenu"));
    EXPECT_TRUE(shown("Canvas/GameMenu"));
    EXPECT_TRUE(shown("Player/HUD"));
}

TEST_F(ModesWorld, FreezePauseBlocksPausingButNotResuming) {
    Load(Quiet());
    world.Step();
    pm().freezePause = true;
    PressEscape();
    world.Step();
    EXPECT_FALSE(pm().paused);
    EXPECT_EQ(Time::timeScale, 1.f);

    pm().freezePause = false;
    PressEscape();
    ASSERT_TRUE(pm().paused);
    pm().freezePause = true;
    PressEscape();
    world.Step();
    EXPECT_FALSE(pm().paused);
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(ModesWorld, TheTutorialDrivesTheTimeScaleItself) {
    Load(Quiet());
    world.Step();
    pm().inTutorial = true;
    Time::timeScale = 0.5f;
    PressEscape();
    world.Step();
    EXPECT_FALSE(pm().paused);
    EXPECT_EQ(Time::timeScale, 0.5f);
}

// The arena's end: 2 s of game time at 0.3 (about 6.7 s of real time), then the result, the
// credit of 2 x w x w to both counters, the save, and the game frozen and silent.
struct ArenaEnd {
    int wave;
    const char* headline;
    int cash;
};

class ArenaEndTest : public ModesWorld, public ::testing::WithParamInterface<ArenaEnd> {};

TEST_P(ArenaEndTest, ShowsTheWaveAndCreditsTwiceItsSquare) {
    const ArenaEnd e = GetParam();
    Load(Quiet(e.wave));
    world.Step();
    pm().totalKillCount = 0;
    pm().GameEndArena();
    EXPECT_EQ(Time::timeScale, 0.3f);
    EXPECT_TRUE(pm().ended());

    RealSeconds(6.5);
    EXPECT_FALSE(shown("Canvas/GameEndMenu")) << "2 s of game time at 0.3 are 6.7 s";
    EXPECT_TRUE(shown("Canvas/GameMenu")) << "the HUD stays while the end slows down";
    EXPECT_EQ(Time::timeScale, 0.3f);
    EXPECT_EQ(stats().cash, 100);

    RealSeconds(0.4);
    EXPECT_TRUE(shown("Canvas/GameEndMenu"));
    EXPECT_FALSE(shown("Canvas/GameMenu"));
    EXPECT_FALSE(shown("Player/HUD"));
    EXPECT_FALSE(shown("Canvas/GameEndMenu/Next")) << "an arena has no next mission";
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), e.headline);
    EXPECT_EQ(text("Canvas/GameEndMenu/Kills"), "0 ZOMBIES KILLED");
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), std::to_string(e.cash) + " CASH EARNED");
    EXPECT_EQ(pm().cashEarned, e.cash);
    EXPECT_EQ(stats().cash, 100 + e.cash);
    EXPECT_EQ(save().cash, 100 + e.cash);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_FALSE(Find("Camera")->GetComponent<engine::AudioListener>()->enabled());

    // The credit is on disk: a fresh read of the file gives it back.
    save().cash = 0;
    ASSERT_TRUE(save().Load());
    EXPECT_EQ(save().cash, 100 + e.cash);

    // Frozen: nothing more happens, Escape included.
    PressEscape();
    RealSeconds(2);
    EXPECT_FALSE(pm().paused);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(stats().cash, 100 + e.cash);
}

INSTANTIATE_TEST_SUITE_P(Waves, ArenaEndTest,
                         ::testing::Values(ArenaEnd{1, "SURVIVED FOR 1 WAVES", 2},
                                           ArenaEnd{20, "SURVIVED FOR 20 WAVES", 800},
                                           ArenaEnd{21, "ALL WAVES COMPLETED", 882}));

TEST_F(ModesWorld, DeathInWaveOneThroughThePlayersHealthPaysTwo) {
    Load(Quiet());
    world.Step();
    pm().totalKillCount = 3;
    // Dead from now on: the health calls the arena end every frame.
    Find("Player")->GetComponent<game::PlayerHealth>()->curHealth = 0;
    RealSeconds(8);
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), "SURVIVED FOR 1 WAVES");
    EXPECT_EQ(text("Canvas/GameEndMenu/Kills"), "3 ZOMBIES KILLED");
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), "2 CASH EARNED");
    EXPECT_EQ(stats().cash, 102) << "credited once, whatever the number of calls";
    EXPECT_EQ(save().cash, 102);
}

// A player already at the largest amount of cash the record holds: the credit stops there instead
// of wrapping to a debt, in both copies and on disk.
TEST_F(ModesWorld, TheCreditOnARecordAtTheMaximumStaysAtTheMaximum) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    Load(Quiet(), 0, 3);
    world.Step();
    save().cash = kMax;
    stats().cash = kMax - 100;  // the credit of 1500 runs past the maximum here too
    pm().cashEarned = 1500;
    pm().GameEndMission(true);
    RealSeconds(7);
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), "1500 CASH EARNED");
    EXPECT_EQ(save().cash, kMax);
    EXPECT_EQ(stats().cash, kMax);
    save().cash = 0;
    ASSERT_TRUE(save().Load());
    EXPECT_EQ(save().cash, kMax);
}

TEST(SaturatingAdd, StopsAtThe32BitLimits) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int value, amount, sum;
    };
    for (const Case c :
         {Case{100, 882, 982}, Case{kMax, 1, kMax}, Case{kMax - 5, 5, kMax}, Case{kMax - 5, 6, kMax},
          Case{kMax, kMax, kMax}, Case{0, kMax, kMax}, Case{kMin, -1, kMin}, Case{10, -3, 7}, Case{kMax, -1, kMax - 1}})
        EXPECT_EQ(game::SaturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

// Missions: the mission controller sets cashEarned before a victory; a defeat shows and credits
// whatever cashEarned holds (the authored start value, 5 in the fixture).
struct MissionEnd {
    int mission;
    bool victory;
    int cashSet;  // by the mission controller before a victory; -1: nothing set
    const char* headline;
    int credited;
    bool next;  // the next-mission button is offered
};

class MissionEndTest : public ModesWorld, public ::testing::WithParamInterface<MissionEnd> {};

TEST_P(MissionEndTest, HeadlineCashAndTheWayOn) {
    const MissionEnd e = GetParam();
    Load(Quiet(), 0, e.mission);
    world.Step();
    ASSERT_FALSE(spawnerObject->activeSelf());
    if (e.cashSet >= 0) pm().cashEarned = e.cashSet;
    pm().GameEndMission(e.victory);
    RealSeconds(7);
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), e.headline);
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), std::to_string(e.credited) + " CASH EARNED");
    EXPECT_EQ(stats().cash, 100 + e.credited);
    EXPECT_EQ(save().cash, 100 + e.credited);
    EXPECT_EQ(shown("Canvas/GameEndMenu/Next"), e.next);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionEndTest,
                         ::testing::Values(MissionEnd{3, true, 150, "VICTORY", 150, true},
                                           MissionEnd{3, false, -1, "DEFEAT", 5, false},
                                           MissionEnd{60, true, 1500, "VICTORY", 1500, false}));

TEST_F(ModesWorld, OnlyTheFirstEndCounts) {
    Load(Quiet(), 0, 4);
    world.Step();
    pm().GameEndMission(false);
    RealSeconds(1);
    // A victory reported while the defeat is ending: the controller's reward, set before its call,
    // is what the defeat shows and credits.
    pm().cashEarned = 150;
    pm().GameEndMission(true);
    pm().GameEndArena();
    RealSeconds(7);
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), "DEFEAT");
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), "150 CASH EARNED");
    EXPECT_EQ(stats().cash, 250);
}

TEST_F(ModesWorld, EscapeDuringTheEndDoesNothing) {
    Load(Quiet());
    world.Step();
    pm().GameEndArena();
    PressEscape();
    world.Step();
    EXPECT_FALSE(pm().paused);
    EXPECT_EQ(Time::timeScale, 0.3f);
    EXPECT_FALSE(shown("Canvas/PauseMenu"));
    // Nor does the pause button, still on the HUD while the end slows down.
    auto* crosshair = Find("Player/HUD/Crosshair")->GetComponent<game::TheCrosshair>();
    pm().PauseGame();
    EXPECT_FALSE(pm().paused);
    EXPECT_TRUE(crosshair->enabled());
}

// The ways out of a level.
struct WayOut {
    int arena, mission;
    const char* scene;    // the scene the call leads to
    int level, sceneNum;  // the selection afterwards
};

class WayOutTest : public ModesWorld, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WayOutTest, GoNextMission) {
    const WayOut w = GetParam();
    Load(Quiet(), w.arena, w.mission);
    world.Step();
    pm().GoNextMission();
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), w.scene);
    auto* mb = engine::FindWithTag("CanvasMenu")->GetComponent<game::MenuButtons>();
    EXPECT_EQ(mb->loadedLevelNum, w.level);
    EXPECT_EQ(mb->loadedSceneNum, w.sceneNum);
    EXPECT_EQ(mb->loadedArenaNum, w.arena);
}

INSTANTIATE_TEST_SUITE_P(Selections, WayOutTest,
                         ::testing::Values(WayOut{0, 20, "LoadingScreen", 21, 2}, WayOut{0, 40, "LoadingScreen", 41, 3},
                                           WayOut{0, 7, "LoadingScreen", 8, 1},
                                           // There is no mission 61: the last mission leads home.
                                           WayOut{0, 60, "MainMenu", 60, 3},
                                           // An arena has no next mission.
                                           WayOut{2, 0, "MainMenu", 0, 2}));

TEST_F(ModesWorld, GoMainMenuLeavesTheLevel) {
    Load(Quiet());
    world.Step();
    pm().GoMainMenu();
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace modestest
