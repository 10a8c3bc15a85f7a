#pragma once
// What the audio system needs of a sound device: start, steer and stop voices. The OpenAL Soft
// back end plays them; the silent one only hands out handles, for headless runs, tests and
// machines without a sound card. Timing never comes from here: the system keeps every voice on the
// game's clock, so the game behaves the same whichever back end runs.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    // Where the voice is heard, relative to the listener, in metres: x right, y up, z forward (the
    // game's own axes). Zero for sounds heard inside the head (the player's own gun, menus).
    Vector3 position{0, 0, 0};
    float gain = 1;   // linear, 0..1, distance and the listener's switch already applied
    float pitch = 1;  // playback rate, > 0 (the source's pitch times the game's time scale)
    bool loop = false;
    bool paused = false;  // the game's clock stands still (time scale 0)
    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    using Voice = uint32_t;  // 0 = none
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` `offsetSeconds` into it. Returns 0 when the device has no voice free; the
    // system then tries again on later frames.
    virtual Voice StartVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                             const VoiceParams& p) = 0;
    virtual void UpdateVoice(Voice v, const VoiceParams& p) = 0;
    virtual void StopVoice(Voice v) = 0;
    // Once per frame after all updates (a device may batch them).
    virtual void EndFrame() {}
    // The application is in the background (true): the device stops its output stream, so a
    // phone's audio hardware is let go; false starts it again. Voices keep their own state.
    virtual void SetSuspended(bool /*suspended*/) {}
};

class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    Voice StartVoice(const std::shared_ptr<const AudioClip>&, double, const VoiceParams&) override { return next_++; }
    void UpdateVoice(Voice, const VoiceParams&) override {}
    void StopVoice(Voice) override {}

private:
    Voice next_ = 1;
};

// The device for a game with a window: OpenAL Soft on `deviceName` (null = the default device),
// or the silent back end, quietly, when no device opens.
std::unique_ptr<AudioBackend> OpenAudioDevice(const char* deviceName = nullptr);

}  // namespace engine
