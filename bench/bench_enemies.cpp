// Zombies of the six ordinary kinds chasing the player on Level1 (its real baked navigation mesh):
// the cost of one whole frame with 50, 100 and 200 zombies, every system but drawing (physics, navigation, animation,
// culling, silent audio, the game's components) on the null back end. Each zombie asks for a path
// to the player in every frame and every 0.5 s in its chase routine; the counters give the path
// searches per frame and the share of path questions the navigation memo answered.
// Goal: at most 2 ms median per frame at 100 zombies on one core, growing linearly.
// BM_BareCrowd is the yardstick beside it: a plain DetourCrowd step for the same agents on the same
// mesh, chasing the same player, with none of the game or of our navigation system around it.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <DetourCrowd.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "engine/navigation/nav_mesh_instance_impl.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/application.h"
#include "engine/render/cull_list.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"

namespace {

void Setup() {
    if (!bench::SetupGame()) return;
    bench::UseShippedAssets();
}

// The ordinary kinds, in turn.
const char* const kKinds[] = {"enemies/Walker",  "enemies/Runner", "enemies/Leaper",
                              "enemies/Spitter", "enemies/Brute",  "enemies/Bloater"};

// Level1 with n zombies on random mesh points 8 to 45 m from the player, all chasing him, a second
// and a half under way; the same zombies for the same n in every run.
struct Horde {
    engine::Engine world;
    engine::GameObject* player = nullptr;
    game::PlayerHealth* health = nullptr;
    engine::NavMeshInstance* mesh = nullptr;
    std::vector<game::Enemy*> zombies;
    std::string error;  // set when the level could not be set up
};

void BuildHorde(Horde& h, int n) {
    engine::Assets::ClearCache();
    engine::Random::InitState(3);
    engine::Engine& world = h.world;
    engine::InstallSystems(world, {});
    if (!engine::SceneManager::Of(world).LoadNow("Level1")) {
        h.error = "Level1 did not load";
        return;
    }
    world.Frame(1.0 / 60);
    h.mesh = engine::NavMesh::active();
    h.player = engine::FindWithTag("Player");
    if (!h.mesh || !h.player) {
        h.error = "Level1 has no navigation mesh or no player";
        return;
    }
    engine::GameObject* player = h.player;
    // The player never dies under the benchmark, so the game never ends.
    h.health = player->GetComponent<game::PlayerHealth>();
    h.health->maxHealth = h.health->curHealth = 1e9f;

    std::vector<game::Enemy*>& zombies = h.zombies;
    std::vector<engine::TemplateRef> kinds;
    for (const char* k : kKinds) kinds.push_back(engine::Assets::Get<engine::Template>(k));
    const engine::Vector3 home = player->transform().position();
    for (int tries = 0; static_cast<int>(zombies.size()) < n && tries < 100000; ++tries) {
        const engine::Vector3 p = home + engine::Vector3(engine::Random::Range(-45.f, 45.f), 0,
                                                         engine::Random::Range(-45.f, 45.f));
        const float d = glm::length(p - home);
        if (d < 8 || d > 45) continue;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(p, hit, 2, engine::NavMesh::AllAreas)) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(hit.position, home, engine::NavMesh::AllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete)
            continue;
        const auto& tmpl = kinds[zombies.size() % kinds.size()];
        engine::GameObject* z = engine::Instantiate(tmpl, hit.position,
                                                    engine::math::Euler(0, engine::Random::Range(0.f, 360.f), 0));
        auto* e = z->GetComponent<game::Enemy>();
        e->target = player;
        zombies.push_back(e);
    }
    // Under way: all planned and walking.
    for (int i = 0; i < 90; ++i) world.Frame(1.0 / 60);
}

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

