#pragma once
// ZombieSound: a zombie's idle voice for any object (a menu figure, a body that must keep groaning):
// every 6 to 15 seconds one of two groans, unless the object's source is already playing.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {
class AudioSource;
}

namespace game {

class ZombieSound : public engine::Component {
public:
    engine::Asset<engine::AudioClip> zombieSound1;
    engine::Asset<engine::AudioClip> zombieSound2;

    static void Describe(engine::Schema<ZombieSound>& s);
    void Start() override;
    engine::Routine PlaySound();

private:
    engine::Ref<engine::AudioSource> aSource;
};

}  // namespace game
