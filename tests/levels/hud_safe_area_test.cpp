// The level's HUD on a 2400x1080 phone with a notch: every button, stick, touch field and text of
// the player's HUD and the level's canvas (in play, paused and at the end of a game) lies inside the
// safe area, whichever edge the notch is on, while the menus' shades and the low-health vignette
// still cover the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/player/fixed_touch_field.h"
#include "support/real_game.h"

namespace {

// What a finger can press or an eye must read, active now, with its screen rectangle.
std::vector<std::pair<std::string, engine::Rect>> PressedOrRead(engine::GameObject& root) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    std::vector<engine::Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        engine::GameObject& o = t->gameObject();
        if (!o.activeInHierarchy()) continue;
        const auto* rt = o.GetComponent<engine::RectTransform>();
        if (rt && (o.GetComponent<engine::Button>() || o.GetComponent<engine::Text>() ||
                   o.GetComponent<engine::Joystick>() || o.GetComponent<game::FixedTouchField>()))
            out.emplace_back(o.name, rt->screenRect);
        for (engine::Transform* c : t->children()) todo.push_back(c);
    }
    return out;
}

class HudSafeArea : public ::testing::Test, protected test::RealGame {
protected:
    HudSafeArea() : RealGame(1) {}
    ~HudSafeArea() override {
        engine::Screen::SetSafeAreaInsets({});
        engine::Screen::SetActualSize(1280, 720);
    }
};

TEST_F(HudSafeArea, ControlsAndTextStayInsideTheSafeAreaAndShadesCoverTheScreen) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step(2);
    engine::GameObject* hud = world.engine().Find("Player/HUD");
    engine::GameObject* level = world.engine().Find("Canvas");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(level, nullptr);
    auto* ui = world.engine().GetSystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* pause = world.engine().Find("Canvas/PauseMenu");
    engine::GameObject* end = world.engine().Find("Canvas/GameEndMenu");
    engine::GameObject* vignette = world.engine().Find("Player/HUD/LowHealth/Frame");
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(end, nullptr);
    ASSERT_NE(vignette, nullptr);

    const struct Case {
        const char* name;
        engine::Screen::Insets insets;
    } cases[] = {
        {"notch on the right", {0, 0, 90, 0}},
        {"notch on the left", {90, 0, 0, 0}},
        {"both sides, rounded top and a home bar", {90, 30, 90, 40}},
        {"no insets", {0, 0, 0, 0}},
    };
    // In play, with every panel the game can show; then paused; then the end of a game.
    const std::vector<std::pair<const char*, std::vector<engine::GameObject*>>> states = {
        {"in play", {}}, {"paused", {pause}}, {"game over", {end}}};
    for (const Case& c : cases) {
        engine::Screen::SetActualSize(2400, 1080);
        engine::Screen::SetSafeAreaInsets(c.insets);
        engine::Rect safe;
        engine::Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
        for (const auto& [stateName, shown] : states) {
            for (engine::GameObject* o : {pause, end, vignette}) o->SetActive(false);
            for (engine::GameObject* o : shown) o->SetActive(true);
            vignette->SetActive(true);
            ui->Layout();
            std::vector<std::string> seen;
            for (engine::GameObject* root : {hud, level}) {
                for (const auto& [name, r] : PressedOrRead(*root)) {
                    SCOPED_TRACE(std::string(c.name) + ", " + stateName + ": " + name);
                    seen.push_back(name);
                    EXPECT_GE(r.x, safe.x - 0.01f);
                    EXPECT_GE(r.y, safe.y - 0.01f);
                    EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.01f);
                    EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.01f);
                }
            }
            // The edge items are among them (the walk found the controls at all).
            for (const char* edge : {"FireButton", "MedkitButton", "PauseButton", "Stick", "LookArea", "ClipText", "AmmoText"})
                EXPECT_NE(std::find(seen.begin(), seen.end(), edge), seen.end()) << c.name << ", " << stateName << ": " << edge;
            // The frame of low health and a menu's shade reach every edge, insets or not.
            const engine::Rect whole{0, 0, 2400, 1080};
            EXPECT_EQ(vignette->GetComponent<engine::RectTransform>()->screenRect, whole) << c.name;
            for (engine::GameObject* o : shown)
                EXPECT_EQ(world.engine().Find(std::string("Canvas/") + o->name + "/Backdrop")
                              ->GetComponent<engine::RectTransform>()
                              ->screenRect,
                          whole)
                    << c.name << ", " << stateName;
        }
    }
}

}  // namespace