void BM_ChasingZombies(benchmark::State& state) {
    Setup();
    Horde h;
    BuildHorde(h, static_cast<int>(state.range(0)));
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    engine::Engine& world = h.world;
    engine::NavMeshInstance* mesh = h.mesh;
    game::PlayerHealth* health = h.health;
    const std::vector<game::Enemy*>& zombies = h.zombies;

    const auto before = mesh->stats();
    std::vector<double> frameMs;
    // Path questions of each frame: a horde that re-plans all at once shows as a busiest frame far
    // above the typical one, whatever the machine's load.
    std::vector<double> questionsPerFrame;
    auto questionsSoFar = [&] {
        const auto& st = mesh->stats();
        return static_cast<double>(st.searches + st.treeAnswers + st.memoHits);
    };
    double refreshed = 0;  // renderers the culling list brought up to date
    for (auto _ : state) {
        health->curHealth = health->maxHealth;
        const double q0 = questionsSoFar();
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        questionsPerFrame.push_back(questionsSoFar() - q0);
        refreshed += static_cast<double>(engine::CullList::Get().lastRefreshed());
    }
    std::sort(questionsPerFrame.begin(), questionsPerFrame.end());
    state.counters["questions_median"] = Percentile(questionsPerFrame, 0.5);
    state.counters["questions_max"] = questionsPerFrame.back();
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
    state.counters["p95_ms"] = Percentile(frameMs, 0.95);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["searches_per_frame"] = searches / frames;
    state.counters["path_questions_per_frame"] = questions / frames;
    state.counters["memo_share"] = questions > 0 ? memo / questions : 0;
    state.counters["tree_share"] = questions > 0 ? tree / questions : 0;
    state.counters["chasing"] = walking;
    // Of all renderers, those that moved or changed: the rest cost the culling a box test alone.
    state.counters["renderers"] = static_cast<double>(engine::CullList::Get().entries().size());
    state.counters["renderers_refreshed_per_frame"] = refreshed / frames;
}
BENCHMARK(BM_ChasingZombies)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

// The same horde handed to a bare DetourCrowd on Level1's mesh: each agent where its zombie stands,
// with its size, speed and the navigation system's steering flags, targeting the player and
// re-targeted at its own phase every half second. Each iteration is one crowd step of 1/60 s.
void BM_BareCrowd(benchmark::State& state) {
    Setup();
    Horde h;
    BuildHorde(h, static_cast<int>(state.range(0)));
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto& impl = h.mesh->impl();
    dtCrowd* crowd = dtAllocCrowd();
    const int n = static_cast<int>(h.zombies.size());
    if (!crowd || !crowd->init(n, 1.0f, impl.mesh.get())) {
        dtFreeCrowd(crowd);
        state.SkipWithError("no crowd");
        return;
    }
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float extents[3] = {2, 3, 2};
    auto nearest = [&](const engine::Vector3& p, float* onMesh) {
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(&p.x, extents, filter, &ref, onMesh);
        return ref;
    };
    std::vector<int> slots;
    for (game::Enemy* e : h.zombies) {
        const engine::NavMeshAgent* a = e->agent();
        dtCrowdAgentParams p{};
        p.radius = a->radius;
        p.height = a->height;
        p.maxAcceleration = a->acceleration;
        p.maxSpeed = a->speed;
        p.collisionQueryRange = std::max(1.5f, p.radius * 5);
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
        const engine::Vector3 at = a->nextPosition();
        slots.push_back(crowd->addAgent(&at.x, &p));
    }
    int frame = 0;
    auto retarget = [&](bool all) {
        float goal[3];
        const dtPolyRef ref = nearest(h.player->transform().position(), goal);
        for (int i = 0; i < n; ++i)
            if (slots[static_cast<size_t>(i)] >= 0 && (all || (frame + i * 7) % 30 == 0))
                crowd->requestMoveTarget(slots[static_cast<size_t>(i)], ref, goal);
    };
    retarget(true);
    for (; frame < 90; ++frame) {
        retarget(false);
        crowd->update(1.f / 60, nullptr);
    }
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        retarget(false);
        crowd->update(1.f / 60, nullptr);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
    }
    dtFreeCrowd(crowd);
    std::sort(us.begin(), us.end());
    state.counters["agents"] = n;
    state.counters["median_ms"] = Percentile(us, 0.5) / 1000;
    state.counters["p99_ms"] = Percentile(us, 0.99) / 1000;
}
BENCHMARK(BM_BareCrowd)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
