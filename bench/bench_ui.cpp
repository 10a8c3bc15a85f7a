// UI costs per frame: laying out and drawing HUD text that changes every frame, building the draw
// list of a screen of widgets, and the layout pass that pointer routing runs every frame.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vector_icon.h"
#include "game/register_game.h"

namespace {

using namespace engine;

void Setup() { bench::SetupGame(); }

struct Scene {
    Engine world;
    UiSystem* ui;
    GameObject* canvas;
    Scene() {
        Screen::SetActualSize(2400, 1080);
        ui = world.AddSystem(std::make_unique<UiSystem>(world));
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Widget(GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* o = world.CreateObject("W", &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
};

// 50 HUD strings (counters, timers, notices) rewritten every frame at a few sizes, laid out and
// turned into glyph quads: one frame's text work.
void BM_HudTextLayout50(benchmark::State& state) {
    Setup();
    Scene s;
    std::vector<Text*> texts;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = s.Widget(
            s.canvas, {40.f + static_cast<float>(i % 5) * 240, 40.f + static_cast<float>(i / 5) * 64}, {230, 60});
        auto* t = o->AddComponent<Text>();
        t->fontSize = 24.f + static_cast<float>(i % 4) * 8;
        t->bold = i % 3 == 0;
        t->alignment = static_cast<TextAnchor>(i % 9);
        texts.push_back(t);
    }
    int frame = 0;
    size_t glyphs = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i]->text = (i % 2 ? "Cash : " : "Zombies left: ") +
                             std::to_string(frame * 7 + static_cast<int>(i) * 13);
        s.ui->RebuildDrawList();
        glyphs = s.ui->drawList().indices.size() / 6;
        benchmark::DoNotOptimize(s.ui->drawList().vertices.data());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_HudTextLayout50)->Unit(benchmark::kMicrosecond);

// A busy screen of 100 widgets: panels, round buttons with rims and icons, bars with fills,
// cool-down rings, labels. Arg 0: a still screen (shapes come from the cache); arg 1: every image
// changes every frame (everything is tessellated again).
void BM_DrawList100Widgets(benchmark::State& state) {
    Setup();
    Scene s;
    const auto& icons = VectorIconNames();
    int made = 0;
    for (int i = 0; made < 100; ++i) {
        const Vector2 pos(60.f + static_cast<float>(i % 10) * 120, 60.f + static_cast<float>(i / 10) * 120);
        switch (i % 5) {
            case 0: {  // a rounded panel with a label
                GameObject* o = s.Widget(s.canvas, pos, {110, 60});
                auto* img = o->AddComponent<Image>();
                img->shape = ImageShape::RoundedRectangle;
                img->color = {0, 0, 0, 0.5f};
                o->AddComponent<Text>()->text = "x " + std::to_string(i);
                made += 1;
                break;
            }
            case 1: {  // a round button: disc, rim and icon
                GameObject* o = s.Widget(s.canvas, pos, {100, 100});
                auto* disc = o->AddComponent<Image>();
                disc->shape = ImageShape::Circle;
                disc->color = {0, 0, 0, 0.5f};
                o->AddComponent<Button>();
                GameObject* rim = s.Widget(o, {50, 50}, {100, 100});
                auto* r = rim->AddComponent<Image>();
                r->shape = ImageShape::Ring;
                r->ringThickness = 0.08f;
                GameObject* icon = s.Widget(o, {50, 50}, {52, 52});
                auto* ic = icon->AddComponent<Image>();
                ic->shape = ImageShape::Icon;
                ic->icon = icons[static_cast<size_t>(i) % icons.size()];
                made += 3;
                break;
            }
            case 2: {  // a bar with its fill
                GameObject* o = s.Widget(s.canvas, pos, {110, 24});
                o->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
                GameObject* f = s.Widget(o, {55, 12}, {106, 20});
                auto* fill = f->AddComponent<Image>();
                auto* slider = o->AddComponent<Slider>();
                slider->fill = fill;
                slider->SetValue(0.6f);
                made += 2;
                break;
            }
            case 3: {  // a cool-down ring
                GameObject* o = s.Widget(s.canvas, pos, {90, 90});
                auto* img = o->AddComponent<Image>();
                img->shape = ImageShape::Ring;
                img->fillMethod = FillMethod::Radial360;
                img->fillAmount = 0.35f;
                made += 1;
                break;
            }
            case 4: {  // a plain rectangle
                s.Widget(s.canvas, pos, {40, 40})->AddComponent<Image>();
                made += 1;
                break;
            }
        }
    }
    const bool changing = state.range(0) != 0;
    std::vector<Image*> images = s.canvas->GetComponentsInChildren<Image>();
    size_t vertices = 0, triangles = 0, commands = 0;
    int frame = 0;
    for (auto _ : state) {
        if (changing) {
            ++frame;
            for (Image* img : images) img->color.a = frame % 2 ? 0.9f : 1.f;
        }
        s.ui->RebuildDrawList();
        const UiDrawList& l = s.ui->drawList();
        vertices = l.vertices.size();
        triangles = l.indices.size() / 3;
        commands = l.commands.size();
        benchmark::DoNotOptimize(l.vertices.data());
    }
    state.counters["widgets"] = made;
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_DrawList100Widgets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The layout pass alone over 100 widgets (pointer routing runs it at the start of every frame).
void BM_Layout100Widgets(benchmark::State& state) {
    Setup();
    Scene s;
    GameObject* panel = s.Widget(s.canvas, {640, 360}, {1200, 700});
    for (int i = 0; i < 99; ++i)
        s.Widget(panel, {static_cast<float>(i % 10) * 110, static_cast<float>(i / 10) * 60}, {100, 50})
            ->AddComponent<Image>();
    for (auto _ : state) {
        s.ui->Layout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Layout100Widgets)->Unit(benchmark::kMicrosecond);

// The demo HUD scene (stick, fire cluster, bars, counters, texts, crosshair) at a wide phone's
// resolution: the draw list a level's HUD costs per frame.
void BM_DemoHudDrawList(benchmark::State& state) {
    Setup();
    Engine world;
    Screen::SetActualSize(2400, 1080);
    auto* ui = world.AddSystem(std::make_unique<UiSystem>(world));
    if (!engine::SceneManager::Of(world).LoadNow("UiDemo")) {
        state.SkipWithError("UiDemo scene did not load");
        return;
    }
    world.Frame(1.0 / 60);
    size_t triangles = 0, commands = 0;
    for (auto _ : state) {
        ui->RebuildDrawList();
        triangles = ui->drawList().indices.size() / 3;
        commands = ui->drawList().commands.size();
        benchmark::DoNotOptimize(ui->drawList().vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_DemoHudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
