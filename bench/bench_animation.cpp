// Animation cost per frame: 100 zombies of 11 bones, each blending two clips on every bone.
// Goal: under 0.5 ms per frame (median) for the animation step.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace {
namespace fs = std::filesystem;

// A content folder with a controller that blends two of the game's zombie clips on every bone (the
// walk on the base layer, the idle over it at half weight), laid over the shipped rig and clips.
const fs::path& BenchAssets() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("shamble-bench-anim-" + std::to_string(std::random_device{}()));
        fs::create_directories(d / "controllers");
        std::ofstream(d / "controllers/blend.json") << R"({"layers": [
            {"name": "Walk", "states": [{"name": "Walk", "clip": "zombie_walk"}]},
            {"name": "Idle", "weight": 0.5, "states": [{"name": "Idle", "clip": "zombie_idle"}]}]})";
        return d;
    }();
    return dir;
}

void Setup() {
    if (!bench::SetupGame()) return;
    std::vector<std::string> folders = bench::ShippedAssetFolders();
    folders.insert(folders.begin(), BenchAssets().string());
    engine::AssetFolders::Set(std::move(folders));
    engine::Assets::ClearCache();
}

std::vector<engine::Animator*> MakeZombies(engine::Engine& world, int n, const char* controller) {
    std::vector<engine::Animator*> out;
    auto rig = engine::Assets::Get<engine::Template>("rigs/zombie");
    auto ctl = engine::Assets::Get<engine::AnimatorController>(controller);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* z = world.CreateObject("Zombie");
        engine::Instantiate(rig, &z->transform());
        auto* a = z->AddComponent<engine::Animator>();
        a->controller = ctl;
        a->speed = 0.9f + 0.002f * static_cast<float>(i);  // out of step with each other
        out.push_back(a);
    }
    return out;
}

// The animation step alone (frame step 6) for n animators blending walk and idle on all 11 bones.
void BM_AnimatorsBlendingTwoClips(benchmark::State& state) {
    Setup();
    engine::Engine world;
    engine::InstallSystems(world, {});
    const int n = static_cast<int>(state.range(0));
    MakeZombies(world, n, "blend");
    auto* system = world.GetSystem<engine::AnimationSystem>();
    system->OnAnimate(1.f / 60);
    for (auto _ : state) system->OnAnimate(1.f / 60);
    state.counters["animators"] = n;
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsBlendingTwoClips)->Arg(100)->Unit(benchmark::kMillisecond);

// The game's zombie controller with every zombie walking and stopping in turn, so most frames are
// mid-crossfade (two clips sampled and blended) and transitions are evaluated every frame.
void BM_ZombieControllerCrossfading(benchmark::State& state) {
    Setup();
    engine::Engine world;
    engine::InstallSystems(world, {});
    const int n = static_cast<int>(state.range(0));
    auto zombies = MakeZombies(world, n, "zombie");
    auto* system = world.GetSystem<engine::AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < n; ++i)
            if ((frame + i) % 12 == 0) {
                engine::Animator* a = zombies[static_cast<size_t>(i)];
                a->SetInteger("state", a->GetInteger("state") == 1 ? 0 : 1);
            }
        system->OnAnimate(1.f / 60);
    }
    state.counters["animators"] = n;
}
BENCHMARK(BM_ZombieControllerCrossfading)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
