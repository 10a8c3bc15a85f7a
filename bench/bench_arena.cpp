// A whole arena game, headless, played by the autoplay bot from the main menu to the result panel
// (arena 1, fixed seed, 1/60 s frames), by a new player (/0: the first start's record) and by a
// veteran (/1: every weapon at its top level, the light machine gun and the AR-15 in hand, five
// grenades and medkits), who lasts longer and so meets the bigger waves. Counters:
//   sim_fps        frames of the level per second of wall time
//   busiest_wave   the wave with the most living zombies at once
//   p50_ms, p99_ms frame cost (bot + engine frame) over the busiest wave's frames
//   p99_all_ms     frame cost over the whole level
//   peak_rss_mb    the process's peak resident memory (VmHWM)
//   waves, game_s  the wave reached and the game seconds played
// Goals: p99 under 4 ms at the busiest wave, peak resident memory under 300 MB.
// With SHAMBLE_BENCH_BRIEF set (the test run) the game stops after a few seconds of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_setup.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/state/player_data.h"

namespace {

double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // kB
    return 0;
}

// The save file of a player who has bought and upgraded everything.
void WriteVeteranSave(const std::filesystem::path& file) {
    game::PlayerData d;
    d.weaponLevel.fill(game::kWeaponLevels - 1);
    d.unlocked.fill(true);
    d.weapon1 = 7;  // M60 LMG
    d.weapon2 = 3;  // AR-15 Rifle
    d.grenadeCount = 5;
    d.medkitCount = 5;
    d.qualityLevel = 1;
    d.unlockedLevel.fill(true);
    const std::vector<uint8_t> bytes = game::EncodePlayerData(d);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_ArenaGame(benchmark::State& state) {
    bench::SetupGame();
    const bool brief = std::getenv("SHAMBLE_BENCH_BRIEF") != nullptr;
    const auto dataDir = std::filesystem::temp_directory_path() / "shamble-bench-arena";
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataDirOverride(dataDir.string());
    bench::UseShippedAssets();

    using Clock = std::chrono::steady_clock;
    struct Wave {
        std::vector<double> costs;
        int peakLiving = 0;
    };
    std::map<int, Wave> waves;
    std::vector<double> all;
    double wall = 0, gameSeconds = 0;
    int reached = 0;
    std::string failure;
    for (auto _ : state) {
        std::filesystem::remove(dataDir / "playerInfo.dat");
        if (state.range(0) == 1) WriteVeteranSave(dataDir / "playerInfo.dat");
        engine::Assets::ClearCache();
        engine::Random::InitState(1);
        engine::Engine world;
        engine::InstallSystems(world, {});
        game::AutoplayOptions o;
        o.arena = 1;
        o.gameTimeLimit = brief ? 8 : 3600;
        game::AutoplayBot bot(world, o);
        if (!engine::SceneManager::Of(world).LoadNow("FirstScene")) {
            state.SkipWithError("no FirstScene");
            return;
        }
        while (!bot.finished()) {
            const auto start = Clock::now();
            bot.BeforeFrame();
            world.Frame(1.0 / 60.0);
            const double cost = std::chrono::duration<double>(Clock::now() - start).count();
            if (bot.phase() == game::AutoplayBot::Phase::Playing) {
                Wave& w = waves[bot.wave()];
                w.costs.push_back(cost);
                w.peakLiving = std::max(w.peakLiving, bot.livingZombies());
                all.push_back(cost);
                wall += cost;
            } else if (bot.phase() == game::AutoplayBot::Phase::Loading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loader's thread works
            }
        }
        if (bot.phase() == game::AutoplayBot::Phase::Failed && !bot.timeLimitReached()) failure = bot.failure();
        gameSeconds = bot.levelTime();
        reached = bot.wave();
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    int busiest = 0, peak = -1;
    for (const auto& [n, w] : waves)
        if (w.peakLiving >= peak) {
            peak = w.peakLiving;
            busiest = n;
        }
    const std::vector<double>& b = waves[busiest].costs;
    state.counters["sim_fps"] = wall > 0 ? static_cast<double>(all.size()) / wall : 0;
    state.counters["busiest_wave"] = busiest;
    state.counters["busiest_living"] = peak;
    state.counters["p50_ms"] = Percentile(b, 0.5) * 1e3;
    state.counters["p99_ms"] = Percentile(b, 0.99) * 1e3;
    state.counters["p99_all_ms"] = Percentile(all, 0.99) * 1e3;
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["waves"] = reached;
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_ArenaGame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
