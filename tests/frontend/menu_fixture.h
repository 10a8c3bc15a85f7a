#pragma once
// The real main menu on the shipped content, headless, with a private save folder: taps on the
// real buttons through the UI's pointer routing, and the save file as written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/state/menu_buttons.h"
#include "game/state/player_data.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_upgrades.h"
#include "support/real_game.h"

namespace test {

class MenuTest : public ::testing::Test, protected RealGame {
protected:
    MenuTest() : RealGame(1) {}

    void SetUp() override {
        ASSERT_TRUE(world.LoadScene("MainMenu"));
        world.Step(2);
        menu = game::MenuButtons::instance.get();
        save = game::SaveData::instance.get();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(save, nullptr);
        engine::GameObject* controller = engine::FindWithTag("GameController");
        stats = controller->GetComponent<game::PlayerStats>();
        shop = controller->GetComponent<game::WeaponUpgrades>();
        ASSERT_NE(stats, nullptr);
        ASSERT_NE(shop, nullptr);
        ui = world.engine().GetSystem<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
    }

    // Menu widgets by their path under the canvas's screen panel.
    engine::GameObject* Widget(const std::string& path) {
        engine::GameObject* o = world.engine().Find("CanvasMenu/Screen/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* o = Widget(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text " + path + ">";
    }
    engine::Color ColourOf(const std::string& path) {
        engine::GameObject* o = Widget(path);
        auto* i = o ? o->GetComponent<engine::Image>() : nullptr;
        return i ? i->color : engine::Color{-1, -1, -1, -1};
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = Widget(path);
        return o && o->activeInHierarchy();
    }

    // A finger's tap on a real button: down in one frame, up over the same spot in the next; then
    // a frame for the menu to follow.
    void Tap(const std::string& path) {
        engine::GameObject* o = Widget(path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << path;
        ui->Layout();
        const engine::Vector2 at = o->GetComponent<engine::RectTransform>()->screenRect.center();
        ASSERT_EQ(ui->Raycast(at), o) << path << " is covered by another widget";
        engine::Input::QueueTouchDown(0, at);
        world.Step();
        engine::Input::QueueTouchUp(0, at);
        world.Step();
        world.Step();
    }
    // A real tap on any widget by its whole path (a level's result panel, say), checked to be the
    // widget the finger lands on.
    void TapAt(const std::string& path) {
        engine::GameObject* o = world.engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        ui->Layout();
        const engine::Vector2 at = o->GetComponent<engine::RectTransform>()->screenRect.center();
        ASSERT_EQ(ui->Raycast(at), o) << path;
        engine::Input::QueueTouchDown(0, at);
        world.Step();
        engine::Input::QueueTouchUp(0, at);
        world.Step();
    }
    // Frames until `done`, at most `maxFrames`, each with a little real time for the loader's
    // thread; a bot, when given, queues its input before each.
    template <class F>
    bool StepWithBot(F done, game::AutoplayBot* bot, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (bot) bot->BeforeFrame();
            world.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void Escape() {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        world.Step();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        world.Step();
    }
    void SetCash(int cash) {
        stats->cash = cash;
        save->cash = cash;
    }

    // The record in the save file right now.
    game::PlayerData FileRecord() {
        game::PlayerData d;
        std::ifstream f(game::SaveData::FilePath(), std::ios::binary);
        EXPECT_TRUE(f.good()) << "no save file";
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        std::string error;
        EXPECT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
        return d;
    }
    bool FileExists() { return std::filesystem::exists(game::SaveData::FilePath()); }

    game::MenuButtons* menu = nullptr;
    game::SaveData* save = nullptr;
    game::PlayerStats* stats = nullptr;
    game::WeaponUpgrades* shop = nullptr;
    engine::UiSystem* ui = nullptr;
};

}  // namespace test
