// The HUD layout editor on the real scene: a finger moves and resizes a control, RESET puts it back,
// DONE keeps it in the settings file, and the next game (a restart) has it where it was left.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/input.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/hud_layout.h"
#include "game/player/hud_layout_editor.h"
#include "game/settings/player_settings.h"
#include "game/weapons/weapon_controller.h"
#include "support/real_game.h"

namespace {

using engine::Input;
using engine::Vector2;
using game::PlayerSettings;

constexpr const char* kFire = "Player/HUD/FireButton";

class Editor : public ::testing::Test {
protected:
    Editor() : game(3) {
        EXPECT_TRUE(game.world.LoadScene("HudLayoutEditor"));
        game.world.Step(2);
    }
    ~Editor() override { Input::Reset(); }
    engine::Rect RectOf(test::RealGame& g, const std::string& path) {
        g.world.engine().GetSystem<engine::UiSystem>()->Layout();
        return g.world.engine().Find(path)->GetComponent<engine::RectTransform>()->screenRect;
    }
    engine::Rect RectOf(const std::string& path) { return RectOf(game, path); }
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Input::QueueTouchDown(0, from);
        game.world.Step();
        for (int i = 1; i <= steps; ++i) {
            Input::QueueTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            game.world.Step();
        }
        Input::QueueTouchUp(0, to);
        game.world.Step(2);
    }
    void Tap(const std::string& path) {
        const Vector2 at = RectOf(path).center();
        Input::QueueTouchDown(1, at);
        game.world.Step();
        Input::QueueTouchUp(1, at);
        game.world.Step(2);
    }
    game::HudLayoutEditor& editor() {
        return *game.world.engine().Find("HudEditor/Surface")->GetComponent<game::HudLayoutEditor>();
    }
    test::RealGame game;
};

TEST_F(Editor, ADraggedButtonKeepsItsNewPlaceAfterARestart) {
    const engine::Rect made = RectOf(kFire);
    EXPECT_EQ(made.center(), Vector2(1130, 150));
    Drag(made.center(), made.center() + Vector2(-300, 100));
    EXPECT_NEAR(RectOf(kFire).center().x, 830, 0.5);
    EXPECT_NEAR(RectOf(kFire).center().y, 250, 0.5);
    Tap("HudEditor/Bar/DoneButton");
    ASSERT_TRUE(std::filesystem::exists(game.world.dataDir() / "settings.json"));

    // A new game on the same data folder: the settings are read at start and the HUD follows them.
    const auto saved = game.world.dataDir() / "settings.json";
    test::RealGame next(4);
    std::filesystem::copy_file(saved, next.world.dataDir() / "settings.json");
    PlayerSettings::Reload();
    ASSERT_TRUE(next.world.LoadScene("PlayerTest"));
    next.world.Step(2);
    const engine::Rect after = RectOf(next, kFire);
    EXPECT_NEAR(after.center().x, 830, 0.5);
    EXPECT_NEAR(after.center().y, 250, 0.5);
    EXPECT_NEAR(after.width, made.width, 1e-3);
}

TEST_F(Editor, TheCornerResizesWithinTheLimitsAndResetPutsEverythingBack) {
    const engine::Rect made = RectOf(kFire);
    const Vector2 corner = made.max() - Vector2(8, 8);
    Drag(corner, corner + Vector2(300, 300));
    const engine::Rect big = RectOf(kFire);
    EXPECT_NEAR(big.width, made.width * PlayerSettings::kMaxHudScale, 0.5) << "no bigger than the limit";
    EXPECT_NEAR(big.center().x, made.center().x, 0.5) << "resized about its middle";
    const Vector2 c2 = RectOf(kFire).max() - Vector2(8, 8);
    Drag(c2, RectOf(kFire).center() + Vector2(1, 1), 8);
    EXPECT_NEAR(RectOf(kFire).width, made.width * PlayerSettings::kMinHudScale, 0.5) << "no smaller than the limit";
    Drag(RectOf("Player/HUD/Stick").center(), RectOf("Player/HUD/Stick").center() + Vector2(100, 0));
    EXPECT_EQ(editor().editing().hudLayout.size(), 2u);
    Tap("HudEditor/Bar/ResetButton");
    EXPECT_EQ(RectOf(kFire), made);
    EXPECT_TRUE(editor().editing().hudLayout.empty());
    EXPECT_FALSE(std::filesystem::exists(game.world.dataDir() / "settings.json")) << "kept only by DONE";
}

TEST_F(Editor, TheControlsUnderTheEditorDoNotAct) {
    const engine::Rect fire = RectOf(kFire);
    Input::QueueTouchDown(0, fire.center());
    game.world.Step(2);
    EXPECT_FALSE(game.world.engine().Find("Player")->GetComponent<game::WeaponController>()->fireButton);
    Input::QueueTouchUp(0, fire.center());
    game.world.Step();
}

TEST_F(Editor, ALeftHandedPlayerMovesTheMirrorImageTheWayTheFingerGoes) {
    test::RealGame left(5);  // (a new world starts from the default settings)
    PlayerSettings s;
    s.leftHanded = true;
    PlayerSettings::Current() = s;
    ASSERT_TRUE(left.world.LoadScene("HudLayoutEditor"));
    left.world.Step(2);
    const engine::Rect made = RectOf(left, kFire);
    EXPECT_NEAR(made.center().x, 150, 0.5) << "the fire button on the left";
    Input::QueueTouchDown(0, made.center());
    left.world.Step();
    Input::QueueTouchMove(0, made.center() + Vector2(200, 0));
    left.world.Step();
    Input::QueueTouchUp(0, made.center() + Vector2(200, 0));
    left.world.Step(2);
    EXPECT_NEAR(RectOf(left, kFire).center().x, 350, 0.5);
    const auto& layout = left.world.engine().Find("HudEditor/Surface")->GetComponent<game::HudLayoutEditor>()->editing().hudLayout;
    EXPECT_NEAR(layout.at("FireButton").x, -200, 0.5) << "kept for the right hand";
}

}  // namespace

namespace {

TEST(EditorOpen, OpensFromAnySceneAndDoneGoesBackThere) {
    test::RealGame game(6);
    ASSERT_TRUE(game.world.LoadScene("PlayerTest"));
    game.world.Step(2);
    game::HudLayoutEditor::Open();
    game.world.Step(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "HudLayoutEditor");
    game.world.engine().Find("HudEditor/Surface")->GetComponent<game::HudLayoutEditor>()->Done();
    game.world.Step(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "PlayerTest");
    EXPECT_TRUE(std::filesystem::exists(game.world.dataDir() / "settings.json"));
}

}  // namespace
