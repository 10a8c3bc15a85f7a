// Render cost per frame: a level of 500 static boxes, 100 zombie-like figures of 11 parts and the
// draw list of 100 UI widgets. Goal: under 2 ms median CPU time per frame to cull and submit, and
// under 200 draw calls thanks to static batching and instancing. Counters: drawCalls, triangles,
// render_ms (the render system's own time on the game thread, GL calls included) and prepare_ms (its
// CPU part before the first GL call: particles, culling, batching, sorting). With Mesa's software
// GL the GL calls themselves do the GPU's work too, so on these machines render_ms is far above what
// a phone's driver costs; prepare_ms is the part that is ours on every device. BM_LevelFrame: the
// shipped levels at each quality.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/render_system.h"
#include "engine/render/water_surface.h"
#include "engine/ui/ui_draw_list.h"
#include "game/register_game.h"
#include "game/settings/post_process_settings.h"
#include "game/settings/water_quality.h"
#include "game/state/save_data.h"

namespace {
using namespace engine;

void Setup() { bench::SetupGame(); }

MeshRenderer* Part(Transform* parent, Vector3 pos, MeshSpec desc, const std::shared_ptr<Material>& m, bool isStatic) {
    GameObject* o = CreateObject("Part", parent);
    o->transform().SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(desc);
    r->material.ptr = m;
    r->isStatic = isStatic;
    return r;
}

struct Scene {
    UiDrawList ui;
    FontAtlas atlas;
    std::vector<Transform*> figures;

    void Build() {
        GameObject* cam = CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0, 1.7f, -40});
        cam->transform().SetLocalEulerAngles({8, 0, 0});
        cam->AddComponent<Camera>();
        GameObject* sun = CreateObject("Sun");
        sun->transform().SetLocalEulerAngles({35, 40, 0});
        sun->AddComponent<Light>();

        // Level: 500 boxes of 5 materials over 120 x 120 m.
        std::vector<std::shared_ptr<Material>> level;
        for (int i = 0; i < 5; ++i) {
            auto m = std::make_shared<Material>();
            m->color = {0.4f + 0.1f * i, 0.35f, 0.3f, 1};
            m->texture = static_cast<MaterialTexture>(1 + i % 4);
            level.push_back(m);
        }
        for (int i = 0; i < 500; ++i) {
            MeshSpec s;
            s.size = {1 + (i % 3), 1 + (i % 4) * 0.5f, 1 + (i % 5) * 0.4f};
            Part(nullptr, {static_cast<float>(i % 25) * 5 - 60, s.size.y * 0.5f, static_cast<float>(i / 25) * 6 - 60},
                 s, level[static_cast<size_t>(i % 5)], true);
        }
        // 100 figures: hips, torso, head, two upper and lower arms and legs = 11 parts.
        auto skin = std::make_shared<Material>();
        skin->color = {0.5f, 0.55f, 0.4f, 1};
        skin->texture = MaterialTexture::Skin;
        auto cloth = std::make_shared<Material>();
        cloth->color = {0.25f, 0.24f, 0.3f, 1};
        auto box = [](Vector3 size, MeshShape shape = MeshShape::Box) {
            MeshSpec s;
            s.shape = shape;
            s.size = size;
            return s;
        };
        for (int f = 0; f < 100; ++f) {
            GameObject* root = CreateObject("Figure");
            root->transform().SetLocalPosition(
                {static_cast<float>(f % 10) * 3 - 15, 0, static_cast<float>(f / 10) * 3 - 20});
            Transform* t = &root->transform();
            figures.push_back(t);
            Part(t, {0, 0.95f, 0}, box({0.38f, 0.22f, 0.22f}), cloth, false);
            Part(t, {0, 1.3f, 0}, box({0.46f, 0.5f, 0.26f}, MeshShape::TaperedBox), cloth, false);
            Part(t, {0, 1.72f, 0}, box({0.24f, 0.27f, 0.26f}), skin, false);
            for (float side : {-1.f, 1.f}) {
                Part(t, {0.3f * side, 1.4f, 0}, box({0.12f, 0.32f, 0.12f}, MeshShape::TaperedBox), skin, false);
                Part(t, {0.3f * side, 1.1f, 0}, box({0.1f, 0.3f, 0.1f}, MeshShape::TaperedBox), skin, false);
                Part(t, {0.11f * side, 0.68f, 0}, box({0.15f, 0.45f, 0.16f}, MeshShape::TaperedBox), cloth, false);
                Part(t, {0.11f * side, 0.23f, 0}, box({0.13f, 0.45f, 0.14f}, MeshShape::TaperedBox), cloth, false);
            }
        }
        // 100 widgets: a panel and a ten-glyph label each, in drawing order.
        atlas.width = atlas.height = 256;
        atlas.pixels.assign(256 * 256, 200);
        atlas.version = 1;
        ui.font = &atlas;
        auto quad = [&](float x, float y, float w, float h, UiTexture tex) {
            const auto base = static_cast<uint32_t>(ui.vertices.size());
            const Color c{1, 1, 1, 0.8f};
            ui.vertices.push_back({{x, y}, {0, 1}, c});
            ui.vertices.push_back({{x, y + h}, {0, 0}, c});
            ui.vertices.push_back({{x + w, y + h}, {1, 0}, c});
            ui.vertices.push_back({{x + w, y}, {1, 1}, c});
            const auto first = static_cast<uint32_t>(ui.indices.size());
            ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            if (!ui.commands.empty() && ui.commands.back().texture == tex &&
                ui.commands.back().firstIndex + ui.commands.back().indexCount == first)
                ui.commands.back().indexCount += 6;
            else ui.commands.push_back({first, 6, tex});
        };
        for (int w = 0; w < 100; ++w) {
            const float x = static_cast<float>(w % 10) * 120, y = static_cast<float>(w / 10) * 70;
            quad(x, y, 110, 60, UiTexture::None);
            for (int g = 0; g < 10; ++g) quad(x + 5 + g * 10, y + 20, 9, 16, UiTexture::FontAtlas);
        }
    }

    // Figures walk a little every frame, as zombies do.
    void Animate(int frame) {
        for (size_t i = 0; i < figures.size(); ++i)
            figures[i]->SetLocalPosition(
                figures[i]->localPosition() +
                Vector3(0, 0, 0.01f * static_cast<float>((frame + static_cast<int>(i)) % 3 - 1)));
    }
};

