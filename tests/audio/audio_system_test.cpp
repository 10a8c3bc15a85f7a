/*
 * Runs a small world frame by frame and checks what the audio system tells its output device. A
 * sound starts on an AudioSource, which keeps its own play clock; on a Step the AudioSystem weighs
 * it against the listener and starts, updates or stops voices on the RecordingBackend, whose live
 * map the tests read. Most changes reach the device with the next Step, so a test acts, steps,
 * then checks. Frames last 1/60 s, so a 0.5 s clip covers 30 of them.
 */
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "support/world.h"

using audiotest::Clip;
using audiotest::RecordingBackend;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Time;
using engine::Vector3;

// A world with the audio system on a recording device, a camera with the listener at the origin
// looking down +z, and a speaker placed in front of it.
class Hearing : public ::testing::Test {
protected:
    Hearing() {
        auto backend = std::make_unique<RecordingBackend>();
        // The system takes ownership of the backend, so the raw pointer is taken before the move
        // empties `backend`. It stays usable only as long as the system keeps the device.
        device = backend.get();
        audio = world.engine().AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
        camera = world.engine().CreateObject("Main Camera");
        ears = camera->AddComponent<AudioListener>();
        speaker = world.engine().CreateObject("Speaker")->AddComponent<AudioSource>();
        speaker->transform().SetPosition({0, 0, 0.5f});
    }
    // Needs at least one live voice, because only() reads live.begin() without checking. With
    // several voices it gives the one with the lowest handle, so tests with two live sounds find
    // the voice they want another way.
    const engine::VoiceParams& Heard() const { return device->only().params; }

    test::World world;
    RecordingBackend* device;
    AudioSystem* audio;
    engine::GameObject* camera;
    AudioListener* ears;
    AudioSource* speaker;
};

TEST_F(Hearing, AVoiceIsOnTheDeviceExactlyWhileItPlays) {
    speaker->PlayOneShot(Clip(0.5));
    world.Step();
    ASSERT_EQ(device->live.size(), 1u);
    EXPECT_DOUBLE_EQ(device->only().offset, 1 / 60.0) << "started where the game clock has it";
    EXPECT_FLOAT_EQ(Heard().gain, 1.f);
    // 1 + 28 = 29 frames, or 0.483 s, is still inside the 0.5 s clip; the next Step makes 30
    // frames and ends it.
    world.Step(28);
    EXPECT_EQ(device->live.size(), 1u);
    world.Step();
    EXPECT_TRUE(device->live.empty());
    EXPECT_EQ(device->stopped, 1);

    speaker->PlayOneShot(Clip(0.5));
    world.Step();
    speaker->Stop();
    world.Step();
    EXPECT_TRUE(device->live.empty()) << "Stop takes the voice off the device";

    speaker->PlayOneShot(Clip(0.5));
    world.Step();
    world.engine().Destroy(&speaker->gameObject());
    world.Step(2);
    EXPECT_TRUE(device->live.empty()) << "a destroyed source's voice goes with it";
}

TEST_F(Hearing, TheListenersSwitchMutesEverythingWhileSoundsKeepTheirTime) {
    speaker->clip = {"test", Clip(1.0)};
    speaker->Play();
    world.Step(10);
    // Disabling the listener leaves a voice already on the device there at zero gain, while a
    // sound started in the muted stretch gets no device voice until the listener is back.
    ears->SetEnabled(false);
    world.Step();
    EXPECT_TRUE(audio->muted());
    EXPECT_FLOAT_EQ(Heard().gain, 0.f);
    AudioSource* late = world.engine().CreateObject("Late")->AddComponent<AudioSource>();
    late->PlayOneShot(Clip(0.5));
    world.Step();
    EXPECT_EQ(device->live.size(), 1u) << "a sound started while muted waits off the device";
    EXPECT_TRUE(late->isPlaying());
    // The late sound's clock runs while it waits: 1 frame before this, 20 here and 1 after the
    // listener returns make the 22 checked below.
    world.Step(20);
    ears->SetEnabled(true);
    world.Step();
    ASSERT_EQ(device->live.size(), 2u);
    for (auto& [v, e] : device->live) EXPECT_GT(e.params.gain, 0.f);
    // The late sound joins where its clock has it: 22 frames in, not at its start.
    const auto lateEntry = std::find_if(device->live.begin(), device->live.end(),
                                        [](auto& kv) { return kv.second.clip->length() == 0.5; });
    ASSERT_NE(lateEntry, device->live.end());
    EXPECT_NEAR(lateEntry->second.offset, 22 / 60.0, 1e-6);
    world.Step(60);
    EXPECT_FALSE(speaker->isPlaying()) << "muted time counted as played";
}

