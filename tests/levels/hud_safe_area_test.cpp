// The level's HUD on a 2400x1080 phone with a notch: every button, stick, touch field and text of
// the player's HUD and the level's canvas (in play, paused and at the end of a game) lies inside the
// safe area, whichever edge the notch is on, while the menus' shades and the low-health vignette
// still cover the whole screen. On phones and tablets of several sizes the round buttons keep a
// thumb's 4 mm apart and everything drawn keeps clear of the safe area's sides, and the ammunition
// counts read on any sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/player_controls.h"
#include "game/settings/player_settings.h"
#include "support/real_game.h"
#include "support/screen_rects.h"

namespace {

// What a finger can press or an eye must read, active now, with its screen rectangle.
std::vector<std::pair<std::string, engine::Rect>> PressedOrRead(engine::GameObject& root) {
    return test::ScreenRects(root, [](engine::GameObject& o) {
        const bool pressedOrRead = o.GetComponent<engine::Button>() || o.GetComponent<engine::Text>() ||
                                   o.GetComponent<engine::Joystick>() || o.GetComponent<game::FixedTouchField>();
        return pressedOrRead ? test::Pick::Take : test::Pick::Pass;
    });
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
            for (const char* edge :
                 {"FireButton", "MedkitButton", "PauseButton", "Stick", "LookArea", "ClipText", "AmmoText"})
                EXPECT_NE(std::find(seen.begin(), seen.end(), edge), seen.end())
                    << c.name << ", " << stateName << ": " << edge;
            // The frame of low health and a menu's shade reach every edge, insets or not.
            const engine::Rect whole{0, 0, 2400, 1080};
            EXPECT_EQ(vignette->GetComponent<engine::RectTransform>()->screenRect, whole) << c.name;
            for (engine::GameObject* o : shown)
                EXPECT_EQ(world.engine()
                              .Find(std::string("Canvas/") + o->name + "/Backdrop")
                              ->GetComponent<engine::RectTransform>()
                              ->screenRect,
                          whole)
                    << c.name << ", " << stateName;
        }
    }
}

// Everything drawn, active and not hidden: a shape or icon that shows, or a text with something in it.
std::vector<std::pair<std::string, engine::Rect>> Drawn(engine::GameObject& root) {
    return test::ScreenRects(root, [&root](engine::GameObject& o) {
        const auto* rt = o.GetComponent<engine::RectTransform>();
        if (rt && rt->hidden) return test::Pick::Prune;
        // The screen-wide frames (low health, damage arcs) belong at the edges.
        if (const auto* c = o.GetComponent<engine::Canvas>(); c && &o != &root && !c->respectSafeArea)
            return test::Pick::Prune;
        const auto* img = o.GetComponent<engine::Image>();
        const auto* txt = o.GetComponent<engine::Text>();
        const bool shows = (img && img->enabled() && img->color.a > 0) || (txt && txt->enabled() && !txt->text.empty());
        return rt && shows ? test::Pick::Take : test::Pick::Pass;
    });
}

// The player's round buttons on show: their circles (centre, radius) on the screen.
struct Circle {
    std::string name;
    engine::Vector2 centre;
    float radius;
};
std::vector<Circle> RoundButtons(engine::GameObject& hud) {
    std::vector<Circle> out;
    for (auto* b : hud.GetComponentsInChildren<engine::Button>(false)) {
        const auto* img = b->gameObject().GetComponent<engine::Image>();
        if (!img || img->shape != engine::ImageShape::Circle) continue;
        const engine::Rect r = b->gameObject().GetComponent<engine::RectTransform>()->screenRect;
        out.push_back({b->gameObject().name, r.center(), std::min(r.width, r.height) * 0.5f});
    }
    return out;
}

// Reference pixels between the safe area's sides and anything drawn, and the least gap a thumb
// needs between two buttons (tools/player/hud_places.py works them out).
constexpr float kEdge = 40;
constexpr float kGapMm = 4;

