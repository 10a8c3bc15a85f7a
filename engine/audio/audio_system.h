#pragma once
// The audio step of the frame (step 8): follows every playing source, places its voices around
// the enabled AudioListener, and starts, steers and stops them on the sound device. Sources keep
// their own timing on the game clock; this system only makes it heard.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The audio system of the current engine, or null when none is installed.
    static AudioSystem* Find();

    // Called by sources when they start a sound and by listeners when they wake.
    void Track(const AudioSource& source);
    void AddListener(const AudioListener& listener);

    void OnAudio() override;
    void OnSceneActivated(const std::string& sceneName) override;
    // A held game (a full-screen ad over it) is silent, as in the background; the next audio step
    // after it lets go brings every voice back where its clip stands.
    void OnHoldChanged(bool held) override;
    // In the background the device itself stops as well; back again it runs, and the voices come
    // back with the first audio step the game is not held.
    void OnApplicationPause(bool paused) override;

    // As of the last audio step:
    AudioListener* listener() const;       // the one heard through, null when none is enabled
    bool muted() const { return muted_; }  // no enabled listener: nothing is heard
    size_t deviceVoiceCount() const { return device_.size(); }
    // What the device was last told for a source's voice (AudioSource::Voice::id); null if the
    // voice is not on the device (ended, or waiting for a free device voice or to be audible).
    const VoiceParams* DeviceParams(uint64_t voiceId) const;
    AudioBackend& backend() { return *backend_; }

private:
    void PauseAllVoices();

    struct DeviceVoice {
        AudioBackend::Voice handle;
        VoiceParams params;
        uint64_t seen;  // audio step that last found it playing
    };
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::unordered_map<uint64_t, DeviceVoice> device_;
    Ref<AudioListener> active_;
    uint64_t step_ = 0;
    bool muted_ = true;
    bool warnedNoListener_ = false;
};

}  // namespace engine
