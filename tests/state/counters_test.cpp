// The HUD's cash line (PlayerStats with the level's AssaignText) and the pickup notice.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/state/pickup_item_text.h"
#include "game/state/player_stats.h"
#include "support/world.h"

using engine::GameObject;

namespace {

// A scene with the game controller and a HUD cash line whose AssaignText has `num`.
std::string HudScene(int num) {
    // The text "authored" marks a line that nothing has written to, so a test that still reads it
    // knows the HUD was left alone. The path "Canvas/CashText" given to AssaignText names its own
    // object and has to follow the names in this tree.
    return R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [
            {"type": "SaveData"}, {"type": "PlayerStats", "cash": 40}]},
        {"name": "Canvas", "tag": "Canvas", "children": [
            {"name": "CashText", "components": [
                {"type": "Text", "text": "authored"},
                {"type": "AssaignText", "num": )" +
           std::to_string(num) + R"(, "assaignedText": "Canvas/CashText"}]}]}]})";
}

// The result of Find is used unchecked, so call this only while a scene with Canvas/CashText is
// loaded.
engine::Text* CashText(test::World& w) { return w.engine().Find("Canvas/CashText")->GetComponent<engine::Text>(); }
// Looked up by tag on each call, so it also works after a level change, when the new scene brings
// no controller of its own.
game::PlayerStats* Stats() { return engine::FindWithTag("GameController")->GetComponent<game::PlayerStats>(); }

// Each change of cash is followed by a frame, because the text is rewritten by the frame and not
// by the assignment. A negative amount is shown with its sign, not clamped to 0.
TEST(PlayerStats, InALevelTheCashLineShowsTheCash) {
    test::World world;
    world.WriteScene("Level1", HudScene(0));
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step();
    EXPECT_EQ(CashText(world)->text, "Cash : 40");
    Stats()->cash = 250;
    world.Step();
    EXPECT_EQ(CashText(world)->text, "Cash : 250");
    Stats()->cash = -5;
    world.Step();
    EXPECT_EQ(CashText(world)->text, "Cash : -5");
}

class MenuScenes : public ::testing::TestWithParam<std::string> {};

// The scene is the same as in the level test, number 0 included, so the scene's name alone decides
// that the line stays as authored.
TEST_P(MenuScenes, LeaveTheLineAlone) {
    test::World world;
    world.WriteScene(GetParam(), HudScene(0));
    ASSERT_TRUE(world.LoadScene(GetParam()));
    world.Step();
    Stats()->cash = 250;
    world.Step(3);
    EXPECT_EQ(CashText(world)->text, "authored");
}

INSTANTIATE_TEST_SUITE_P(PlayerStats, MenuScenes, ::testing::Values("MainMenu", "LoadingScreen"));

// With number 1 the text is not handed to PlayerStats: cashValue stays null and the line keeps its
// text, even in a level.
TEST(AssaignText, OnlyNumberZeroIsTheCashLine) {
    test::World world;
    world.WriteScene("Level2", HudScene(1));
    ASSERT_TRUE(world.LoadScene("Level2"));
    world.Step(2);
    EXPECT_FALSE(Stats()->cashValue);
    EXPECT_EQ(CashText(world)->text, "authored");
}

TEST(AssaignText, TheLineGoesWithItsLevel) {
    test::World world;
    world.WriteScene("Level1", HudScene(0));
    world.WriteScene("Level2", R"({"objects": [{"name": "Empty"}]})");
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step();
    engine::SceneManager::LoadScene("Level2");
    world.Step(2);
    EXPECT_FALSE(Stats()->cashValue);  // the old level's text is gone, and nothing breaks
}

class PickupNotice : public ::testing::Test {
protected:
    // An ASSERT cannot be used in a constructor, so a failed load is only recorded here and the
    // lookups below would then run on missing objects. The frame comes first so that the component
    // has started and hidden the notice. Find reaches the notice although it is inactive by then.
    PickupNotice() {
        world.WriteScene("Level1", R"({"objects": [
            {"name": "Canvas", "tag": "Canvas", "components": [
                {"type": "PickupItemText", "pickup": "Canvas/Notice", "pickupText": "Canvas/Notice/Text"}],
             "children": [{"name": "Notice", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]})");
        EXPECT_TRUE(world.LoadScene("Level1"));
        world.Step();
        notice = world.engine().Find("Canvas/Notice");
        text = world.engine().Find("Canvas/Notice/Text")->GetComponent<engine::Text>();
        pickup = engine::FindWithTag("Canvas")->GetComponent<game::PickupItemText>();
    }
    test::World world;
    // These three point into Level1 and are valid only while that scene is loaded; the fixture
    // does not own them.
    GameObject* notice = nullptr;
    engine::Text* text = nullptr;
    game::PickupItemText* pickup = nullptr;
};

TEST_F(PickupNotice, IsHiddenUntilAPickup) {
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(pickup->noticeState(), 0);
}

TEST_F(PickupNotice, ShowsTheAmountForOneSecondOfGameTime) {
    pickup->EnableText(35);
    EXPECT_EQ(text->text, "+35");
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(pickup->noticeState(), 1);
    // A second is 60 frames here: after 59 the notice still stands, and the 60th hides it.
    world.Step(59);
    EXPECT_TRUE(notice->activeSelf());
    world.Step();
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(pickup->noticeState(), 0);
}

TEST_F(PickupNotice, WaitsInGameTime) {
    pickup->EnableText(5);
    // The time scale is global to the engine, so it has to be back at 1 before the test ends or
    // later tests would run paused.
    engine::Time::timeScale = 0;  // paused
    world.Step(120);
    EXPECT_TRUE(notice->activeSelf());
    engine::Time::timeScale = 1;
    world.Step(60);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(PickupNotice, ASecondPickupChangesTheTextButTheFirstTimerHidesIt) {
    pickup->EnableText(10);
    world.Step(30);
    // Counted in frames, the first timer ends at 60 and the second at 90, so "+20" is visible for
    // 30 frames only. A new pickup does not restart the running timer.
    pickup->EnableText(20);
    EXPECT_EQ(text->text, "+20");
    world.Step(30);  // one second after the first pickup
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(pickup->noticeState(), 0);
    world.Step(30);  // the second timer hides what is already hidden
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(text->text, "+20");
}

}  // namespace
