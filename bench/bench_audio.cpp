// Audio costs: synthesising the whole sound library at start-up (goal: under 100 ms), and the
// audio step of a frame with 32 voices playing around the listener.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"

#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/modules.h"

namespace {

void Setup() { bench::SetupGame(); }

void BM_SynthesiseLibrary(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        engine::SoundLibrary lib = engine::SoundLibrary::Build();
        samples = 0;
        for (const auto& c : lib.clips()) samples += c->samples();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["clips"] = static_cast<double>(engine::SoundLibrary::Get().clips().size());
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesiseLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// 32 sources in a ring around a turning listener, each looping a different clip; per frame.
void AudioFrame(benchmark::State& state, std::unique_ptr<engine::AudioBackend> backend) {
    Setup();
    engine::Engine world;
    auto* audio = world.AddSystem(std::make_unique<engine::AudioSystem>(std::move(backend)));
    engine::GameObject* camera = world.CreateObject("Camera");
    camera->AddComponent<engine::AudioListener>();
    const auto& clips = engine::SoundLibrary::Get().clips();
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto* s = world.CreateObject("Zombie")->AddComponent<engine::AudioSource>();
        const float a = i * 0.19634954f;  // 2 pi / 32
        s->transform().SetPosition({8 * std::cos(a), 0, 8 * std::sin(a)});
        s->clip = {clips[i % clips.size()]->name(), clips[i % clips.size()]};
        s->loop = true;
        s->Play();
        sources.push_back(s);
    }
    world.Frame(1.0 / 60);
    float yaw = 0;
    for (auto _ : state) {
        yaw += 1.f;
        camera->transform().SetEulerAngles({0, yaw, 0});
        world.Frame(1.0 / 60);
    }
    state.counters["device_voices"] = static_cast<double>(audio->deviceVoiceCount());
}

void BM_AudioFrame32VoicesSilent(benchmark::State& state) {
    AudioFrame(state, std::make_unique<engine::SilentAudioBackend>());
}
BENCHMARK(BM_AudioFrame32VoicesSilent)->Unit(benchmark::kMicrosecond);

// The same on OpenAL Soft's null driver (a real OpenAL device without a sound card).
void BM_AudioFrame32VoicesOpenAl(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto al = engine::OpenAlBackend::Open();
    if (!al) {
        state.SkipWithError("OpenAL Soft has no null driver here");
        return;
    }
    AudioFrame(state, std::move(al));
}
BENCHMARK(BM_AudioFrame32VoicesOpenAl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
