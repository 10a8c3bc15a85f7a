#pragma once
// A test world on the shipped content with the systems of a headless run: the real assets, a
// private data folder for the save file, a device with enough memory for medium quality, a
// 1280x720 screen and a fixed random seed. Nothing is loaded yet.
#include <cstdint>

#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/register_game.h"
#include "support/world.h"

namespace test {

class RealGame {
public:
    explicit RealGame(uint64_t seed) {
        engine::Application::SetAssetsPath(SHAMBLE_ASSETS_DIR);
        engine::Application::SetDataDirOverride(world.dataDir().string());
        engine::Application::SetSystemMemoryOverride(4000);
        engine::Assets::ClearCache();
        engine::Screen::SetActualSize(1280, 720);
        engine::InstallSystems(world.engine(), {});
        game::InstallGameSystems(world.engine());
        engine::Random::InitState(seed);
    }
    ~RealGame() { engine::Assets::ClearCache(); }

    World world;
};

}  // namespace test
