// Engine core costs: update dispatch, waiting routines, scene file loading.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/data/json.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace {

// Counts every per-frame call it gets (FixedUpdate, Update, LateUpdate).
long long g_calls = 0;
struct Counter : engine::Component {
    int n = 0;
    void FixedUpdate() override { ++g_calls; }
    void Update() override { ++g_calls; }
    void LateUpdate() override { ++g_calls; }
    // Exposes n under the key "n", which the scene text in BM_LoadScene2000 writes, so the load
    // also has a component field to fill.
    static void Describe(engine::Schema<Counter>& s) { s.Field("n", &Counter::n); }
};

struct Sleeper : engine::Component {
    engine::Routine Sleep() {
        // At 1/60 s a frame, one wait spans 60,000 frames, so in the timed loop the routine is
        // normally just checked, not resumed. The loop sends it back to waiting if it does wake.
        for (;;) co_await engine::WaitSeconds(1000.0);
    }
};

void Setup() {
    if (!bench::SetupGame()) return;
    // The type name written into the scene file of BM_LoadScene2000 must match this one.
    engine::ComponentRegistry::Global().Register<Counter>("BenchCounter");
}

// Per Update call over 10,000 components on 10,000 objects.
void BM_UpdateDispatch(benchmark::State& state) {
    Setup();
    engine::Engine world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<Counter>();
    // One frame before timing keeps first-frame work out of the figures. The counter is then
    // zeroed because it is global: it holds this frame's calls and those of earlier runs of the
    // benchmark.
    world.Frame(1.0 / 60);
    g_calls = 0;
    for (auto _ : state) world.Frame(1.0 / 60);
    // An inverted rate is elapsed time divided by the count: 30,000 calls in a 300 us frame would
    // show as 10 ns.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(g_calls),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Measured rather than assumed: 10,000 objects give 30,000 only if each of the three callbacks
    // runs once in the frame.
    state.counters["calls_per_frame"] = static_cast<double>(g_calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Per waiting routine per frame, 10,000 routines.
void BM_WaitingRoutines(benchmark::State& state) {
    Setup();
    engine::Engine world;
    const int n = static_cast<int>(state.range(0));
    engine::GameObject* o = world.CreateObject("sleepers");
    for (int i = 0; i < n; ++i) {
        auto* s = o->AddComponent<Sleeper>();
        s->StartRoutine(s->Sleep());
    }
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    // Each iteration is one frame over n routines, so the divisor is frames times n.
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reading, parsing and building a 2,000-object scene file.
void BM_LoadScene2000(benchmark::State& state) {
    Setup();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "shamble-bench-assets";
    fs::create_directories(dir / "scenes");
    {
        std::ostringstream s;
        s << "{\"objects\": [";
        for (int i = 0; i < 2000; ++i) {
            if (i) s << ",";
            // Lays the objects on a grid 50 wide and 40 deep: i = 1234 stands at x 34, z 24,
            // turned by 154 degrees.
            s << "{\"name\": \"obj" << i << "\", \"tag\": \"Wall\", \"position\": [" << i % 50 << ", 0, " << i / 50
              << "], \"rotation\": [0, " << i % 360
              << ", 0], \"components\": [{\"type\": \"BenchCounter\", \"n\": " << i << "}]}";
        }
        s << "]}";
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the first load.
        std::ofstream(dir / "scenes" / "Big.json") << s.str();
    }
    bench::UseOwnAssets(dir.string());
    engine::Engine world;
    for (auto _ : state) {
        if (!engine::SceneManager::Of(world).LoadNow("Big")) state.SkipWithError("load failed");
    }
    // The asset folder setting outlives this function, so it is reset before the directory it was
    // pointed at is deleted.
    engine::AssetFolders::Set({});
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// Reading the largest shipped scene's text into a document: our parser (path, duplicate keys and
// depth kept track of) against nlohmann's own, which knows none of them.
std::string Level1Text() {
    // Binary mode keeps the bytes as they are on disk; their count is the basis of both parsers'
    // throughput.
    std::ifstream in(std::string(SHAMBLE_ASSETS_DIR) + "/scenes/Level1.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ParseLevel1(benchmark::State& state) {
    const std::string text = Level1Text();
    for (auto _ : state) {
        // Declared inside the loop, so each pass parses into an empty document and its destruction
        // is timed too.
        engine::Json j;
        std::string error;
        if (!engine::json::Parse(text, j, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevel1)->Unit(benchmark::kMillisecond);

void BM_ParseLevel1Nlohmann(benchmark::State& state) {
    const std::string text = Level1Text();
    for (auto _ : state) {
        // The first true lets bad text throw, so there is no error string to check here.
        engine::Json j = engine::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevel1Nlohmann)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
