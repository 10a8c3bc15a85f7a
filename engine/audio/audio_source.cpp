/*
 * Keeps a list of playing voices per source and works out from the game's clocks how far each has
 * got. Nothing ticks here: starting a sound or asking about playback first calls Advance, which
 * moves every voice up to now and drops the ended ones. That is why the list is mutable and const
 * queries may shrink it. StartVoice also hands the source to the audio system, if there is one.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextVoiceId{1};

double Clock(bool realTime) { return realTime ? Time::unscaledTimeAsDouble : Time::timeAsDouble; }

// Frame times are sums of doubles: 30 frames of 1/60 s may add up to a hair under 0.5 s. A voice
// this close to its end has ended.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatial", &AudioSource::spatial)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("ignoreTimeScale", &AudioSource::ignoreTimeScale)
        .Field("music", &AudioSource::music)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

// The lower bound keeps the rate above zero, so a voice moves forward whenever its clock does and
// a one-shot reaches its end.
float AudioSource::ClampedPitch() const { return std::clamp(pitch, 0.05f, 4.f); }

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    // Restarts the clip rather than layering it: at most one main voice exists, while one-shots
    // play on.
    std::erase_if(voices_, [](const Voice& v) { return v.main; });
    StartVoice(clip.ptr, 1.f, /*main=*/true);
}

void AudioSource::Stop() { voices_.clear(); }

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    StartVoice(oneShot, volumeScale, /*main=*/false);
}

void AudioSource::PlayOneShotNamed(const std::string& soundName) {
    std::string error;
    auto c = Assets::Load<AudioClip>(soundName, error);
    if (!c) {
        Log::Warning("audio", gameObject().name + ": PlayOneShot: " + error);
        return;
    }
    PlayOneShot(c);
}

void AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& c, float volumeScale, bool main) {
    if (!c || c->samples() == 0) return;
    // Ended voices must go first, or they would count towards the limit and push out a sound still
    // playing.
    Advance();
    if (voices_.size() >= kMaxVoices) {
        // Voices are appended at the back, so the first one not started by Play is the oldest
        // one-shot.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.main; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    // The clock is fixed per voice at its start. Changing ignoreTimeScale later cannot mix
    // readings of two clocks in one voice's `since` and `now`.
    const bool realTime = ignoreTimeScale;
    voices_.push_back(
        {g_nextVoiceId++, c, std::clamp(volumeScale, 0.f, 1.f), main, realTime, 0.0, Clock(realTime), ClampedPitch()});
    if (AudioSystem* sys = AudioSystem::Find()) sys->Track(*this);
}

void AudioSource::Advance() const {
    const float rate = ClampedPitch();
    std::erase_if(voices_, [&](Voice& v) {
        const double now = Clock(v.realTime);
        if (now > v.since) {
            // Elapsed time counts at the rate in force until now: 0.5 s at rate 2 adds 1 s of
            // clip. While the clock stands still, nothing is added.
            v.position += (now - v.since) * v.rate;
            v.since = now;
        }
        v.rate = rate;  // a changed pitch counts from now on
        const double length = v.clip->length();
        if (v.main && loop) {
            // Keeps the overshoot, so the loop stays in time: position 2.5 in a 1.2 s clip wraps
            // to 0.1. The length is above zero because StartVoice refuses empty clips. If `loop`
            // is switched off later, the voice finishes its current pass and ends.
            if (v.position >= length) v.position = std::fmod(v.position, length);
            return false;
        }
        return v.position >= length - kEndTolerance;
    });
}

bool AudioSource::isPlaying() const {
    Advance();
    return !voices_.empty();
}

float AudioSource::time() const {
    Advance();
    for (const Voice& v : voices_)
        if (v.main) return static_cast<float>(v.position);
    return 0;
}

size_t AudioSource::voiceCount() const {
    Advance();
    return voices_.size();
}

float AudioSource::DistanceGain(float distance) const {
    const float near = std::max(minDistance, 0.01f);
    // Keeps `far` above `near`, so the falloff below does not divide by zero.
    const float far = std::max(maxDistance, near + 0.01f);
    if (distance <= near) return 1.f;
    if (distance >= far) return 0.f;
    // Inverse distance, as sound spreads in the open, bent down to reach silence at `far` so that
    // zombies across the level do not all murmur at once.
    return (near / distance) * (far - distance) / (far - near);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// A switched-off or deactivated source falls silent, like a speaker unplugged.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& c, const Vector3& position, float volume) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !c || c->samples() == 0) return;
    GameObject* go = engine->CreateObject("One shot audio");
    go->transform().SetPosition(position);
    auto* src = go->AddComponent<AudioSource>();
    src->volume = std::clamp(volume, 0.f, 1.f);
    src->PlayOneShot(c);
    // Removed on the game clock, like the voice it carries.
    engine->Destroy(go, static_cast<float>(c->length()));
}

}  // namespace engine
