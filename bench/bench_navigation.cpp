// Navigation costs on a 120 x 120 m level: baking, one-off path queries across it, the crowd
// chasing one target, and a zombie horde's per-frame queries.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_instance.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace {
using engine::Vector3;

void Setup() { bench::SetupGame(); }

struct Rng {
    uint64_t s = 0x9e3779b97f4a7c15ull;
    float Next() {  // 0..1
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<float>(s >> 40) / static_cast<float>(1 << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// What a level of ours looks like, as colliders: ground, 36 blocks of 20 x 20 m each with a
// building, crates and a broken wall, and ramps up to raised platforms here and there.
struct Collider {
    engine::MeshSpec desc;
    Vector3 position;
    float yaw = 0;
};
std::vector<Collider> Level120() {
    std::vector<Collider> out;
    auto box = [&](Vector3 p, Vector3 size, float yaw = 0) {
        Collider c;
        c.desc.size = size;
        c.position = p;
        c.yaw = yaw;
        out.push_back(c);
    };
    box({0, -0.5f, 0}, {120, 1, 120});
    Rng rng;
    for (int bx = 0; bx < 6; ++bx)
        for (int bz = 0; bz < 6; ++bz) {
            const float x0 = -60 + 20.f * static_cast<float>(bx), z0 = -60 + 20.f * static_cast<float>(bz);
            // A building.
            const float w = rng.Range(4, 9), d = rng.Range(4, 9);
            box({x0 + rng.Range(4, 16 - w * 0.5f), 2, z0 + rng.Range(4, 16 - d * 0.5f)}, {w, 4, d}, rng.Range(0, 90));
            // Crates.
            for (int k = 0; k < 3; ++k) {
                const float s = rng.Range(0.8f, 2);
                box({x0 + rng.Range(1, 19), s * 0.5f, z0 + rng.Range(1, 19)}, {s, s, s}, rng.Range(0, 90));
            }
            // A wall with a gap along one side of the block.
            const float gap = rng.Range(4, 14);
            if ((bx + bz) % 2 == 0) {
                box({x0 + gap * 0.5f - 1, 1, z0 + 0.5f}, {gap - 2, 2, 0.4f});
                box({x0 + (gap + 20) * 0.5f + 1, 1, z0 + 0.5f}, {20 - gap - 2, 2, 0.4f});
            }
            // Every fourth block: a platform 1.5 m up with a ramp to it.
            if ((bx * 6 + bz) % 4 == 1) {
                const Vector3 top(x0 + 15, 0.75f, z0 + 14);
                box(top, {6, 1.5f, 4});
                Collider ramp;
                ramp.desc.shape = engine::MeshShape::Ramp;
                ramp.desc.size = {3, 1.5f, 5};
                ramp.position = top + Vector3(0, 0, -4.5f);
                out.push_back(ramp);
            }
        }
    return out;
}

engine::MeshData Level120Mesh() {
    engine::MeshData m;
    for (const Collider& c : Level120()) {
        const engine::Matrix4 world = glm::translate(engine::Matrix4(1), c.position) *
                                      glm::mat4_cast(engine::math::Euler(0, c.yaw, 0));
        m.Append(engine::BuildMesh(c.desc), world);
    }
    return m;
}

std::shared_ptr<const engine::NavMeshData> BakedLevel() {
    static std::shared_ptr<const engine::NavMeshData> data = [] {
        std::string error;
        auto d = engine::NavMeshBuilder::Bake(Level120Mesh(), {}, error);
        if (!d) std::fprintf(stderr, "bake failed: %s\n", error.c_str());
        return d;
    }();
    return data;
}

// Random points on the mesh, the same every run.
std::vector<Vector3> PointsOnMesh(engine::NavMeshInstance& mesh, int n, uint64_t seed, float extent = 58) {
    Rng rng{seed};
    std::vector<Vector3> out;
    while (static_cast<int>(out.size()) < n) {
        engine::NavMeshHit hit;
        if (mesh.SamplePosition({rng.Range(-extent, extent), 0, rng.Range(-extent, extent)}, hit, 0.5f, -1))
            out.push_back(hit.position);
    }
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---- baking --------------------------------------------------------------------------------

// Arg: threads (0: as many as the machine offers, at most 4; CI machines have 2).
void BM_BakeLevel120(benchmark::State& state) {
    Setup();
    const engine::MeshData geometry = Level120Mesh();
    int polys = 0;
    for (auto _ : state) {
        std::string error;
        auto d = engine::NavMeshBuilder::Bake(geometry, {}, error, static_cast<int>(state.range(0)));
        if (!d) state.SkipWithError(error.c_str());
        else polys = d->polygonCount;
        benchmark::DoNotOptimize(d);
    }
    state.counters["polygons"] = polys;
    state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
}
BENCHMARK(BM_BakeLevel120)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A scene file whose mesh is in the cache: collecting its colliders, hashing, reading the file.
void BM_LoadCachedLevel120(benchmark::State& state) {
    Setup();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "shamble-bench-nav";
    fs::create_directories(dir / "scenes");
    {
        std::ostringstream s;
        s << "{\"objects\": [";
        bool first = true;
        for (const Collider& c : Level120()) {
            s << (first ? "" : ",") << "{\"name\": \"c\", \"position\": [" << c.position.x << "," << c.position.y << ","
              << c.position.z << "], \"rotation\": [0," << c.yaw << ",0], \"components\": [";
            if (c.desc.shape == engine::MeshShape::Box)
                s << "{\"type\": \"BoxCollider\", \"size\": [" << c.desc.size.x << "," << c.desc.size.y << ","
                  << c.desc.size.z << "]}";
            else
                s << "{\"type\": \"MeshCollider\", \"mesh\": {\"shape\": \"ramp\", \"size\": [" << c.desc.size.x << ","
                  << c.desc.size.y << "," << c.desc.size.z << "]}}";
            s << "]}";
            first = false;
        }
        s << "]}";
        std::ofstream(dir / "scenes" / "Level120.json") << s.str();
    }
    bench::UseOwnAssets(dir.string());
    engine::SceneDocument doc;
    std::string error;
    if (!engine::SceneManager::ReadDocument("Level120", doc, error)) state.SkipWithError(error.c_str());
    const std::string cache = (dir / "cache").string();
    auto warm = engine::NavMeshBuilder::BakeScene(doc, cache);
    state.counters["bake_ms"] = warm ? warm->bakeMilliseconds : 0;
    for (auto _ : state) {
        auto d = engine::NavMeshBuilder::BakeScene(doc, cache);
        if (!d || !d->fromCache) state.SkipWithError("not served from the cache");
        benchmark::DoNotOptimize(d);
    }
    engine::AssetFolders::Set({});
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadCachedLevel120)->Unit(benchmark::kMillisecond);

// ---- one-off paths -------------------------------------------------------------------------

// From one side of the level to the other: every query a new search (a new frame each time, so
// the memo never answers). The median of the single queries is the figure.
void BM_CalculatePathAcross(benchmark::State& state) {
    Setup();
    engine::Engine world;
    engine::NavMeshInstance mesh(BakedLevel());
    const auto from = PointsOnMesh(mesh, 64, 1);
    std::vector<Vector3> to;
    for (const Vector3& p : from) to.push_back({-p.x, p.y, -p.z});  // mirrored: across the middle
    std::vector<double> us;
    size_t i = 0;
    double corners = 0, length = 0;
    engine::NavMeshPath path;
    for (auto _ : state) {
        ++engine::Time::frameCount;
        const auto t0 = std::chrono::steady_clock::now();
        mesh.CalculatePath(from[i % from.size()], to[i % to.size()], -1, path);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        corners += static_cast<double>(path.corners.size());
        length += path.length();
        ++i;
    }
    state.counters["median_us"] = Median(us);
    state.counters["corners"] = corners / static_cast<double>(i);
    state.counters["metres"] = length / static_cast<double>(i);
}
BENCHMARK(BM_CalculatePathAcross)->Unit(benchmark::kMicrosecond);

// The horde's question: 200 zombies ask for a path to the player twice a frame (the per-frame
// check and the chase routine). Per query, with the memo.
void BM_HordeQueriesPerFrame(benchmark::State& state) {
    Setup();
    engine::Engine world;
    engine::NavMeshInstance mesh(BakedLevel());
    const auto zombies = PointsOnMesh(mesh, 200, 2, 30);
    const Vector3 player = PointsOnMesh(mesh, 1, 3, 5)[0];
    engine::NavMeshPath path;
    const uint64_t s0 = mesh.stats().searches;
    int frames = 0;
    for (auto _ : state) {
        ++engine::Time::frameCount;
        for (int twice = 0; twice < 2; ++twice)
            for (const Vector3& z : zombies) mesh.CalculatePath(z, player, -1, path);
        ++frames;
    }
    state.counters["us_per_query"] = benchmark::Counter(static_cast<double>(frames) * 400,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["searches_per_frame"] = static_cast<double>(mesh.stats().searches - s0) / frames;
}
BENCHMARK(BM_HordeQueriesPerFrame)->Unit(benchmark::kMicrosecond);

// ---- the crowd -----------------------------------------------------------------------------

// N agents chase one target walking round the middle of the level; each re-targets every 0.5 s
// (as the zombies' chase routine does), staggered. The time is one crowd step (planning included).
void BM_CrowdChase(benchmark::State& state) {
    Setup();
    engine::Engine world;
    auto* nav = world.AddSystem(std::make_unique<engine::NavigationSystem>());
    nav->SetMesh(BakedLevel());
    const int n = static_cast<int>(state.range(0));
    const auto starts = PointsOnMesh(*nav->mesh(), n, 4, 40);
    std::vector<engine::NavMeshAgent*> agents;
    for (const Vector3& p : starts) {
        engine::GameObject* o = world.CreateObject("Zombie");
        o->transform().SetPosition(p);
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->radius = 0.4f;
        a->speed = 3;
        a->stoppingDistance = 1.5f;
        agents.push_back(a);
    }
    int frame = 0;
    auto step = [&] {
        ++engine::Time::frameCount;
        const float t = static_cast<float>(frame) / 60;
        const Vector3 target(12 * std::cos(t * 0.2f), 0, 12 * std::sin(t * 0.2f));
        for (int i = 0; i < n; ++i)
            if ((frame + i) % 30 == 0) agents[static_cast<size_t>(i)]->SetDestination(target);
        nav->Step(1.f / 60);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();  // ten seconds in: the horde has closed in
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
    state.counters["us_per_agent"] = Median(us) / n;
}
BENCHMARK(BM_CrowdChase)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// What 200 zombies cost the navigation in a frame of play: the crowd step, and each zombie's
// per-frame path check and remaining-distance reads.
void BM_ZombieFrame200(benchmark::State& state) {
    Setup();
    engine::Engine world;
    auto* nav = world.AddSystem(std::make_unique<engine::NavigationSystem>());
    nav->SetMesh(BakedLevel());
    const auto starts = PointsOnMesh(*nav->mesh(), 200, 5, 40);
    std::vector<engine::NavMeshAgent*> agents;
    for (const Vector3& p : starts) {
        engine::GameObject* o = world.CreateObject("Zombie");
        o->transform().SetPosition(p);
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->radius = 0.4f;
        a->stoppingDistance = 1.5f;
        agents.push_back(a);
    }
    int frame = 0;
    engine::NavMeshPath path;
    auto step = [&] {
        ++engine::Time::frameCount;
        const float t = static_cast<float>(frame) / 60;
        const Vector3 player(12 * std::cos(t * 0.2f), 0, 12 * std::sin(t * 0.2f));
        float sum = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            auto* a = agents[i];
            a->CalculatePath(player, path);
            sum += a->remainingDistance() + a->remainingDistance();
            if ((frame + static_cast<int>(i)) % 30 == 0 && path.status == engine::NavMeshPathStatus::PathComplete)
                a->SetDestination(player);
        }
        benchmark::DoNotOptimize(sum);
        nav->Step(1.f / 60);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
    std::sort(us.begin(), us.end());
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}
BENCHMARK(BM_ZombieFrame200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
