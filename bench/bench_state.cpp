// The player record's file: SaveData::Save() rewrites it on every change, including each cash
// pickup in play (goal: under 1 ms median with the flush to disk); Load() runs once per start
// (goal: under 50 us). The file lives in a folder under the working directory, so on the disk the
// benchmark is run from, not in a memory file system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/state/player_data.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"

namespace {
namespace fs = std::filesystem;

struct SaveFixture {
    SaveFixture() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::mt19937_64 rng(std::random_device{}());
        dir = fs::current_path() / ("bench-save-" + std::to_string(rng()));
        fs::create_directories(dir);
        engine::Application::SetDataDirOverride(dir.string());
        engine::GameObject* o = world.CreateObject("GameController");
        o->tag = "GameController";
        save = o->AddComponent<game::SaveData>();
        o->AddComponent<game::PlayerStats>();
        save->cash = 12345;
        save->weapon2 = 7;
        for (int i = 0; i < 30; ++i) save->unlockedLevel[i] = save->passedLevel[i] = true;
    }
    ~SaveFixture() {
        engine::Application::SetDataDirOverride("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    engine::Engine world;
    fs::path dir;
    game::SaveData* save = nullptr;
};

void BM_Save(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        ++f.save->cash;  // a cash pickup
        if (!f.save->Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    SaveFixture f;
    f.save->Save();
    for (auto _ : state)
        if (!f.save->Load()) state.SkipWithError("load failed");
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The two halves of Save() and Load() without the file system.
void BM_EncodePlayerData(benchmark::State& state) {
    SaveFixture f;
    const game::PlayerData d = f.save->ToPlayerData();
    for (auto _ : state) benchmark::DoNotOptimize(game::EncodePlayerData(d));
}
BENCHMARK(BM_EncodePlayerData);

void BM_DecodePlayerData(benchmark::State& state) {
    SaveFixture f;
    const auto bytes = game::EncodePlayerData(f.save->ToPlayerData());
    game::PlayerData d;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(game::DecodePlayerData(bytes, d, error));
}
BENCHMARK(BM_DecodePlayerData);

}  // namespace

BENCHMARK_MAIN();
