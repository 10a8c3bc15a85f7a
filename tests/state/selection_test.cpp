// The choice of arena or mission in MenuButtons, and the loading screen that carries it to the level.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/slider.h"
#include "game/state/loading_screen_control.h"
#include "game/state/menu_buttons.h"
#include "support/world.h"

using engine::SceneManager;
using game::MenuButtons;

namespace {

// Missions 1-60 unlocked except mission 7.
std::string MenuScene() {
    // The JSON array counts from zero, so index 6 is mission 7. The comma goes before each entry
    // but the first because JSON allows none after the last.
    std::string unlocked;
    for (int i = 0; i < 60; ++i) unlocked += std::string(i ? ", " : "") + (i == 6 ? "false" : "true");
    return R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [
            {"type": "SaveData", "unlockedLevel": [)" +
           unlocked + R"(]}, {"type": "PlayerStats"}]},
        {"name": "CanvasMenu", "tag": "CanvasMenu", "components": [{"type": "MenuButtons"}]}]})";
}

// Starts each test from the loaded menu with one frame already run. Its LoadingScreen scene holds
// a bare object and no control, so a choice stops there and no level load follows.
class Selection : public ::testing::Test {
protected:
    Selection() {
        world.WriteScene("MainMenu", MenuScene());
        world.WriteScene("LoadingScreen", R"({"objects": [{"name": "Loading"}]})");
        EXPECT_TRUE(world.LoadScene("MainMenu"));
        world.Step();
        // A raw pointer taken once. Tests that change scene go on reading through it, which relies
        // on the menu component outliving the switch.
        menu = MenuButtons::instance.get();
    }
    // Compares the three selection numbers at once, in the order level, arena, scene. A zero level
    // or arena means that mode is not chosen.
    struct Choice {
        int level, arena, scene;
        bool operator==(const Choice&) const = default;
    };
    Choice Held() const { return {menu->loadedLevelNum, menu->loadedArenaNum, menu->loadedSceneNum}; }

    test::World world;
    MenuButtons* menu = nullptr;
};

TEST_F(Selection, ArenaChoice) {
    struct Case {
        int number, arena;
    };
    // Numbers outside 1 to 3 end up at arena 3, so 0, 9 and -1 all expect {0, 3, 3}.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 3}, Case{9, 3}, Case{-1, 3}}) {
        // A mission is planted before every call, so the expected 0 shows that LoadWave clears it
        // rather than finding it already clear.
        menu->loadedLevelNum = 12;
        menu->LoadWave(c.number);
        EXPECT_EQ(Held(), (Choice{0, c.arena, c.arena})) << c.number;
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");  // the switch comes after the frame
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
}

TEST_F(Selection, MissionChoice) {
    struct Case {
        int number, scene;
    };
    // Both ends of each block of twenty missions: 20 still belongs to scene 1, while 21 is the
    // first of scene 2.
    for (const Case c : {Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3}, Case{60, 3}}) {
        // Planted for the same reason as the mission number in ArenaChoice: the arena must be seen
        // to go back to 0.
        menu->loadedArenaNum = 2;
        menu->LoadMission(c.number);
        EXPECT_EQ(Held(), (Choice{c.number, 0, c.scene})) << c.number;
    }
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
}

