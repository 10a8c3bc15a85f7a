#pragma once
// A place sounds come from. `Play` plays `clip` (looping with `loop`), `PlayOneShot` lays a clip
// over whatever plays already, `Stop` ends everything. Playback runs on the game's clock: a
// source's sounds stop with the game at time scale 0 and resume with it, and slow down (lower in
// pitch) with slow motion, so `isPlaying` is true for exactly the clip's length divided by pitch in
// game seconds, on every back end. Menu sources can set `ignoreTimeScale` to run on real time.
//
// The source is heard at its object's position (`spatial`), at full volume up to `minDistance`
// and fading out to silence at `maxDistance`, through the enabled AudioListener.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;         // a sound name, played by Play()
    float volume = 1;              // 0..1
    float pitch = 1;               // playback rate: 2 = an octave up and twice as fast; 0.05..4
    bool loop = false;             // Play() repeats the clip until Stop()
    bool playOnAwake = false;      // Play() when the object becomes active
    bool spatial = true;           // heard from the object's position; false: inside the head
    float minDistance = 1;         // metres, > 0: full volume up to here
    float maxDistance = 60;        // metres, > minDistance: silent from here
    bool ignoreTimeScale = false;  // plays on in real time while the game is paused
    bool music = false;            // music: as loud as AudioListener::musicVolume, not the effects volume

    static constexpr size_t kMaxVoices = 16;  // per source; the oldest one-shot gives way

    static void Describe(Schema<AudioSource>& s);

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1) { PlayOneShot(oneShot.ptr, volumeScale); }
    // By sound name, for action lists (a button's click: {"method": "PlayOneShot", "arg": "ui_click"}).
    void PlayOneShotNamed(const std::string& soundName);

    // Any of this source's sounds still playing (Play's clip or a one-shot).
    bool isPlaying() const;
    // Seconds into the clip started by Play(), 0 when it is not playing.
    float time() const;
    size_t voiceCount() const;

    // Loudness over distance (0..1) for a listener `distance` metres away.
    float DistanceGain(float distance) const;

    // A sound at a point in space: an object "One shot audio" with a source at `position`,
    // removed when the clip has played.
    static void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vector3& position,
                                float volume = 1);
    static void PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1) {
        PlayClipAtPoint(clip.ptr, position, volume);
    }

    void OnEnable() override;
    void OnDisable() override;

    // One sound playing on this source (read by the audio system).
    struct Voice {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;
        bool main;        // started by Play(): follows `loop`
        bool realTime;    // on the real clock (ignoreTimeScale when it started)
        double position;  // seconds into the clip at `since`
        double since;     // clock reading of the last update
        float rate;       // pitch in force since then
    };
    // Brings every voice up to now and drops the ones that have ended.
    void Advance() const;
    const std::vector<Voice>& voices() const {
        Advance();
        return voices_;
    }

private:
    void StartVoice(const std::shared_ptr<const AudioClip>& c, float volumeScale, bool main);
    float ClampedPitch() const;
    mutable std::vector<Voice> voices_;
};

// The same as AudioSource::PlayClipAtPoint.
inline void PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1) {
    AudioSource::PlayClipAtPoint(clip, position, volume);
}

}  // namespace engine
