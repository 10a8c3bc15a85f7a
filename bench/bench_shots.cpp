// Shots on Level1 (headless, every system installed as in the game): the cost of one frame with a
// pellet volley fired in it (five rays, five tracers, the impacts they make) against a plain frame.
// Goal: a volley adds well under 1 ms to its frame, so that rapid fire never drops a frame on a phone.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/weapons/weapon_controller.h"

namespace {

void Register() {
    if (!bench::SetupGame()) return;
    bench::UseShippedAssets();
}

// Level1 with the player aiming a little down at the ground ahead, so that every pellet lands.
struct Range {
    engine::Engine world;
    game::WeaponController* wc = nullptr;
    Range() {
        engine::Assets::ClearCache();
        engine::Random::InitState(3);
        engine::EngineOptions o;
        engine::InstallSystems(world, o);
        engine::SceneManager::Of(world).LoadNow("Level1");
        for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
        engine::GameObject* player = world.FindWithTag("Player");
        wc = player ? player->GetComponent<game::WeaponController>() : nullptr;
    }
    // The shot's origin turned down 20 degrees for this volley (the weapon in hand decides nothing here).
    void Volley() {
        wc->bulletSpread = true;
        if (engine::GameObject* sp = wc->bulletSpawnPoint.get()) sp->transform().SetLocalEulerAngles({20, 0, 0});
        wc->FireShotgunShells();
    }
};

void BM_FramePlain(benchmark::State& state) {
    Register();
    Range r;
    for (auto _ : state) r.world.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FramePlain)->Unit(benchmark::kMicrosecond);

void BM_FrameWithVolley(benchmark::State& state) {
    Register();
    Range r;
    if (!r.wc) {
        state.SkipWithError("no player in Level1");
        return;
    }
    // Check once that the pellets land: an impact effect is there after a volley.
    r.Volley();
    r.world.Frame(1.0 / 60.0);
    const bool landed = r.world.Find("ImpactGround") || r.world.Find("ImpactWall") || r.world.Find("ImpactWood");
    if (!landed) {
        state.SkipWithError("the pellets hit nothing");
        return;
    }
    for (auto _ : state) {
        r.wc->curClipAmmo = 5;  // never empty, never reloading
        r.Volley();
        r.world.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameWithVolley)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