void RunFrames(benchmark::State& state, EngineOptions::Backend backend) {
    Setup();
    const int oldQuality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Engine world;
    EngineOptions o;
    o.backend = backend;
    o.width = 640;
    o.height = 360;
    InstallSystems(world, o);
    auto* render = world.GetSystem<RenderSystem>();
    if (backend != EngineOptions::Backend::Null && !render->drawing()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    Scene scene;
    scene.Build();
    render->RebuildStaticBatches();
    render->SetUiSource([&] { return &scene.ui; });
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);  // uploads happen once
    int frame = 0;
    double draws = 0, tris = 0, renderMs = 0, prepareMs = 0;
    for (auto _ : state) {
        scene.Animate(frame++);
        world.Frame(1.0 / 60);
        draws += render->lastFrameStats().drawCalls;
        tris += static_cast<double>(render->lastFrameStats().triangles);
        renderMs += render->lastRenderSeconds() * 1e3;
        prepareMs += render->lastPrepareSeconds() * 1e3;
    }
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["drawCalls"] = draws / n;
    state.counters["triangles"] = tris / n;
    state.counters["render_ms"] = renderMs / n;
    state.counters["prepare_ms"] = prepareMs / n;
    state.counters["visible"] = render->lastFrameStats().visibleRenderers;
    QualitySettings::SetQualityLevel(oldQuality);
}

void BM_RenderFrameOffscreen(benchmark::State& state) { RunFrames(state, EngineOptions::Backend::Offscreen); }
void BM_RenderFrameHeadless(benchmark::State& state) { RunFrames(state, EngineOptions::Backend::Null); }

