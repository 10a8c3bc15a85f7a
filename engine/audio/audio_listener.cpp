/*
 * Registers the listener with the audio system on waking, if one exists.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

void AudioListener::Awake() {
    if (AudioSystem* sys = AudioSystem::Find()) sys->AddListener(*this);
}

}  // namespace engine
