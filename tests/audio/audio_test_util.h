#pragma once
// Helpers for the audio tests: clips of exact lengths, and a device that records what it is told.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace audiotest {

// A clip of `seconds` at 1000 samples per second (lengths are exact to the millisecond).
inline std::shared_ptr<engine::AudioClip> Clip(double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 1000 + 0.5), 0.25f);
    return std::make_shared<engine::AudioClip>(engine::AudioClip::FromFloat("test", 1000, s));
}

// Remembers every voice's latest parameters; can pretend to be full.
class RecordingBackend final : public engine::AudioBackend {
public:
    struct Entry {
        std::shared_ptr<const engine::AudioClip> clip;
        double offset;
        engine::VoiceParams params;
    };
    std::map<Voice, Entry> live;
    int started = 0, stopped = 0;
    size_t capacity = 1000;

    const char* name() const override { return "recording"; }
    Voice StartVoice(const std::shared_ptr<const engine::AudioClip>& clip, double offset,
                     const engine::VoiceParams& p) override {
        if (live.size() >= capacity) return 0;
        live[next_] = {clip, offset, p};
        ++started;
        return next_++;
    }
    void UpdateVoice(Voice v, const engine::VoiceParams& p) override { live.at(v).params = p; }
    void StopVoice(Voice v) override {
        live.erase(v);
        ++stopped;
    }
    void SetSuspended(bool s) override { suspended = s; }
    bool suspended = false;
    // The only live voice (tests that play one sound).
    const Entry& only() const { return live.begin()->second; }

private:
    Voice next_ = 1;
};

}  // namespace audiotest
