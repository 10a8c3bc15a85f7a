// The OpenAL Soft back end on its null driver: a real OpenAL device that needs no sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_util.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/core/time.h"
#include "support/world.h"

using engine::AudioSource;
using engine::OpenAlBackend;

namespace {
// Gives the caller an owned device, or null where it cannot be opened, which the callers turn into
// a skip. The final 1 in setenv replaces any value already set, so the null driver is asked for
// whatever the environment says.
std::unique_ptr<OpenAlBackend> OpenNullDevice() {
    // OpenAL Soft reads its driver list when it first opens a device in this process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    return OpenAlBackend::Open();
}
}  // namespace

TEST(OpenAl, APlayingSourceIsPlayingOnTheDeviceAndPausesWithTheGame) {
    test::World world;
    auto device = OpenNullDevice();
    if (!device) GTEST_SKIP() << "OpenAL Soft has no null driver here";
    // Kept for the checks below, since the move on the next line empties `device`.
    OpenAlBackend* al = device.get();
    auto* audio = world.engine().AddSystem(std::make_unique<engine::AudioSystem>(std::move(device)));
    world.engine().CreateObject("Camera")->AddComponent<engine::AudioListener>();
    AudioSource* s = world.engine().CreateObject("Gun")->AddComponent<AudioSource>();
    s->spatial = false;
    s->PlayOneShot(engine::SoundLibrary::Get().Find("weapon0_shot"));
    world.Step();
    ASSERT_EQ(al->voicesInUse(), 1);
    const auto voice = audio->DeviceParams(s->voices().front().id);
    ASSERT_NE(voice, nullptr);
    engine::Time::timeScale = 0;
    world.Step();
    EXPECT_EQ(al->voicesInUse(), 1);
    engine::Time::timeScale = 1;
    // 60 frames are one second of game time, so this relies on weapon0_shot lasting no longer than
    // about that.
    world.Step(60);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(al->voicesInUse(), 0) << "the device voice is freed when the game says the sound ended";
}

TEST(OpenAl, VoicesGoAudibleSilentAndFree) {
    auto al = OpenNullDevice();
    if (!al) GTEST_SKIP() << "OpenAL Soft has no null driver here";
    const auto clip = audiotest::Clip(1.0);
    engine::VoiceParams p;
    p.position = {2, 0, 1};
    p.gain = 0.5f;
    // 0 is the handle for a refused start, so a live voice must have another value.
    const auto v = al->StartVoice(clip, 0.25, p);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(al->IsVoiceAudible(v));
    EXPECT_FLOAT_EQ(al->VoiceGain(v), 0.5f);
    p.paused = true;
    al->UpdateVoice(v, p);
    EXPECT_FALSE(al->IsVoiceAudible(v));
    p.paused = false;
    al->UpdateVoice(v, p);
    EXPECT_TRUE(al->IsVoiceAudible(v));
    al->StopVoice(v);
    EXPECT_FALSE(al->IsVoiceAudible(v));
    EXPECT_EQ(al->voicesInUse(), 0);
    al->UpdateVoice(v, p);  // a stale handle is ignored
    // Every device voice taken: the next start is refused, not an error.
    std::vector<engine::AudioBackend::Voice> all;
    // The voice above has been freed, so exactly voiceCapacity() starts fill the device and one
    // more gets handle 0.
    for (int i = 0; i < al->voiceCapacity(); ++i) all.push_back(al->StartVoice(clip, 0, p));
    EXPECT_EQ(al->StartVoice(clip, 0, p), 0u);
    for (auto x : all) al->StopVoice(x);
}

TEST(OpenAl, ADeviceThatWillNotOpenFallsBackToSilence) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    EXPECT_EQ(OpenAlBackend::Open("Shamble test: no such device"), nullptr);
    // Open reports the failure with null, but OpenAudioDevice turns the same failure into a
    // backend named silent, so its caller still has a device object to use.
    auto backend = engine::OpenAudioDevice("Shamble test: no such device");
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->name(), "silent");
}
