/*
 * Plays voices on a fixed pool of OpenAL sources, created once in Open and reused. StartVoice
 * takes a free slot, attaches the clip's cached buffer and returns a handle made of slot number
 * and generation; the other voice calls look that handle up and do nothing, or report zero or
 * false, when it is stale. Impl holds the device, context, slots and buffers, and its context is
 * made current before a voice call touches OpenAL. OpenAudioDevice falls back to the silent back
 * end when Open fails.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

struct OpenAlBackend::Impl {
    struct Slot {
        ALuint source = 0;
        // Counts the uses of the slot, so a handle from an earlier use no longer matches after the
        // slot is taken again.
        uint16_t generation = 0;
        bool busy = false;
        bool pausedByUs = false;  // paused for a stopped game clock; resumed when it runs again
    };
    struct Buffer {
        ALuint buffer = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the samples' owner alive with the buffer
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Slot> slots;
    std::unordered_map<uint64_t, Buffer> buffers;

    // OpenAL calls act on the current context, so this comes before them; the check avoids
    // needless switches.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    // The low 16 bits hold the slot number plus one, the rest the generation: 0x00030002 means
    // slots[1] in its third use. Zero and numbers past the pool give null, as does a slot that is
    // free or has been taken again since.
    Slot* Find(Voice v) {
        const uint32_t index = (v & 0xFFFF);
        if (index == 0 || index > slots.size()) return nullptr;
        Slot& s = slots[index - 1];
        return (s.busy && s.generation == (v >> 16)) ? &s : nullptr;
    }
    const Slot* Find(Voice v) const { return const_cast<Impl*>(this)->Find(v); }

    // A failed upload returns 0 and is not cached, so a later start of the clip tries again. A
    // cached buffer is shared by the voices of that clip id.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.buffer;
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, clip->data().data(), static_cast<ALsizei>(clip->samples() * sizeof(int16_t)),
                     clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            if (b) alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[clip->id()] = {b, clip};
        return b;
    }

    static void Apply(ALuint src, const VoiceParams& p) {
        // OpenAL's axes are right-handed (forward is -z); ours are left-handed (forward is +z).
        alSource3f(src, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(src, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
        // OpenAL accepts no pitch of zero or below, so the lower bound keeps very slow playback
        // valid.
        alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.f));
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const char* deviceName) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName);
    if (!impl->device) return nullptr;
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context) {
        alcCloseDevice(impl->device);
        return nullptr;
    }
    alcMakeContextCurrent(impl->context);
    // Clears any earlier error, which the check in the loop below would otherwise blame on the
    // first source.
    alGetError();
    alDistanceModel(AL_NONE);  // the system computes loudness over distance itself
    alDopplerFactor(0.f);
    alListener3f(AL_POSITION, 0, 0, 0);
    // Forward is -z and up is +y, matching the flipped z that Apply sends.
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.f);
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        // The device may offer fewer than kMaxVoices; the pool then keeps what was created so far.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
        impl->slots.push_back({s, 0, false, false});
    }
    if (impl->slots.empty()) {
        // The context must stop being current before it is destroyed, and be destroyed before its
        // device is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    const ALCchar* openedName = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    Log::Info("audio", std::string("OpenAL device '") + (openedName ? openedName : "?") + "' with " +
                           std::to_string(impl->slots.size()) + " voices");
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

void OpenAlBackend::SetSuspended(bool suspended) {
    // OpenAL Soft's device pause stops the mixer and the output stream (Android's and iOS's
    // audio session included); without it the paused voices at least make no sound.
    if (!alcIsExtensionPresent(impl_->device, "ALC_SOFT_pause_device")) return;
    const char* name = suspended ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    // The pause and resume functions share one signature, so a single pointer type serves both.
    auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(impl_->device, name));
    if (call) call(impl_->device);
}

OpenAlBackend::~OpenAlBackend() {
    impl_->MakeCurrent();
    for (auto& s : impl_->slots) {
        // Sources go first: OpenAL refuses to delete a buffer that is still attached to a source.
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (auto& [id, b] : impl_->buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

AudioBackend::Voice OpenAlBackend::StartVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                                              const VoiceParams& p) {
    // Zero means no voice was started: the clip is missing or empty, the pool is full, or OpenAL
    // reported an error.
    if (!clip || clip->samples() == 0) return 0;
    impl_->MakeCurrent();
    auto it = std::find_if(impl_->slots.begin(), impl_->slots.end(), [](const Impl::Slot& s) { return !s.busy; });
    if (it == impl_->slots.end()) return 0;
    const ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return 0;
    // Drops stale errors so the check after the setup reflects these calls only.
    alGetError();
    alSourcei(it->source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(it->source, p);
    // Set before play, the offset is applied when the source starts.
    alSourcef(it->source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, offsetSeconds)));
    // A voice that begins paused is not played here; the flag lets UpdateVoice make its first play
    // later.
    it->pausedByUs = p.paused;
    if (!p.paused) alSourcePlay(it->source);
    if (alGetError() != AL_NO_ERROR) {
        alSourceStop(it->source);
        alSourcei(it->source, AL_BUFFER, 0);
        return 0;
    }
    // Taken only after OpenAL accepted the setup, so a failure leaves the slot free.
    it->busy = true;
    ++it->generation;
    // Counting from one keeps the handle non-zero even when the generation wraps round to 0 after
    // 65535.
    const uint32_t index = static_cast<uint32_t>(it - impl_->slots.begin()) + 1;
    return (static_cast<uint32_t>(it->generation) << 16) | index;
}

void OpenAlBackend::UpdateVoice(Voice v, const VoiceParams& p) {
    Impl::Slot* s = impl_->Find(v);
    if (!s) return;
    impl_->MakeCurrent();
    Impl::Apply(s->source, p);
    // Play and pause are sent on a change only, because alSourcePlay on a source already playing
    // would start it over.
    if (p.paused && !s->pausedByUs) {
        alSourcePause(s->source);
        s->pausedByUs = true;
    } else if (!p.paused && s->pausedByUs) {
        // A voice paused before it ever started keeps its start offset for this first play.
        alSourcePlay(s->source);
        s->pausedByUs = false;
    }
}

void OpenAlBackend::StopVoice(Voice v) {
    Impl::Slot* s = impl_->Find(v);
    if (!s) return;
    impl_->MakeCurrent();
    alSourceStop(s->source);
    // Detaches the buffer, which itself stays cached for the next start.
    alSourcei(s->source, AL_BUFFER, 0);
    s->busy = false;
    s->pausedByUs = false;
}

// A sound that ran to its end yields false although its slot stays busy until StopVoice.
bool OpenAlBackend::IsVoiceAudible(Voice v) const {
    const Impl::Slot* s = impl_->Find(v);
    if (!s) return false;
    impl_->MakeCurrent();
    ALint state = 0;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlBackend::VoiceGain(Voice v) const {
    const Impl::Slot* s = impl_->Find(v);
    if (!s) return 0;
    impl_->MakeCurrent();
    ALfloat g = 0;
    alGetSourcef(s->source, AL_GAIN, &g);
    return g;
}

int OpenAlBackend::voiceCapacity() const { return static_cast<int>(impl_->slots.size()); }

// Paused and finished voices count too, until StopVoice frees them.
int OpenAlBackend::voicesInUse() const {
    return static_cast<int>(
        std::count_if(impl_->slots.begin(), impl_->slots.end(), [](const Impl::Slot& s) { return s.busy; }));
}

// Never returns null, so the caller needs no special case for a machine without sound.
std::unique_ptr<AudioBackend> OpenAudioDevice(const char* deviceName) {
    if (auto al = OpenAlBackend::Open(deviceName)) return al;
    Log::Info("audio", "no sound device could be opened; the game runs silent");
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
