// Zombies of the six ordinary kinds chasing the player on Level1 (its real baked navigation mesh):
// the cost of one whole frame with 50, 100 and 200 zombies, every system but drawing (physics, navigation, animation,
// culling, silent audio, the game's components) on the null back end. Each zombie asks for a path
// to the player in every frame and every 0.5 s in its chase routine; the counters give the path
// searches per frame and the share of path questions the navigation memo answered.
// Goal: at most 2 ms median per frame at 100 zombies on one core, growing linearly.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/application.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"

namespace {

void Setup() {
    if (!bench::SetupGame()) return;
    engine::Application::SetAssetsPath(SHAMBLE_ASSETS_DIR);
}

// The ordinary kinds, in turn.
const char* const kKinds[] = {"enemies/Walker", "enemies/Runner", "enemies/Leaper",
                              "enemies/Spitter", "enemies/Brute", "enemies/Bloater"};

void BM_ChasingZombies(benchmark::State& state) {
    Setup();
    engine::Assets::ClearCache();
    engine::Random::InitState(3);
    engine::Engine world;
    engine::InstallSystems(world, {});
    if (!world.scenes().LoadNow("Level1")) {
        state.SkipWithError("Level1 did not load");
        return;
    }
    world.Frame(1.0 / 60);
    engine::NavMeshInstance* mesh = engine::NavMesh::active();
    engine::GameObject* player = engine::FindWithTag("Player");
    if (!mesh || !player) {
        state.SkipWithError("Level1 has no navigation mesh or no player");
        return;
    }
    // The player never dies under the benchmark, so the game never ends.
    auto* health = player->GetComponent<game::PlayerHealth>();
    health->maxHealth = health->curHealth = 1e9f;

    // Zombies on random mesh points 8 to 45 m from the player, all chasing him.
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::TemplateRef> kinds;
    for (const char* k : kKinds) kinds.push_back(engine::Assets::Get<engine::Template>(k));
    const engine::Vector3 home = player->transform().position();
    std::vector<game::Enemy*> zombies;
    for (int tries = 0; static_cast<int>(zombies.size()) < n && tries < 100000; ++tries) {
        const engine::Vector3 p = home + engine::Vector3(engine::Random::Range(-45.f, 45.f), 0, engine::Random::Range(-45.f, 45.f));
        const float d = glm::length(p - home);
        if (d < 8 || d > 45) continue;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(p, hit, 2, engine::NavMesh::AllAreas)) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(hit.position, home, engine::NavMesh::AllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete)
            continue;
        const auto& tmpl = kinds[zombies.size() % kinds.size()];
        engine::GameObject* z = engine::Instantiate(tmpl, hit.position, engine::math::Euler(0, engine::Random::Range(0.f, 360.f), 0));
        auto* e = z->GetComponent<game::Enemy>();
        e->target = player;
        zombies.push_back(e);
    }
    // Under way: all planned and walking.
    for (int i = 0; i < 90; ++i) world.Frame(1.0 / 60);

    const auto before = mesh->stats();
    std::vector<double> frameMs;
    for (auto _ : state) {
        health->curHealth = health->maxHealth;
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const auto after = mesh->stats();
    const double frames = static_cast<double>(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    const double searches = static_cast<double>((after.searches - before.searches) + (after.trees - before.trees));
    const double memo = static_cast<double>(after.memoHits - before.memoHits);
    const double tree = static_cast<double>(after.treeAnswers - before.treeAnswers);
    const double questions = static_cast<double>(after.searches - before.searches) + tree + memo;
    int walking = 0;
    for (game::Enemy* e : zombies) walking += e->walking || e->attacking;
    state.counters["zombies"] = static_cast<double>(zombies.size());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p95_ms"] = frameMs[static_cast<size_t>(frames * 0.95)];
    state.counters["searches_per_frame"] = searches / frames;
    state.counters["path_questions_per_frame"] = questions / frames;
    state.counters["memo_share"] = questions > 0 ? memo / questions : 0;
    state.counters["tree_share"] = questions > 0 ? tree / questions : 0;
    state.counters["chasing"] = walking;
}
BENCHMARK(BM_ChasingZombies)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
