// Every page of the menu on the screens the game ships for, from a 4:3 tablet to a 20:9 phone:
// each button at least 88 pixels tall at 720p, wholly on screen, and clear of the other buttons.
#include "frontend/menu_fixture.h"

#include <cmath>
#include <functional>

#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "support/screen_rects.h"

namespace {

using test::MenuTest;

// The buttons shown now, with their screen rectangles.
std::vector<std::pair<std::string, engine::Rect>> ShownButtons(engine::GameObject& root) {
    return test::ScreenRects(root, [](engine::GameObject& o) {
        return o.GetComponent<engine::Button>() ? test::Pick::Take : test::Pick::Pass;
    });
}

TEST_F(MenuTest, EveryButtonIsBigEnoughOnScreenAndClearOfTheOthersOnEveryScreen) {
    struct Screen {
        int w, h;
    } screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};
    engine::GameObject* canvas = world.engine().Find("CanvasMenu");
    ASSERT_NE(canvas, nullptr);
    // Every page with everything it can show, the free-cash offer too (the pages are switched
    // without a frame, so the menu does not hide it again).
    Widget("TopBar/FreeCashButton")->SetActive(true);
    auto ShowTab = [&](const std::string& tab) {
        menu->ActivateSettingsMenu();
        engine::Invoke(Widget("SettingsMenu/Tabs/" + tab)->GetComponent<engine::Button>()->onClick);
    };
    std::vector<std::function<void()>> pages = {
        [&] { menu->ActivateMainMenu(); },
        [&] { menu->ActivateArenaMenu(); },
        [&] { menu->ActivateMissionMapsMenu(); },
        [&] { menu->ActivateMissionsMenu(1); },
        [&] { menu->ActivateMissionsMenu(3); },
        [&] { menu->ActivateItemsMenu(); },
        [&] { menu->ActivateSettingsMenu(); },
        // The settings page's tabs, each with its own rows.
        [&] { ShowTab("HudTab"); },
        [&] { ShowTab("SoundTab"); },
        [&] { ShowTab("ControlsTab"); },
        [&] { ShowTab("GameTab"); },
        [&] { menu->ActivateUpgradesMenu(); },
    };
    for (const Screen& s : screens) {
        engine::Screen::SetActualSize(s.w, s.h);
        const float scale = std::exp((std::log(s.w / 1280.f) + std::log(s.h / 720.f)) / 2);
        for (size_t p = 0; p < pages.size(); ++p) {
            pages[p]();
            ui->Layout();
            ASSERT_EQ(canvas->GetComponent<engine::RectTransform>()->screenRect.width, static_cast<float>(s.w));
            const auto buttons = ShownButtons(*canvas);
            ASSERT_GT(buttons.size(), 1u);
            for (size_t i = 0; i < buttons.size(); ++i) {
                const auto& [name, r] = buttons[i];
                SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " page " + std::to_string(p) + " " +
                             name);
                EXPECT_GE(r.height, 88 * scale - 0.01f);
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.width, s.w);
                EXPECT_LE(r.y + r.height, s.h);
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(r.Overlaps(buttons[j].second)) << "overlaps " << buttons[j].first;
            }
        }
    }
    engine::Screen::SetActualSize(1280, 720);
}

// Everything pressed or read on the menu's pages and top bar, active now, with its rectangle.
std::vector<std::pair<std::string, engine::Rect>> ShownControlsAndText(engine::GameObject& root) {
    return test::ScreenRects(root, [](engine::GameObject& o) {
        const bool shown = o.GetComponent<engine::Button>() || o.GetComponent<engine::Text>() ||
                           o.GetComponent<engine::Slider>();
        return shown ? test::Pick::Take : test::Pick::Pass;
    });
}

// A phone with a notch: on every page nothing to press or read lies under the insets, and the
// menu's shade still reaches the screen's edges.
TEST_F(MenuTest, EveryPageKeepsItsButtonsAndTextInsideTheSafeArea) {
    engine::GameObject* canvas = world.engine().Find("CanvasMenu");
    ASSERT_NE(canvas, nullptr);
    Widget("TopBar/FreeCashButton")->SetActive(true);
    std::vector<std::function<void()>> pages = {
        [&] { menu->ActivateMainMenu(); },        [&] { menu->ActivateArenaMenu(); },
        [&] { menu->ActivateMissionMapsMenu(); }, [&] { menu->ActivateMissionsMenu(2); },
        [&] { menu->ActivateItemsMenu(); },       [&] { menu->ActivateSettingsMenu(); },
        [&] { menu->ActivateUpgradesMenu(); },
    };
    const struct Case {
        const char* name;
        engine::Screen::Insets insets;
    } cases[] = {{"notch on the right", {0, 0, 90, 0}},
                 {"notch on the left", {90, 0, 0, 0}},
                 {"both sides and a home bar", {90, 0, 90, 40}}};
    engine::Screen::SetActualSize(2400, 1080);
    for (const Case& c : cases) {
        engine::Screen::SetSafeAreaInsets(c.insets);
        engine::Rect safe;
        engine::Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
        for (size_t p = 0; p < pages.size(); ++p) {
            pages[p]();
            ui->Layout();
            const auto shown = ShownControlsAndText(*canvas);
            ASSERT_GT(shown.size(), 3u);
            for (const auto& [name, r] : shown) {
                SCOPED_TRACE(std::string(c.name) + " page " + std::to_string(p) + " " + name);
                EXPECT_GE(r.x, safe.x - 0.01f);
                EXPECT_GE(r.y, safe.y - 0.01f);
                EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.01f);
                EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.01f);
            }
            EXPECT_EQ(Widget("Backdrop")->GetComponent<engine::RectTransform>()->screenRect,
                      (engine::Rect{0, 0, 2400, 1080}))
                << c.name;
        }
    }
    engine::Screen::SetSafeAreaInsets({});
    engine::Screen::SetActualSize(1280, 720);
}

}  // namespace
