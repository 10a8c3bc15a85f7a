// The HUD layout editor on the real scene: a finger moves and resizes a control, RESET puts it back,
// DONE keeps it in the settings file, and the next game (a restart) has it where it was left.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/input.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/application.h"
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
    const auto& layout =
        left.world.engine().Find("HudEditor/Surface")->GetComponent<game::HudLayoutEditor>()->editing().hudLayout;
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

namespace {

// A phone held so its notch is on the right, with rounded corners on the left and a home bar below:
// a safe area with a different inset on three sides.
constexpr engine::Screen::Insets kNotched{60, 0, 90, 30};

engine::Rect Safe() {
    engine::Rect safe;
    engine::Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
    return safe;
}

class EditorOnAPhone : public Editor {
protected:
    EditorOnAPhone() {
        engine::Screen::SetActualSize(2400, 1080);
        engine::Screen::SetSafeAreaInsets(kNotched);
        game.world.Step(2);
    }
    ~EditorOnAPhone() override {
        engine::Screen::SetSafeAreaInsets({});
        engine::Screen::SetActualSize(1280, 720);
    }
};

TEST_F(EditorOnAPhone, ADragPastTheSafeAreasEdgeStopsThereAndTheWayBackAnswersAtOnce) {
    const engine::Rect safe = Safe();
    const struct Case {
        const char* control;
        Vector2 drag;        // far past an edge
        const char* edgeOf;  // the part that meets the edge (a badge hangs off its button)
        // Which edges it must meet: -1 the low one (left, bottom), 1 the high one, 0 none.
        int x, y;
    } cases[] = {
        {"MedkitButton", {900, 0}, "MedkitButton/Count", 1, 0},
        {"FireButton", {0, -600}, "FireButton", 0, -1},
        {"Stick", {-700, -700}, "Stick", -1, -1},
        // Up under the editor's own bar: a finger on the bar's plate still takes it back.
        {"SwitchButton", {0, 900}, "SwitchButton", 0, 1},
        {"HealthBar", {-900, 500}, "HealthBar/Heart", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control + std::string(" dragged by ") + std::to_string(c.drag.x) + "," +
                     std::to_string(c.drag.y));
        const std::string path = std::string("Player/HUD/") + c.control;
        const Vector2 from = RectOf(path).center();
        Drag(from, from + c.drag, 10);
        const engine::Rect part = RectOf(std::string("Player/HUD/") + c.edgeOf);
        if (c.x < 0) {
            EXPECT_NEAR(part.x, safe.x, 0.5);
        } else if (c.x > 0) {
            EXPECT_NEAR(part.x + part.width, safe.x + safe.width, 0.5);
        }
        if (c.y < 0) {
            EXPECT_NEAR(part.y, safe.y, 0.5);
        } else if (c.y > 0) {
            EXPECT_NEAR(part.y + part.height, safe.y + safe.height, 0.5);
        }
        // Everything it carries is inside too.
        const engine::Rect whole = RectOf(path);
        EXPECT_GE(whole.x, safe.x - 0.5f);
        EXPECT_GE(whole.y, safe.y - 0.5f);
        EXPECT_LE(whole.x + whole.width, safe.x + safe.width + 0.5f);
        EXPECT_LE(whole.y + whole.height, safe.y + safe.height + 0.5f);
        // A finger that went past the edge and comes back moves the control at once, by as much.
        const Vector2 at = RectOf(path).center();
        const Vector2 back{c.drag.x > 0   ? -100.f
                           : c.drag.x < 0 ? 100.f
                                          : 0.f,
                           c.drag.y > 0   ? -100.f
                           : c.drag.y < 0 ? 100.f
                                          : 0.f};
        Drag(at, at + back);
        EXPECT_NEAR(RectOf(path).center().x, at.x + back.x, 0.5);
        EXPECT_NEAR(RectOf(path).center().y, at.y + back.y, 0.5);
    }
    // DONE keeps the places on show: laid out again from the file, nothing needs pulling in.
    Tap("HudEditor/Bar/DoneButton");
    const engine::Rect medkit = RectOf("Player/HUD/MedkitButton");
    PlayerSettings::Reload();
    auto* layout = game::HudLayout::Find(game.world.engine());
    ASSERT_NE(layout, nullptr);
    layout->Apply(PlayerSettings::Current());
    EXPECT_EQ(layout->Pulled("MedkitButton"), Vector2(0, 0));
    EXPECT_EQ(RectOf("Player/HUD/MedkitButton"), medkit);
}

TEST(HudLayoutOnAnotherScreen, ALayoutSavedOnABiggerScreenIsShownInsideTheSafeAreaAndKeptAsSaved) {
    const struct Case {
        const char* name;
        const char* control;
        game::HudControlPlacement placement;  // reference pixels, as saved
        bool leftHanded;
        int width, height;  // the screen it is loaded on
        engine::Screen::Insets insets;
        int backWidth, backHeight;  // a screen it fits on again
    } cases[] = {
        // Raised on a tablet's taller canvas, loaded on a notched phone: held against the top.
        {"fire button raised on a tablet", "FireButton", {0, 560, 1}, false, 2400, 1080, {0, 0, 90, 0}, 2048, 1536},
        {"the same for the left hand", "FireButton", {0, 560, 1}, true, 2400, 1080, {90, 0, 0, 0}, 2048, 1536},
        // Moved right across a wide phone, loaded on a 4:3 tablet: held against the right side.
        {"stick across a wide phone", "Stick", {700, 0, 1.2f}, false, 1024, 768, {}, 2400, 1080},
        {"medkit raised and enlarged", "MedkitButton", {-40, 300, 1.5f}, false, 2400, 1080, {0, 0, 90, 0}, 2048, 1536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RealGame g(7);
        PlayerSettings s;
        s.leftHanded = c.leftHanded;
        s.hudLayout[c.control] = c.placement;
        PlayerSettings::Current() = s;
        engine::Screen::SetActualSize(c.width, c.height);
        engine::Screen::SetSafeAreaInsets(c.insets);
        ASSERT_TRUE(g.world.LoadScene("PlayerTest"));
        g.world.Step(2);
        auto* ui = g.world.engine().GetSystem<engine::UiSystem>();
        ui->Layout();
        const engine::Rect safe = Safe();
        engine::GameObject* control = g.world.engine().Find(std::string("Player/HUD/") + c.control);
        ASSERT_NE(control, nullptr);
        // It and everything on it inside the safe area, at its saved size.
        for (auto* r : control->GetComponentsInChildren<engine::RectTransform>()) {
            SCOPED_TRACE(r->gameObject().name);
            EXPECT_GE(r->screenRect.x, safe.x - 0.5f);
            EXPECT_GE(r->screenRect.y, safe.y - 0.5f);
            EXPECT_LE(r->screenRect.x + r->screenRect.width, safe.x + safe.width + 0.5f);
            EXPECT_LE(r->screenRect.y + r->screenRect.height, safe.y + safe.height + 0.5f);
        }
        EXPECT_FLOAT_EQ(control->transform().localScale().x, c.placement.scale);
        auto* layout = game::HudLayout::Find(g.world.engine());
        ASSERT_NE(layout, nullptr);
        EXPECT_NE(layout->Pulled(c.control), Vector2(0, 0)) << "it had to be pulled in";
        EXPECT_EQ(PlayerSettings::Current().hudLayout.at(c.control), c.placement) << "the saved offset is kept";

        // On a screen it fits, it stands where it was put again (the layout follows the screen).
        engine::Screen::SetActualSize(c.backWidth, c.backHeight);
        engine::Screen::SetSafeAreaInsets({});
        g.world.Step();
        ui->Layout();
        EXPECT_EQ(layout->Pulled(c.control), Vector2(0, 0));
        const Vector2 made = layout->AuthoredPosition(c.control);
        const auto* rt = control->GetComponent<engine::RectTransform>();
        EXPECT_NEAR(rt->anchoredPosition.x, c.leftHanded ? -made.x - c.placement.x : made.x + c.placement.x, 1e-3);
        EXPECT_NEAR(rt->anchoredPosition.y, made.y + c.placement.y, 1e-3);
        engine::Screen::SetActualSize(1280, 720);
        PlayerSettings::Current() = PlayerSettings{};
    }
}

}  // namespace