TEST_F(Hearing, NoListenerMeansSilenceAndOneWarning) {
    world.engine().Destroy(camera);
    world.Step();
    speaker->PlayOneShot(Clip(0.5));
    world.Step(5);
    EXPECT_TRUE(audio->muted());
    EXPECT_TRUE(device->live.empty());
    int warnings = 0;
    for (auto& l : world.logLines()) warnings += l.find("audio: no AudioListener") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Checks the change from world to listener space. A yaw of 90 degrees turns ahead from +z to +x
// and right from +x to -z, so a source's offset (dx, dy, dz) is heard at (-dz, dy, dx). For the
// last case the offset is (5-10, 2-0, 10-10) = (-5, 2, 0), heard at (0, 2, -5).
TEST_F(Hearing, VoicesArePlacedAroundTheListener) {
    camera->transform().SetPosition({10, 0, 10});
    camera->transform().SetEulerAngles({0, 90, 0});  // facing +x
    struct Case {
        Vector3 at;
        Vector3 heard;  // x right, y up, z ahead
    };
    const Case cases[] = {
        {{15, 0, 10}, {0, 0, 5}},   // straight ahead
        {{10, 0, 5}, {5, 0, 0}},    // on the right (facing +x, right is -z)
        {{10, 0, 15}, {-5, 0, 0}},  // on the left
        {{5, 2, 10}, {0, 2, -5}},   // behind and above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source at " << c.at.x << ", " << c.at.y << ", " << c.at.z);
        speaker->transform().SetPosition(c.at);
        speaker->PlayOneShot(Clip(0.2));
        world.Step();
        ASSERT_EQ(device->live.size(), 1u);
        const Vector3 p = Heard().position;
        EXPECT_NEAR(p.x, c.heard.x, 1e-4);
        EXPECT_NEAR(p.y, c.heard.y, 1e-4);
        EXPECT_NEAR(p.z, c.heard.z, 1e-4);
        EXPECT_NEAR(Heard().gain, speaker->DistanceGain(glm::length(c.heard)), 1e-5);
        speaker->Stop();
        world.Step();
    }
}

// The effects volume and the music volume are the player's two settings: each source answers to one.
TEST_F(Hearing, MusicFollowsTheMusicVolumeAndEverythingElseTheEffectsVolume) {
    speaker->spatial = false;
    speaker->clip = {"test", Clip(2.0)};
    speaker->Play();
    AudioListener::volume = 0.5f;
    AudioListener::musicVolume = 0.2f;
    world.Step();
    EXPECT_FLOAT_EQ(Heard().gain, 0.5f) << "a sound effect";
    speaker->music = true;
    world.Step();
    EXPECT_FLOAT_EQ(Heard().gain, 0.2f) << "the same source as music";
    AudioListener::musicVolume = 0;
    world.Step();
    EXPECT_FLOAT_EQ(Heard().gain, 0.f) << "music off, the game still heard";
}

TEST_F(Hearing, FlatSoundsAndFarSounds) {
    camera->transform().SetPosition({0, 0, -30});
    speaker->spatial = false;  // the player's gun: heard inside the head at full volume
    speaker->volume = 0.5f;
    // Source volume and one-shot volume multiply: 0.5 x 0.5 = 0.25. The 30.5 m between speaker and
    // camera plays no part while spatial is off.
    speaker->PlayOneShot(Clip(0.5), 0.5f);
    world.Step();
    EXPECT_EQ(Heard().position, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Heard().gain, 0.25f);
    speaker->Stop();
    speaker->spatial = true;
    speaker->maxDistance = 20;  // 30 m away: out of earshot, never takes a device voice
    speaker->PlayOneShot(Clip(0.5));
    // This one Step removes the stopped flat voice and leaves the new one off the device, yet the
    // source still plays: its clock needs no device voice.
    world.Step();
    EXPECT_TRUE(device->live.empty());
    EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(Hearing, PausedGamePausesItsVoicesAndSlowMotionLowersThem) {
    AudioSource* menu = world.engine().CreateObject("Menu")->AddComponent<AudioSource>();
    menu->ignoreTimeScale = true;
    speaker->PlayOneShot(Clip(2.0));
    menu->PlayOneShot(Clip(2.0));
    world.Step();
    // Returns a copy of the device parameters of the source's first voice. The lookup is
    // dereferenced unchecked, so call it only after a Step has put the voice on the device.
    auto paramsOf = [&](const AudioSource* s) { return *audio->DeviceParams(s->voices().front().id); };
    Time::timeScale = 0;
    world.Step();
    EXPECT_TRUE(paramsOf(speaker).paused);
    EXPECT_FALSE(paramsOf(menu).paused);
    Time::timeScale = 0.3f;
    world.Step();
    EXPECT_FALSE(paramsOf(speaker).paused);
    EXPECT_FLOAT_EQ(paramsOf(speaker).pitch, 0.3f);
    EXPECT_FLOAT_EQ(paramsOf(menu).pitch, 1.f);
    Time::timeScale = 1;
}

TEST_F(Hearing, AFullDeviceLetsLaterVoicesInWhenOneIsFree) {
    device->capacity = 1;
    speaker->PlayOneShot(Clip(0.5));
    world.Step();
    AudioSource* other = world.engine().CreateObject("Other")->AddComponent<AudioSource>();
    other->PlayOneShot(Clip(1.0));
    // Frame 30 of the first clip frees the single slot; the second sound has then run 29 frames.
    // RecordingBackend stores the offset only at StartVoice, so 30/60 shows it was let in on the
    // following Step.
    world.Step(29);  // the first ends
    world.Step();
    ASSERT_EQ(device->live.size(), 1u);
    EXPECT_DOUBLE_EQ(device->only().clip->length(), 1.0);
    EXPECT_NEAR(device->only().offset, 30 / 60.0, 1e-6) << "joins part-way, in step with its clock";
}

TEST_F(Hearing, AHeldGameIsSilentAndItsVoicesGoOnWhereTheyStoodWhenItResumes) {
    AudioSource* menu = world.engine().CreateObject("Menu")->AddComponent<AudioSource>();
    menu->ignoreTimeScale = true;  // even the sounds that ignore a paused game
    speaker->PlayOneShot(Clip(2.0));
    menu->PlayOneShot(Clip(2.0));
    world.Step();
    auto paramsOf = [&](const AudioSource* s) { return *audio->DeviceParams(s->voices().front().id); };
    world.engine().SetHeld(true);
    world.Step(30);
    EXPECT_TRUE(paramsOf(speaker).paused);
    EXPECT_TRUE(paramsOf(menu).paused);
    EXPECT_EQ(device->live.size(), 2u) << "held, not stopped";
    world.engine().SetHeld(false);
    world.Step();
    EXPECT_FALSE(paramsOf(speaker).paused);
    EXPECT_FALSE(paramsOf(menu).paused);
    EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(Hearing, TheBackgroundStopsTheDeviceAtOnceAndTheVoicesComeBackWithTheGame) {
    speaker->PlayOneShot(Clip(2.0));
    world.Step();
    const uint64_t voice = speaker->voices().front().id;
    // Acts inside the call, with no Step before the checks. Coming back differs: the device wakes
    // inside the call, but the voice's own pause is checked only after further frames.
    world.engine().SetApplicationPaused(true);
    EXPECT_TRUE(device->suspended);
    EXPECT_TRUE(audio->DeviceParams(voice)->paused) << "silent before another frame";
    world.Step(30);
    EXPECT_TRUE(audio->DeviceParams(voice)->paused);
    EXPECT_EQ(device->live.size(), 1u) << "held, not stopped";
    world.engine().SetApplicationPaused(false);
    EXPECT_FALSE(device->suspended);
    world.Step(2);
    EXPECT_FALSE(audio->DeviceParams(voice)->paused);
    EXPECT_TRUE(speaker->isPlaying());
}
