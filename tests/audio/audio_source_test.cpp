/*
 * Plays sounds on sources in a test world and checks when they start, overlap and fall quiet.
 * Sounds are started directly, by a scene or by a method call by name, and stepping the world then
 * moves them on, so lengths are counted in frames of 1/60 s. A source holds several voices at
 * once: one main voice from Play, and one for each one-shot. Time::timeScale is shared by
 * everything that runs, so the test that changes it ends by setting it back to 1.
 */
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "support/world.h"

using audiotest::Clip;
using engine::AudioSource;
using engine::Time;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and no
// sources left from another.
class Source : public ::testing::Test {
protected:
    AudioSource* MakeSource(const char* name = "speaker") {
        return world.engine().CreateObject(name)->AddComponent<AudioSource>();
    }
    // Frames of 1/60 s until the source falls quiet (or `limit` frames).
    int FramesUntilQuiet(const AudioSource& s, int limit = 2000) {
        // Looks before it steps, so a source that is already quiet gives 0 and the frame in which
        // the sound ends is counted. A sound that never ends returns `limit`, which fails the
        // caller's comparison instead of hanging the run.
        int n = 0;
        while (s.isPlaying() && n < limit) {
            world.Step();
            ++n;
        }
        return n;
    }
    test::World world;
};

TEST_F(Source, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        double seconds;
        float pitch;
        int frames;  // at 60 frames per second
    };
    // frames = seconds * 60 / pitch, rounded up: 0.5 s at pitch 2 is 15 frames. The 0.01 s clip
    // lasts 0.6 of a frame, yet it plays until the first step.
    const Case cases[] = {{0.5, 1.f, 30}, {0.5, 2.f, 15}, {0.5, 0.5f, 60}, {1.0, 1.f, 60}, {0.01, 1.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch);
        AudioSource* s = MakeSource();
        s->pitch = c.pitch;
        s->PlayOneShot(Clip(c.seconds));
        EXPECT_TRUE(s->isPlaying());
        world.Step(c.frames - 1);
        EXPECT_TRUE(s->isPlaying()) << "ended a frame early";
        world.Step();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(Source, PlayUsesTheClipFieldAndRestartsIt) {
    AudioSource* s = MakeSource();
    s->Play();  // no clip: nothing, quietly
    EXPECT_FALSE(s->isPlaying());
    s->clip = {"test", Clip(0.5)};
    s->Play();
    world.Step(20);
    EXPECT_NEAR(s->time(), 20 / 60.0, 1e-4);
    s->Play();  // from the start again: one voice, not two
    EXPECT_EQ(s->voiceCount(), 1u);
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    // The full 30 frames, not the 10 that were left of the first start.
    EXPECT_EQ(FramesUntilQuiet(*s), 30);
}

TEST_F(Source, OneShotsOverlapOnOneSourceAndStopEndsThemAll) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(Clip(0.5));
    world.Step(10);
    s->PlayOneShot(Clip(0.5));  // a second shot while the first still rings
    EXPECT_EQ(s->voiceCount(), 2u);
    world.Step(20);  // the first has played its 30 frames
    EXPECT_EQ(s->voiceCount(), 1u);
    EXPECT_TRUE(s->isPlaying());
    // The second shot began 10 frames after the first and has played 20 of its 30.
    EXPECT_EQ(FramesUntilQuiet(*s), 10);

    s->clip = {"test", Clip(2.0)};
    s->loop = true;
    s->Play();
    s->PlayOneShot(Clip(2.0));
    s->PlayOneShot(Clip(2.0));
    // The looping main voice and two one-shots; Stop has to end all three, the loop included.
    EXPECT_EQ(s->voiceCount(), 3u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->voiceCount(), 0u);
}