TEST_F(HudSafeArea, RoundButtonsKeepAThumbsWidthApartAndEverythingDrawnKeepsClearOfTheSides) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step(2);
    engine::GameObject* hud = world.engine().Find("Player/HUD");
    engine::GameObject* level = world.engine().Find("Canvas");
    engine::GameObject* firearm = world.engine().Find("Player/HUD/Firearm");
    engine::GameObject* charge = world.engine().Find("Player/HUD/ChargeButton");
    ASSERT_TRUE(hud && level && firearm && charge);
    auto* ui = world.engine().GetSystem<engine::UiSystem>();
    const struct Case {
        const char* name;
        int width, height;
        float dpi;  // of the frame's pixels on the glass
        engine::Screen::Insets insets;
    } cases[] = {
        {"6.5-inch 20:9 phone", 2400, 1080, 405, {}},
        {"the same with a notch on the right", 2400, 1080, 405, {0, 0, 90, 0}},
        {"the same with a notch on the left", 2400, 1080, 405, {90, 0, 0, 0}},
        // A level renders a 20:9 phone's frame at 1280x600, stretched onto the glass.
        {"a level's frame on the 6.5-inch phone", 1280, 600, 405.f * 600 / 1080, {0, 0, 48, 0}},
        {"5.5-inch 16:9 phone", 1280, 720, 267, {}},
        {"9.7-inch 4:3 tablet", 2048, 1536, 264, {}},
        {"older 9.7-inch 4:3 tablet", 1024, 768, 132, {}},
    };
    // A firearm in hand (reload shown), then the machete (the charge attack in its place).
    const std::vector<std::pair<const char*, bool>> hands = {{"firearm", true}, {"machete", false}};
    for (const Case& c : cases) {
        engine::Screen::SetActualSize(c.width, c.height);
        engine::Screen::SetSafeAreaInsets(c.insets);
        engine::Rect safe;
        engine::Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
        for (const auto& [held, gun] : hands)
            for (const bool leftHanded : {false, true}) {
                game::PlayerSettings settings;
                settings.leftHanded = leftHanded;
                game::PlayerSettings::Current() = settings;
                game::PlayerControls::ApplySettings();
                const std::string hand = std::string(held) + (leftHanded ? ", left-handed" : "");
                firearm->SetActive(gun);
                charge->SetActive(!gun);
                ui->Layout();
                const float scale = hud->GetComponent<engine::Canvas>()->scaleFactor;
                const std::vector<Circle> buttons = RoundButtons(*hud);
                EXPECT_EQ(buttons.size(), 6u)
                    << c.name << ", " << hand << ": fire, reload or charge, melee, switch, grenade, medkit";
                for (const Circle& b : buttons)
                    EXPECT_EQ(b.centre.x < safe.center().x, leftHanded)
                        << c.name << ", " << hand << ": " << b.name << " on the thumb's side";
                for (size_t i = 0; i < buttons.size(); ++i)
                    for (size_t j = i + 1; j < buttons.size(); ++j) {
                        const Circle &a = buttons[i], &b = buttons[j];
                        const float gapPx = glm::length(a.centre - b.centre) - a.radius - b.radius;
                        EXPECT_GE(gapPx * 25.4f / c.dpi, kGapMm) << c.name << ", " << hand << ": " << a.name << " and "
                                                                 << b.name << " are " << gapPx << " px apart";
                    }
                // Everything drawn by the HUD and the level's canvas: inside the safe area, kEdge in
                // from its sides and a little from its top and bottom.
                std::vector<std::string> seen;
                for (engine::GameObject* root : {hud, level})
                    for (const auto& [name, r] : Drawn(*root)) {
                        SCOPED_TRACE(std::string(c.name) + ", " + hand + ": " + name);
                        seen.push_back(name);
                        EXPECT_GE(r.x - safe.x, kEdge * scale - 0.5f);
                        EXPECT_GE(safe.x + safe.width - (r.x + r.width), kEdge * scale - 0.5f);
                        EXPECT_GE(r.y - safe.y, 12 * scale - 0.5f);
                        EXPECT_GE(safe.y + safe.height - (r.y + r.height), 12 * scale - 0.5f);
                    }
                for (const char* edge :
                     {"MedkitButton", "Count", "HealthBar", "Heart", "WeaponName", "FireButton", "PauseButton",
                      "CashText", gun ? "ClipText" : "ChargeButton", gun ? "AmmoText" : "MeleeButton"})
                    EXPECT_NE(std::find(seen.begin(), seen.end(), edge), seen.end())
                        << c.name << ", " << hand << ": " << edge;
                // The buttons (mirrored to the left for the left hand) clear of the panels that stay top left.
                for (const char* panel : {"HealthBar", "WeaponPanel", "Firearm/AmmoPlate"})
                    for (const Circle& b : buttons) {
                        const engine::Rect p = world.engine()
                                                   .Find(std::string("Player/HUD/") + panel)
                                                   ->GetComponent<engine::RectTransform>()
                                                   ->screenRect;
                        const engine::Rect r{b.centre.x - b.radius, b.centre.y - b.radius, 2 * b.radius, 2 * b.radius};
                        EXPECT_FALSE(r.Overlaps(p)) << c.name << ", " << hand << ": " << b.name << " on " << panel;
                    }
            }
    }
    game::PlayerSettings::Current() = {};
    game::PlayerControls::ApplySettings();
    firearm->SetActive(true);
    charge->SetActive(false);
}