// A real level with the player and its HUD, from the player's start, at a quality level: what the
// quality costs in draw calls and CPU preparation. High quality adds the reflection of the water
// (reflection_draws) and the post-processing passes (post_draws). Goal: high quality at most 1.6
// times the draw calls of medium, prepare_ms under 2 ms.
void BM_LevelFrame(benchmark::State& state) {
    Setup();
    bench::UseShippedAssets();
    const std::string dataDir = (std::filesystem::temp_directory_path() / "bench-render-data").string();
    Application::SetDataDirOverride(dataDir);
    const char* const levels[] = {"Level1", "Level2", "Level3"};
    const std::string level = levels[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    const int oldQuality = QualitySettings::GetQualityLevel();
    Engine world;
    EngineOptions o;
    o.backend = EngineOptions::Backend::Offscreen;
    InstallSystems(world, o);
    auto* render = world.GetSystem<RenderSystem>();
    if (!render->drawing()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    if (!engine::SceneManager::Of(world).LoadNow(level)) {
        state.SkipWithError("level does not load");
        return;
    }
    world.Frame(1.0 / 60);
    if (game::SaveData* save = game::SaveData::instance.get()) save->qualityLevel = quality;
    QualitySettings::SetQualityLevel(quality);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);  // uploads, the switches' first frame
    double draws = 0, renderMs = 0, prepareMs = 0, reflection = 0, post = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        const FrameStats& st = render->lastFrameStats();
        draws += st.drawCalls;
        reflection += st.reflectionDraws;
        post += st.postDraws;
        renderMs += render->lastRenderSeconds() * 1e3;
        prepareMs += render->lastPrepareSeconds() * 1e3;
    }
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["drawCalls"] = draws / n;
    state.counters["reflection_draws"] = reflection / n;
    state.counters["post_draws"] = post / n;
    state.counters["render_ms"] = renderMs / n;
    state.counters["prepare_ms"] = prepareMs / n;
    state.counters["water"] = render->lastFrameStats().waterDraws;
    state.SetLabel(level + " quality " + std::to_string(quality));
    QualitySettings::SetQualityLevel(oldQuality);
    Application::SetDataDirOverride("");
}
// Under the tests (SHAMBLE_BENCH_BRIEF) a few frames of each, once: a level frame at high quality
// takes a tenth of a second in software GL.
bool Brief() { return std::getenv("SHAMBLE_BENCH_BRIEF") != nullptr; }
int LevelFrames() { return Brief() ? 3 : 60; }
int LevelRepetitions() { return Brief() ? 1 : 3; }

BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(LevelFrames())
    ->Repetitions(LevelRepetitions())
    ->ReportAggregatesOnly(true);

// The extra passes on their own: Level3 (the harbour, the most water in view) at high quality with
// neither, the post-processing only, the reflective water only, and both (argument 0..3), the
// switches set directly each frame. Counters as above; the frame-time difference is the passes' cost.
void BM_ExtraPasses(benchmark::State& state) {
    Setup();
    bench::UseShippedAssets();
    Application::SetDataDirOverride((std::filesystem::temp_directory_path() / "bench-render-data").string());
    const bool post = state.range(0) & 1, reflective = state.range(0) & 2;
    const int oldQuality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(2);
    Engine world;
    EngineOptions o;
    o.backend = EngineOptions::Backend::Offscreen;
    InstallSystems(world, o);
    auto* render = world.GetSystem<RenderSystem>();
    if (!render->drawing() || !engine::SceneManager::Of(world).LoadNow("Level3")) {
        state.SkipWithError("no offscreen GL or no level");
        return;
    }
    // The quality switches are taken off so that only this run's choice counts.
    auto all = [&]<class T>(T*) {
        std::vector<T*> out;
        for (GameObject* root : world.RootsInSearchOrder())
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
        return out;
    };
    auto apply = [&] {
        for (auto* s : all(static_cast<game::PostProcessSettings*>(nullptr))) s->SetEnabled(false);
        for (auto* s : all(static_cast<game::WaterQuality*>(nullptr))) s->SetEnabled(false);
        for (auto* p : all(static_cast<PostProcessStack*>(nullptr))) p->SetEnabled(post);
        for (auto* w : all(static_cast<WaterSurface*>(nullptr)))
            w->mode = reflective ? WaterSurface::kReflective : WaterSurface::kSimple;
    };
    for (int i = 0; i < 5; ++i) {
        apply();
        world.Frame(1.0 / 60);
    }
    double draws = 0, renderMs = 0, prepareMs = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        draws += render->lastFrameStats().drawCalls;
        renderMs += render->lastRenderSeconds() * 1e3;
        prepareMs += render->lastPrepareSeconds() * 1e3;
    }
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["drawCalls"] = draws / n;
    state.counters["render_ms"] = renderMs / n;
    state.counters["prepare_ms"] = prepareMs / n;
    static const char* const names[] = {"neither", "post-processing", "reflective water", "both"};
    state.SetLabel(names[state.range(0)]);
    QualitySettings::SetQualityLevel(oldQuality);
    Application::SetDataDirOverride("");
}
BENCHMARK(BM_ExtraPasses)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(LevelFrames())
    ->Repetitions(LevelRepetitions())
    ->ReportAggregatesOnly(true);

// Argument: the quality level (0 low: no shadows, 2 high: shadows and multisampling).
BENCHMARK(BM_RenderFrameOffscreen)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrameHeadless)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
