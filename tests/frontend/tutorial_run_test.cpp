// A new player's first minutes through real input on the real scenes: the main menu's hints lead
// from CAMPAIGN to the farm's missions and mission 1; mission 1's tutorial is played hint by hint
// to the victory (the bot's fingers and keys, following each hint); back in the menu the hints are
// gone for good and mission 2 starts, without the tutorial.
#include "frontend/menu_fixture.h"

#include "game/autoplay/autoplay_bot.h"
#include "game/modes/mission_controller.h"
#include "game/modes/pause_menu.h"
#include "game/modes/tutorial_manager.h"

namespace {

using test::MenuTest;
using Bot = game::AutoplayBot;

class TutorialRun : public MenuTest {
protected:
    // Frames until `done`, with a little real time for the loader's thread; at most ~2.5 minutes of game.
    template <class F>
    bool StepUntil(F done, Bot* bot = nullptr) {
        return StepWithBot(done, bot, 9000);
    }
    // A menu hint on screen (its page shown and the hint switched on by its tutorial).
    bool HintShown(const std::string& tutorialPath) {
        engine::GameObject* o = world.engine().Find("CanvasMenu/Screen/" + tutorialPath + "/Hint");
        return o && o->activeInHierarchy();
    }
    game::MissionController* Missions() {
        engine::GameObject* o = engine::FindWithTag("MissionController");
        return o ? o->GetComponent<game::MissionController>() : nullptr;
    }
    bool LevelUp() {
        return engine::SceneManager::ActiveSceneName() == "Level1" && engine::FindWithTag("Player") && Missions() &&
               Missions()->missionNumber > 0;
    }
};

TEST_F(TutorialRun, AFreshSaveIsLedToMissionOnePlaysItsTutorialToTheVictoryAndGoesOnToMissionTwo) {
    ASSERT_TRUE(save->firstTime);
    EXPECT_TRUE(HintShown("MainMenu/Tutorial"));
    Tap("MainMenu/CampaignButton");
    EXPECT_TRUE(HintShown("MissionMapsMenu/Tutorial"));
    EXPECT_FALSE(HintShown("MainMenu/Tutorial")) << "each hint only with its page";
    Tap("MissionMapsMenu/CampaignButton1");
    EXPECT_TRUE(HintShown("MissionsMenu/Campaign1/Tutorial"));
    Tap("MissionsMenu/Campaign1/Grid/MissionButton1");
    ASSERT_TRUE(StepUntil([&] { return LevelUp(); }));

    game::MissionController* mc = Missions();
    ASSERT_NE(mc, nullptr);
    ASSERT_TRUE(mc->tutorialManager && mc->tutorialCanvas);
    engine::GameObject* hints = mc->tutorialCanvas.get();
    {
        game::AutoplayOptions o;
        o.mission = 1;
        o.fromMenu = false;
        o.gameTimeLimit = 240;
        Bot bot(world.engine(), o);
        // Every frame of play: one hint at a time, the one of the current step, and no pause button.
        int wrongHintFrames = 0, pauseButtonFrames = 0;
        const bool ended = StepUntil(
            [&] {
                if (!bot.finished() && mc->tutorialManager && mc->tutorialManager->activeInHierarchy()) {
                    const int step = mc->tutorialManager->GetComponent<game::TutorialManager>()->tutNum;
                    int shown = 0;
                    bool right = false;
                    for (engine::Transform* t : hints->transform().children())
                        if (t->gameObject().activeSelf()) {
                            ++shown;
                            right = t->gameObject().name == "Step" + std::to_string(step);
                        }
                    // The step's list shows its hint in the frame after NextTutorial.
                    if (shown > 1 || (shown == 1 && !right)) ++wrongHintFrames;
                    if (engine::GameObject* b = world.engine().Find("Canvas/GameMenu/PauseButton");
                        b && b->activeInHierarchy())
                        ++pauseButtonFrames;
                }
                return bot.finished();
            },
            &bot);
        ASSERT_TRUE(ended);
        ASSERT_EQ(bot.phase(), Bot::Phase::Ended) << bot.failure();
        EXPECT_EQ(bot.tutorialSteps(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "every hint, in order";
        EXPECT_LE(wrongHintFrames, 8) << "a stale hint for more than the frame after each step";
        EXPECT_LE(pauseButtonFrames, 1);
        ASSERT_GE(bot.resultTexts().size(), 1u);
        EXPECT_EQ(bot.resultTexts()[0], "VICTORY");
        EXPECT_GE(bot.kills(), mc->missionEnemyCount[0]);
    }
    EXPECT_FALSE(hints->activeSelf()) << "the victory hides the tutorial";
    EXPECT_FALSE(mc->tutorialManager->activeSelf());
    const game::PlayerData d = FileRecord();
    EXPECT_TRUE(d.passedLevel[0]);
    EXPECT_TRUE(d.unlockedLevel[1]) << "mission 2 unlocked";
    EXPECT_FALSE(d.firstTime);

    TapAt("Canvas/GameEndMenu/MainMenuButton");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::ActiveSceneName() == "MainMenu"; }));
    world.Step(2);
    ASSERT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(HintShown("MainMenu/Tutorial")) << "the menu's tutorial is over once a mission is won";
    Tap("MainMenu/CampaignButton");
    EXPECT_FALSE(HintShown("MissionMapsMenu/Tutorial"));
    Tap("MissionMapsMenu/CampaignButton1");
    EXPECT_FALSE(HintShown("MissionsMenu/Campaign1/Tutorial"));
    Tap("MissionsMenu/Campaign1/Grid/MissionButton2");
    ASSERT_TRUE(StepUntil([&] { return LevelUp(); }));
    world.Step(3);
    mc = Missions();
    EXPECT_EQ(mc->missionNumber, 2);
    EXPECT_FALSE(mc->tutorialManager->activeSelf()) << "only mission 1 carries the tutorial";
    EXPECT_FALSE(mc->tutorialCanvas->activeSelf());
    EXPECT_FALSE(engine::FindWithTag("Canvas")->GetComponent<game::PauseMenu>()->inTutorial);
}

}  // namespace
