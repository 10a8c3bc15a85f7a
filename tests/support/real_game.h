#pragma once
// A test world on the shipped content with the systems of a headless run: the real assets, a
// private data folder for the save file, a device with enough memory for medium quality, a
// 1280x720 screen and a fixed random seed. Nothing is loaded yet. The helpers drive it as a player
// does: fingers on widgets by their laid-out rectangles, and frames with a little real time so the
// loading screen's worker thread can bring the level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/ui/rect_transform.h"
#include "game/register_game.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace test {

class RealGame {
public:
    explicit RealGame(uint64_t seed) {
        test::UseShippedAssets();
        engine::Application::SetDataDirOverride(world.dataDir().string());
        engine::Application::SetSystemMemoryOverride(4000);
        engine::Assets::ClearCache();
        engine::Screen::SetActualSize(1280, 720);
        engine::InstallSystems(world.engine(), {});
        game::InstallGameSystems(world.engine());
        engine::Random::InitState(seed);
    }
    ~RealGame() { engine::Assets::ClearCache(); }

    // The centre of the widget at `path` on the screen (a failure, and the origin, where there is none).
    engine::Vector2 Centre(const std::string& path) {
        engine::GameObject* o = world.engine().Find(path);
        EXPECT_NE(o, nullptr) << path;
        const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->screenRect.center() : engine::Vector2(0);
    }
    // Frames, each with half a millisecond of real time, until `done` (at most 4000, about 20 s).
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // From the first scene through the main menu's arena page into arena `arena`'s level, by taps on
    // the real buttons; true once the level runs.
    bool StartArenaFromMenu(int arena) {
        if (!world.LoadScene("FirstScene")) return false;
        if (!StepUntil([] { return engine::SceneManager::ActiveSceneName() == "MainMenu"; })) return false;
        world.Step(2);
        const std::string pages[] = {"CanvasMenu/Screen/MainMenu/ArenaButton",
                                     "CanvasMenu/Screen/ArenaMenu/ArenaButton" + std::to_string(arena)};
        for (const std::string& page : pages) {
            const engine::Vector2 at = Centre(page);
            engine::Input::QueueTouchDown(0, at);
            world.Step();
            engine::Input::QueueTouchUp(0, at);
            world.Step(2);
        }
        const std::string level = "Level" + std::to_string(arena);
        if (!StepUntil([&] { return engine::SceneManager::ActiveSceneName() == level; })) return false;
        world.Step(3);
        return true;
    }

    World world;
};

}  // namespace test
