#pragma once
// The sound device of a game with a window: OpenAL Soft. Voices are OpenAL sources from a fixed
// pool; clips become OpenAL buffers on first use and stay for the life of the device. Positions
// arrive relative to the listener, and loudness over distance is the system's (OpenAL's distance
// model is off), so what is heard matches what the silent back end reports.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr int kMaxVoices = 64;  // sources asked of the device; fewer if it has fewer

    // Null when the device cannot be opened (no sound card, no such device name).
    static std::unique_ptr<OpenAlBackend> Open(const char* deviceName = nullptr);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    Voice StartVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds, const VoiceParams& p) override;
    void UpdateVoice(Voice v, const VoiceParams& p) override;
    void StopVoice(Voice v) override;
    void SetSuspended(bool suspended) override;

    // For tests and diagnostics: the device's own view of a voice.
    bool IsVoiceAudible(Voice v) const;  // the OpenAL source is playing (not paused or stopped)
    float VoiceGain(Voice v) const;
    int voiceCapacity() const;
    int voicesInUse() const;

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