TEST_F(Selection, ALockedOrUnknownMissionDoesNothing) {
    menu->loadedLevelNum = 0;
    menu->loadedArenaNum = menu->loadedSceneNum = 2;  // left by an arena game
    // Mission 7 is locked in MenuScene, 0 and -3 lie below the first mission, and 61 lies just
    // past the last.
    for (int number : {7, 0, 61, -3}) {
        menu->LoadMission(number);
        EXPECT_EQ(Held(), (Choice{0, 2, 2})) << number;
    }
    // A scene switch shows only after a frame, so without this step a load requested by mistake
    // would go unnoticed.
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(Selection, ExactlyOneModeIsChosenAfterEveryChoice) {
    menu->LoadWave(2);
    menu->LoadMission(25);
    // Mission 25 falls in 21 to 40, hence scene 2, and the arena chosen just before is wiped.
    EXPECT_EQ(Held(), (Choice{25, 0, 2}));
    menu->LoadWave(1);
    EXPECT_EQ(Held(), (Choice{0, 1, 1}));
}

TEST_F(Selection, ASecondMenuCanvasRemovesItselfAndTheChoiceSurvives) {
    menu->LoadWave(3);
    world.Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    SceneManager::LoadScene("MainMenu");
    // The first frame brings the menu scene back with a canvas of its own; the second leaves time
    // for that duplicate to go.
    world.Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    const auto canvases = engine::FindObjectsWithTag("CanvasMenu");
    ASSERT_EQ(canvases.size(), 1u);
    // The survivor must be the original component, since the new one would not hold the arena
    // chosen earlier.
    EXPECT_EQ(canvases[0]->GetComponent<MenuButtons>(), menu);
    EXPECT_EQ(MenuButtons::instance.get(), menu);
    EXPECT_EQ(Held(), (Choice{0, 3, 3}));
}

// The loading screen, with the background load's progress pinned where the test wants it.
class LoadingScreen : public ::testing::Test {
protected:
    // Panel starts inactive so that a test can see the control switch it on. Level2 is the only
    // level written, which makes arena 2 loadable and arena 3 a failing load.
    LoadingScreen() {
        world.WriteScene("MainMenu", MenuScene());
        world.WriteScene("LoadingScreen", R"({"objects": [
            {"name": "Panel", "active": false, "children": [
                {"name": "Bar", "components": [{"type": "Slider"}]}]},
            {"name": "Control", "components": [
                {"type": "LoadingScreenControl", "loadingScreenObj": "Panel", "slider": "Panel/Bar"}]}]})");
        world.WriteScene("Level2", R"({"objects": [{"name": "InLevel2"}]})");
        EXPECT_TRUE(world.LoadScene("MainMenu"));
        world.Step();
    }
    // The progress is pinned through a static call, not on this world, so it is reset here to keep
    // it from reaching the next test.
    ~LoadingScreen() override { engine::AsyncOperation::OverrideProgressForTesting(-1); }

    // Steps frames in real time (the level loads on a worker) until `done` or about 5 seconds.
    template <class F>
    void StepUntil(F done) {
        // 2500 rounds of 2 ms give the 5 seconds. Running out is not reported, so callers check
        // the scene again afterwards.
        for (int i = 0; i < 2500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world.Step();
        }
    }
    // Gives null once the loading scene has been replaced, so use the result directly only while
    // that scene is active.
    game::LoadingScreenControl* Control() {
        engine::GameObject* o = world.engine().Find("Control");
        return o ? o->GetComponent<game::LoadingScreenControl>() : nullptr;
    }
    float SliderValue() { return world.engine().Find("Panel/Bar")->GetComponent<engine::Slider>()->value(); }

    test::World world;
};

TEST_F(LoadingScreen, BelowEightyPercentTheBarShowsTheProgressAndTheLevelWaits) {
    engine::AsyncOperation::OverrideProgressForTesting(0.79f);
    MenuButtons::instance->LoadWave(2);
    world.Step(2);  // switch to the loading screen, then its Start
    ASSERT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    EXPECT_TRUE(world.engine().Find("Panel")->activeSelf());
    EXPECT_FLOAT_EQ(SliderValue(), 0.79f);  // the first check runs in the frame the load begins
    // At least 100 ms pass here, time for the worker to get on with the tiny level, yet the pinned
    // progress must keep it from taking over.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    EXPECT_FLOAT_EQ(SliderValue(), 0.79f);
    EXPECT_FALSE(Control()->operation()->allowSceneActivation);
    EXPECT_EQ(Control()->operation()->sceneName(), "Level2");
}

TEST_F(LoadingScreen, AtEightyPercentTheBarIsFullAndTheLevelTakesOver) {
    // Exactly the threshold, so this also checks that 0.8 itself counts as enough.
    engine::AsyncOperation::OverrideProgressForTesting(0.8f);
    MenuButtons::instance->LoadWave(2);
    world.Step(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    world.Step(1);  // the control's first check: the bar fills and activation is allowed
    // A fast worker may already have finished the tiny level, in which case it took over at the end
    // of that same frame and the loading screen is gone; otherwise the full bar is still on show.
    if (SceneManager::ActiveSceneName() == "LoadingScreen") {
        EXPECT_FLOAT_EQ(SliderValue(), 1.f);
        EXPECT_TRUE(Control()->operation()->allowSceneActivation);
    }
    StepUntil([] { return SceneManager::ActiveSceneName() == "Level2"; });
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level2");
    EXPECT_NE(world.engine().Find("InLevel2"), nullptr);
    // The control is gone because the level replaces the loading scene instead of joining it.
    EXPECT_EQ(world.engine().Find("Control"), nullptr);
}

TEST_F(LoadingScreen, ALevelThatCannotBeLoadedLeadsBackToTheMenu) {
    // Progress is not pinned in this test, so the control meets the real outcome of the failed
    // load.
    MenuButtons::instance->LoadWave(3);  // there is no Level3 here
    world.Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    StepUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; });
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(world.LogContains("scenes/Level3.json"));
    // The failed load does not clear the choice, even though the menu scene has been loaded anew.
    EXPECT_EQ(MenuButtons::instance->loadedArenaNum, 3);
}

TEST_F(LoadingScreen, LoadScreenDuringALoadDoesNotStartASecond) {
    // Halfway is below the threshold, so the first load is still pending when LoadScreen is called
    // again.
    engine::AsyncOperation::OverrideProgressForTesting(0.5f);
    MenuButtons::instance->LoadWave(2);
    world.Step(2);
    const auto first = Control()->operation();
    Control()->LoadScreen();
    EXPECT_EQ(Control()->operation(), first);
}

}  // namespace