TEST_F(Source, PlayLeavesOneShotsRinging) {
    AudioSource* s = MakeSource();
    s->clip = {"test", Clip(0.25)};
    s->PlayOneShot(Clip(1.0));
    s->Play();
    s->Play();
    // The second Play replaces only the main voice, so one main voice and one one-shot remain.
    EXPECT_EQ(s->voiceCount(), 2u);
    // The longer sound decides: the one-shot's 1 s is 60 frames, while the main clip is over after
    // 15.
    EXPECT_EQ(FramesUntilQuiet(*s), 60);
}

TEST_F(Source, LoopPlaysUntilStoppedAndEndsItsCycleWhenTurnedOff) {
    AudioSource* s = MakeSource();
    s->clip = {"test", Clip(0.5)};
    s->loop = true;
    s->Play();
    world.Step(100);  // 1.667 s: three and a third times round
    ASSERT_TRUE(s->isPlaying());
    // time() is the place within the current pass: 1.667 s less three passes of 0.5 s leaves 0.167
    // s.
    EXPECT_NEAR(s->time(), 100 / 60.0 - 1.5, 1e-4);
    s->loop = false;  // finishes the current pass: the 0.333 s left of it
    EXPECT_EQ(FramesUntilQuiet(*s), 20);
}

TEST_F(Source, FollowsTheGameClockThroughPauseAndSlowMotion) {
    AudioSource* game = MakeSource("game");
    AudioSource* menu = MakeSource("menu");
    menu->ignoreTimeScale = true;
    game->PlayOneShot(Clip(0.5));
    menu->PlayOneShot(Clip(0.5));
    // After 15 frames both sounds have 0.25 s left, so the 100 frames below are more than enough
    // for the one that ignores the time scale.
    world.Step(15);
    Time::timeScale = 0;  // paused: the game's sounds hold, the menu's go on
    world.Step(100);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FALSE(menu->isPlaying());
    Time::timeScale = 0.3f;  // slow motion: the remaining 0.25 s take 0.25 / 0.3 s of real time
    // 0.25 / 0.3 is 0.833 s, or 50 frames.
    EXPECT_EQ(FramesUntilQuiet(*game), 50);
    Time::timeScale = 1;
}

TEST_F(Source, ASwitchedOffSourceIsSilentAndStaysSo) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(Clip(1.0));
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Both ways of starting a sound are tried while the source is off, and neither may leave a
    // voice behind.
    s->PlayOneShot(Clip(1.0));
    s->clip = {"test", Clip(1.0)};
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    // Starts a new sound on the enabled source, so that deactivating the object has something to
    // silence.
    s->PlayOneShot(Clip(1.0));
    s->gameObject().SetActive(false);  // deactivating the object silences it too
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Source, KeepsAtMostItsVoiceLimitDroppingTheOldestOneShot) {
    AudioSource* s = MakeSource();
    s->clip = {"test", Clip(5.0)};
    s->Play();
    for (int i = 0; i < 20; ++i) {
        // Each clip has its own length, so a voice can be told by it. All 20 start within 20
        // frames and the shortest lasts 60, so none ends by itself and only the limit can remove
        // one.
        s->PlayOneShot(Clip(1.0 + i * 0.1));
        world.Step();
    }
    ASSERT_EQ(s->voiceCount(), AudioSource::kMaxVoices);
    const auto& v = s->voices();
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const AudioSource::Voice& x) { return x.main; }))
        << "the looping or Play() voice is not the one to go";
    // New voices go to the back; the last clip is 1.0 + 19 * 0.1 = 2.9 s long.
    EXPECT_NEAR(v.back().clip->length(), 2.9, 1e-9);  // the newest is kept
}