// WCAG's relative luminance of a colour and the contrast ratio of two.
float Luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
engine::Color Over(engine::Color top, engine::Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

TEST_F(HudSafeArea, TheAmmunitionCountsReadOnTheBrightestSky) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step(2);
    engine::GameObject* plate = world.engine().Find("Player/HUD/Firearm/AmmoPlate");
    ASSERT_NE(plate, nullptr);
    world.engine().GetSystem<engine::UiSystem>()->Layout();
    const engine::Rect under = plate->GetComponent<engine::RectTransform>()->screenRect;
    const engine::Color plateColor = plate->GetComponent<engine::Image>()->color;
    // The plate over a white sky is the brightest the figures can stand on; over Level1's orange
    // horizon and its dusk it is darker still.
    for (const engine::Color sky :
         {engine::Color{1, 1, 1, 1}, engine::Color{0xe0 / 255.f, 0x90 / 255.f, 0x5e / 255.f, 1}}) {
        const engine::Color behind = Over(plateColor, sky);
        for (const char* name : {"ClipText", "AmmoText"}) {
            SCOPED_TRACE(name);
            engine::GameObject* o = world.engine().Find(std::string("Player/HUD/Firearm/") + name);
            ASSERT_NE(o, nullptr);
            EXPECT_GE(Contrast(o->GetComponent<engine::Text>()->color, behind), 4.5f)
                << "sky " << sky.r << "," << sky.g << "," << sky.b;
            const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect;
            EXPECT_TRUE(under.Contains(r.min()) && under.Contains(r.max())) << "on the plate";
            EXPECT_LT(plate->transform().GetSiblingIndex(), o->transform().GetSiblingIndex())
                << "drawn under the figures";
        }
    }
}

// The tutorial's rings stand round the buttons they name beside a notch too: its canvas lays out
// in the same safe area as the HUD.
TEST_F(HudSafeArea, TheTutorialsRingsStandRoundTheirButtonsBesideANotch) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step(2);
    engine::GameObject* canvas = world.engine().Find("Tutorial/TutorialCanvas");
    ASSERT_NE(canvas, nullptr);
    canvas->SetActive(true);
    auto* ui = world.engine().GetSystem<engine::UiSystem>();
    const std::pair<const char*, const char*> rings[] = {{"Step3", "FireButton"},
                                                         {"Step4", "Firearm/ReloadButton"},
                                                         {"Step5", "SwitchButton"},
                                                         {"Step6", "GrenadeButton"},
                                                         {"Step7", "MedkitButton"}};
    for (const engine::Screen::Insets insets :
         {engine::Screen::Insets{0, 0, 90, 0}, engine::Screen::Insets{90, 0, 0, 0}, engine::Screen::Insets{}}) {
        engine::Screen::SetActualSize(2400, 1080);
        engine::Screen::SetSafeAreaInsets(insets);
        for (const auto& [step, button] : rings) {
            SCOPED_TRACE(std::string(step) + " with insets " + std::to_string(insets.left) + "," +
                         std::to_string(insets.right));
            engine::GameObject* hint = world.engine().Find(std::string("Tutorial/TutorialCanvas/") + step);
            ASSERT_NE(hint, nullptr);
            hint->SetActive(true);
            ui->Layout();
            const engine::Rect ring = world.engine()
                                          .Find(std::string("Tutorial/TutorialCanvas/") + step + "/Ring")
                                          ->GetComponent<engine::RectTransform>()
                                          ->screenRect;
            const engine::Rect b = world.engine()
                                       .Find(std::string("Player/HUD/") + button)
                                       ->GetComponent<engine::RectTransform>()
                                       ->screenRect;
            EXPECT_NEAR(ring.center().x, b.center().x, 0.5);
            EXPECT_NEAR(ring.center().y, b.center().y, 0.5);
            EXPECT_GT(ring.width, b.width) << "round it, not inside it";
            hint->SetActive(false);
        }
    }
    canvas->SetActive(false);
}

}  // namespace
