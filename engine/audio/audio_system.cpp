/*
 * Keeps the sound device in step with the voices that sources report. Track and AddListener fill
 * two lists without duplicates; OnAudio then picks the ears, works out position, gain, pitch and
 * pause for a voice, and starts, updates or stops its counterpart in device_, keyed by voice id.
 * The counter step_ marks the entries seen in this step, so those left unmarked are stopped at the
 * end. Pausing happens outside that step, through PauseAllVoices, and is undone by a later
 * OnAudio.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// A null backend becomes a silent one, so backend_ is used below without a null check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (auto& [id, v] : device_) backend_->StopVoice(v.handle);
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

// Repeated calls for the same source leave one entry. OnAudio drops a source once it has no
// voices, so it must be tracked again when it next starts a sound.
void AudioSystem::Track(const AudioSource& source) {
    Ref<AudioSource> ref(const_cast<AudioSource*>(&source));
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::AddListener(const AudioListener& listener) {
    Ref<AudioListener> ref(const_cast<AudioListener*>(&listener));
    if (std::find(listeners_.begin(), listeners_.end(), ref) == listeners_.end()) listeners_.push_back(ref);
}

AudioListener* AudioSystem::listener() const { return active_.get(); }

const VoiceParams* AudioSystem::DeviceParams(uint64_t voiceId) const {
    auto it = device_.find(voiceId);
    return it == device_.end() ? nullptr : &it->second.params;
}

void AudioSystem::OnSceneActivated(const std::string&) { warnedNoListener_ = false; }

void AudioSystem::OnHoldChanged(bool held) {
    if (!held) return;
    PauseAllVoices();
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (paused) PauseAllVoices();
    backend_->SetSuspended(paused);
}

void AudioSystem::PauseAllVoices() {
    for (auto& [id, voice] : device_) {
        // Storing the flag as well as sending it matters: OnAudio compares against these params,
        // so a voice that should run again differs and gets its update.
        voice.params.paused = true;
        backend_->UpdateVoice(voice.handle, voice.params);
    }
    backend_->EndFrame();
}

void AudioSystem::OnAudio() {
    ++step_;

    // The ears: the first listener that is switched on.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    active_ = nullptr;
    for (const auto& l : listeners_)
        if (l->isActiveAndEnabled()) {
            active_ = l;
            break;
        }
    muted_ = !active_;
    Vector3 earPosition{0, 0, 0};
    Quaternion earTurn = math::Identity();
    if (active_) {
        earPosition = active_->transform().position();
        earTurn = glm::inverse(active_->transform().rotation());
    }

    const bool clockRuns = Time::timeScale > 0;
    // No increment here: a finished or dead source is overwritten by the last one, and the same
    // index is then looked at again.
    for (size_t i = 0; i < sources_.size();) {
        AudioSource* src = sources_[i].get();
        const auto* voices = src ? &src->voices() : nullptr;
        if (!voices || voices->empty()) {
            sources_[i] = sources_.back();
            sources_.pop_back();
            continue;
        }
        ++i;
        Vector3 where{0, 0, 0};
        float distanceGain = 1;
        if (src->spatial) {
            where = earTurn * (src->transform().position() - earPosition);
            distanceGain = src->DistanceGain(glm::length(where));
        }
        const float bus = src->music ? AudioListener::musicVolume : AudioListener::volume;
        const float sourceGain = std::clamp(src->volume, 0.f, 1.f) * distanceGain *
                                 (muted_ ? 0.f : std::clamp(bus, 0.f, 1.f));
        for (const AudioSource::Voice& v : *voices) {
            VoiceParams p;
            p.position = where;
            p.gain = sourceGain * v.volumeScale;
            p.loop = v.main && src->loop;
            // With timeScale at 0 a game-time voice pauses and its pitch stays at the plain rate
            // instead of 0; at 0.5 a voice of rate 1 plays at pitch 0.5. Real-time voices ignore
            // both.
            p.paused = !v.realTime && !clockRuns;
            // Slow motion slows the sound with the game, so the device keeps pace with the clock.
            p.pitch = v.rate * (v.realTime || !clockRuns ? 1.f : Time::timeScale);
            auto it = device_.find(v.id);
            if (it == device_.end()) {
                // Unheard voices wait off the device (it has only so many); they join, at their
                // current place in the clip, once they can be heard.
                if (p.gain <= 0) continue;
                const AudioBackend::Voice h = backend_->StartVoice(v.clip, v.position, p);
                // A zero handle means the device took no voice. Nothing is stored, so the next
                // step tries again from the position the voice has by then.
                if (h) device_.emplace(v.id, DeviceVoice{h, p, step_});
                continue;
            }
            // Stamped even when nothing changed or the gain is zero; otherwise the sweep below
            // would stop a voice that is still playing.
            it->second.seen = step_;
            if (!(it->second.params == p)) {
                backend_->UpdateVoice(it->second.handle, p);
                it->second.params = p;
            }
        }
    }

    // Voices that ended, were stopped or lost their source leave the device.
    std::erase_if(device_, [&](auto& entry) {
        if (entry.second.seen == step_) return false;
        backend_->StopVoice(entry.second.handle);
        return true;
    });
    backend_->EndFrame();

    if (listeners_.empty() && !sources_.empty() && !warnedNoListener_) {
        Log::Warning("audio", "no AudioListener in the scene: nothing is heard");
        warnedNoListener_ = true;
    }
}

}  // namespace engine