TEST_F(Source, PlayClipAtPointLeavesAnObjectThatGoesWhenTheClipEnds) {
    AudioSource::PlayClipAtPoint(Clip(0.5), {3, 0, 4}, 0.7f);
    engine::GameObject* go = world.engine().Find("One shot audio");
    ASSERT_NE(go, nullptr);
    // The Ref turns false once the object is gone, whereas the plain pointer must not be used
    // after that.
    engine::Ref<engine::GameObject> ref(go);
    auto* s = go->GetComponent<AudioSource>();
    EXPECT_EQ(go->transform().position(), engine::Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    // The clip lasts 30 frames, so after 29 both object and sound must still be there.
    world.Step(29);
    EXPECT_TRUE(ref && s->isPlaying());
    world.Step();
    EXPECT_FALSE(ref) << "the object is removed at the end of the frame its sound ends";
    AudioSource::PlayClipAtPoint(std::shared_ptr<const engine::AudioClip>(), {0, 0, 0});  // no clip: nothing
    EXPECT_EQ(world.engine().Find("One shot audio"), nullptr);
}

TEST_F(Source, DistanceGainIsFullUpCloseAndSilentAtMaxDistance) {
    AudioSource* s = MakeSource();
    s->minDistance = 2;
    s->maxDistance = 20;
    // At 4 m the gain is 2/4 for the distance times (20 - 4) / (20 - 2) for the fade to silence,
    // about 0.444.
    const std::pair<float, float> cases[] = {{0.f, 1.f}, {2.f, 1.f}, {4.f, 0.5f * 16 / 18}, {20.f, 0.f}, {500.f, 0.f}};
    for (auto [d, g] : cases) EXPECT_NEAR(s->DistanceGain(d), g, 1e-5) << d << " m";
    // The gain must fall strictly at each half metre from 2 to 20. Steps of 0.5 are exact in a
    // float, so the last pair is 19.5 and 20.
    for (float d = 2; d < 20; d += 0.5f) EXPECT_GT(s->DistanceGain(d), s->DistanceGain(d + 0.5f)) << d << " m";
}

TEST_F(Source, ScenesNameSoundsAndPlayOnAwake) {
    world.WriteScene("S", R"({"objects": [
        {"name": "Wind", "components": [{"type": "AudioSource", "clip": "ambience_level1", "loop": true,
                                          "playOnAwake": true, "spatial": false, "volume": 0.4}]},
        {"name": "Walker", "components": [{"type": "AudioSource", "clip": "walker_idle_a", "volume": 0.8}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("S"));
    auto* wind = world.engine().Find("Wind")->GetComponent<AudioSource>();
    auto* walker = world.engine().Find("Walker")->GetComponent<AudioSource>();
    EXPECT_TRUE(wind->isPlaying());
    EXPECT_EQ(wind->clip.name, "ambience_level1");
    EXPECT_FALSE(walker->isPlaying()) << "sources wait to be played unless asked to play on awake";
    EXPECT_FLOAT_EQ(walker->volume, 0.8f);
    // Twenty seconds of frames.
    world.Step(60 * 20);
    EXPECT_TRUE(wind->isPlaying()) << "a loop outlasts its clip";
}

TEST_F(Source, AnUnknownSoundNameIsAContentErrorWithItsPath) {
    world.WriteScene("S", R"({"objects": [
        {"name": "Z", "components": [{"type": "AudioSource", "clip": "walker_idle_c"}]}]})");
    // The load still succeeds: a wrong sound name is reported in the log with its place in the
    // scene file, and does not stop the scene.
    ASSERT_TRUE(world.LoadScene("S"));
    EXPECT_TRUE(
        world.LogContains("scenes/S.json: /objects/0/components/0/clip: sound 'walker_idle_c': no sound named"));
}

TEST_F(Source, ActionListsPlayOneShotsByName) {
    AudioSource* s = MakeSource("Button");
    EXPECT_EQ(engine::CallMethod(s->gameObject(), "PlayOneShot", std::string("ui_click")), 1);
    EXPECT_TRUE(s->isPlaying());
    // Silences the first sound, so that the check after the unknown name cannot be met by a click
    // still playing.
    s->Stop();
    engine::CallMethod(s->gameObject(), "PlayOneShot", std::string("no_such_sound"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.LogContains("audio: Button: PlayOneShot: no sound named 'no_such_sound'"));
}
