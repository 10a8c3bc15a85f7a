// A level scene loaded in the background as the loading screen does it: the file read and built,
// the navigation mesh baked on the loader's worker (goal: under 300 ms with the bake), and the
// same with the baked mesh read back from the disk cache, as on every later visit.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace {
namespace fs = std::filesystem;

const char* const kLevels[] = {"Level1", "Level2", "Level3"};

void Register() {
    if (!bench::SetupGame()) return;
    bench::UseShippedAssets();
}

// One background load in a fresh world; the navigation cache in `cache` ("" for none).
void LoadOnce(const std::string& level, const std::string& cache) {
    engine::Assets::ClearCache();
    engine::Engine world;
    engine::EngineOptions o;
    engine::InstallSystems(world, o);
    if (auto* nav = world.GetSystem<engine::NavigationSystem>()) nav->SetCacheFolder(cache);
    auto op = engine::SceneManager::LoadSceneAsync(level);
    while (!op->isDone()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        world.Frame(1.0 / 60.0);
    }
}

void BM_LevelLoadWithBake(benchmark::State& state) {
    Register();
    const std::string level = kLevels[state.range(0)];
    for (auto _ : state) LoadOnce(level, "");
    state.SetLabel(level);
}
BENCHMARK(BM_LevelLoadWithBake)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelLoadFromCache(benchmark::State& state) {
    Register();
    const std::string level = kLevels[state.range(0)];
    std::mt19937_64 rng(std::random_device{}());
    const fs::path dir = fs::temp_directory_path() / ("bench-navcache-" + std::to_string(rng()));
    LoadOnce(level, dir.string());  // fills the cache
    for (auto _ : state) LoadOnce(level, dir.string());
    state.SetLabel(level);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_LevelLoadFromCache)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
