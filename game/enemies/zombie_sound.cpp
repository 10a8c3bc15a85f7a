/*
 * Plays one of two clips at random intervals, from an endless routine that Start launches.
 */
#include "game/enemies/zombie_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace game {

void ZombieSound::Describe(engine::Schema<ZombieSound>& s) {
    s.Field("zombieSound1", &ZombieSound::zombieSound1)
        .Field("zombieSound2", &ZombieSound::zombieSound2)
        .Method("PlaySound", &ZombieSound::PlaySound);
}

void ZombieSound::Start() {
    aSource = GetComponent<engine::AudioSource>();
    StartRoutine(PlaySound());
}

engine::Routine ZombieSound::PlaySound() {
    for (;;) {
        // The upper bound is excluded, so the wait is a whole number of seconds from 6 to 15.
        co_await engine::WaitSeconds(static_cast<float>(engine::Random::Range(6, 16)));
        // A busy source skips this turn, and a new wait is drawn.
        if (engine::AudioSource* a = aSource.get(); a && !a->isPlaying()) {
            const bool second = engine::Random::Range(0, 2) == 1;
            a->PlayOneShot(second ? zombieSound2 : zombieSound1);
        }
    }
}

}  // namespace game
