// Physics costs: shots into a level full of zombie parts, a fixed step with falling ragdolls and
// walking (kinematic) figures, and the sphere overlap of a grenade blast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "tests/support/figure.h"

namespace {
using namespace engine;

// A 60 x 60 m level of about 2,000 triangles: rolling ground (1,922) and four walls and two
// crates as meshes (72).
void BuildLevel(Engine& e) {
    GameObject* ground = e.CreateObject("Ground");
    auto* g = ground->AddComponent<MeshCollider>();
    g->mesh.shape = MeshShape::Heightfield;
    g->mesh.size = {60, 1.5f, 60};
    g->mesh.resolution = 32;
    const struct {
        Vector3 at, size;
    } boxes[] = {{{0, 1, 30}, {60, 4, 1}},  {{0, 1, -30}, {60, 4, 1}}, {{30, 1, 0}, {1, 4, 60}},
                 {{-30, 1, 0}, {1, 4, 60}}, {{5, 0.5f, 5}, {2, 2, 2}}, {{-8, 0.5f, 3}, {3, 2, 1}}};
    for (const auto& b : boxes) {
        GameObject* o = e.CreateObject("Wall");
        o->transform().SetLocalPosition(b.at);
        auto* m = o->AddComponent<MeshCollider>();
        m->mesh.shape = MeshShape::Box;
        m->mesh.size = b.size;
    }
}

std::vector<test::Figure> Crowd(Engine& e, int n, bool kinematic, float y, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-25, 25);
    std::vector<test::Figure> out;
    for (int i = 0; i < n; ++i) out.push_back(test::BuildFigure(e, {pos(rng), y, pos(rng)}, kinematic));
    return out;
}

void Quiet() { Log::SetMinimumLevel(LogLevel::Warning); }

// 1,000 shots from player height across the level, nearest hit within 100 m, against a level of
// 2,000 triangles and 100 figures of 11 part colliders.
void BM_Raycast1000(benchmark::State& state) {
    Quiet();
    Engine world;
    BuildLevel(world);
    Crowd(world, 100, true, 0.8f, 1);
    world.Frame(0.02);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-25, 25), yaw(0, 6.2831853f), pitch(-0.15f, 0.05f);
    struct Ray {
        Vector3 o, d;
    };
    std::vector<Ray> rays(1000);
    for (Ray& r : rays) {
        const float a = yaw(rng), p = pitch(rng);
        r.o = {pos(rng), 2.5f, pos(rng)};
        r.d = {std::cos(a) * std::cos(p), std::sin(p), std::sin(a) * std::cos(p)};
    }
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.o, r.d, 100, Physics::kAllLayers, hit);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// One 0.02 s physics step with range(0) ragdolls falling and settling (dropped again every 3 s)
// and range(1) kinematic figures walking, all on the 2,000-triangle level. Walkers are set up as
// a living zombie's parts are (kinematic, frozen, no gravity, trigger colliders), or with solid
// colliders when range(2) is 1, which makes them shove the ragdolls about. The figure of the
// issue is 20 and 100; the other rows show what each half costs.
void BM_StepRagdollsAndWalkers(benchmark::State& state) {
    Quiet();
    Engine world;
    BuildLevel(world);
    std::vector<test::Figure> ragdolls = Crowd(world, static_cast<int>(state.range(0)), false, 1.5f, 2);
    std::vector<test::Figure> walkers = Crowd(world, static_cast<int>(state.range(1)), true, 0.8f, 3);
    const bool solidWalkers = state.range(2) != 0;
    for (auto& f : walkers)
        for (size_t i = 0; i < f.bones.size(); ++i) {
            f.bodies[i]->useGravity = false;
            f.bodies[i]->FreezeAll(true);
            f.colliders[i]->isTrigger = !solidWalkers;
        }
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    world.Frame(0.02);
    // The rest pose of every ragdoll bone, to drop them again.
    std::vector<std::pair<Transform*, std::pair<Vector3, Quaternion>>> rest;
    for (auto& f : ragdolls)
        for (GameObject* b : f.bones)
            rest.push_back({&b->transform(), {b->transform().localPosition(), b->transform().localRotation()}});
    int step = 0;
    double awake = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            // Walking in circles, swinging an arm: every bone's world pose changes every step.
            Transform& t = walkers[i].root->transform();
            t.SetLocalPosition(t.localPosition() +
                               Vector3(std::cos(step * 0.01f + i), 0, std::sin(step * 0.01f + i)) * 0.02f);
            walkers[i].bones[3]->transform().SetLocalRotation(math::Euler(0, 0, 30 * std::sin(step * 0.1f)));
        }
        physics.OnFixedStep(0.02f);
        state.PauseTiming();
        for (auto& f : ragdolls)
            for (Rigidbody* rb : f.bodies) awake += !rb->IsSleeping();
        state.ResumeTiming();
        if (++step % 150 == 0) {
            state.PauseTiming();
            for (auto& [t, pose] : rest) {
                t->SetLocalPosition(pose.first);
                t->SetLocalRotation(pose.second);
            }
            for (auto& f : ragdolls)
                for (Rigidbody* rb : f.bodies) {
                    rb->SetVelocity({0, 0, 0});
                    rb->SetAngularVelocity({0, 0, 0});
                    rb->WakeUp();
                }
            state.ResumeTiming();
        }
    }
    state.counters["awake_ragdoll_bones"] = awake / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepRagdollsAndWalkers)
    ->ArgNames({"ragdolls", "walkers", "solid"})
    ->Args({20, 100, 0})
    ->Args({20, 0, 0})
    ->Args({0, 100, 0})
    ->Args({20, 100, 1})
    ->Unit(benchmark::kMicrosecond);

// A grenade's overlap sphere of 5 m among 1,000 colliders (boxes, balls and capsules, a third of
// them on kinematic bodies) spread over 60 x 60 m.
void BM_OverlapSphere1000(benchmark::State& state) {
    Quiet();
    Engine world;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-30, 30), h(0, 3);
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = world.CreateObject("Thing");
        o->transform().SetLocalPosition({pos(rng), h(rng), pos(rng)});
        if (i % 3 == 0) o->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        if (i % 3 == 1) o->AddComponent<SphereCollider>()->radius = 0.3f;
        if (i % 3 == 2) o->AddComponent<CapsuleCollider>()->radius = 0.25f;
        if (i % 3 == 0) o->AddComponent<Rigidbody>()->isKinematic = true;
    }
    world.Frame(0.02);
    std::vector<Vector3> centres(256);
    for (Vector3& c : centres) c = {pos(rng), 1, pos(rng)};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += Physics::OverlapSphere(centres[i++ % centres.size()], 5).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
