#pragma once
// GrenadeFuse: makes a live grenade read as live: its lamp flashes and its fuse ticks, slowly at
// the throw and ever faster as the blast comes near, and both stop when the grenade has exploded.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {
class AudioSource;
}

namespace game {

class Grenade;

class GrenadeFuse : public engine::Component {
public:
    engine::Ref<engine::GameObject> lamp;  // shown for a flash at every tick
    engine::Asset<engine::AudioClip> tickSound;
    float firstInterval = 0.5f;  // seconds between ticks at the throw, > 0
    float lastInterval = 0.1f;   // seconds between ticks at the end of the fuse, > 0
    float flash = 0.06f;         // seconds the lamp stays lit, >= 0

    static void Describe(engine::Schema<GrenadeFuse>& s);
    void Start() override;
    void Update() override;

    int ticks() const { return ticks_; }

private:
    engine::Ref<Grenade> grenade_;
    engine::Ref<engine::AudioSource> source_;
    float age_ = 0;
    float nextTick_ = 0;
    float lampOff_ = 0;
    int ticks_ = 0;
};

}  // namespace game
