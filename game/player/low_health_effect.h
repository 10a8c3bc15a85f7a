#pragma once
// LowHealthEffect: on the HUD, frames the screen in dark red while health is below lowHealth: a
// vignette that leaves the middle and the buttons clear and pulses with a heartbeat, played on the
// player's audio source, that quickens and deepens as health falls. After death the frame stays,
// still, and the heart stops.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace game {

class PlayerHealth;

class LowHealthEffect : public engine::Component {
public:
    engine::Ref<PlayerHealth> playerHealth;
    engine::Ref<engine::Image> vignette;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> heartbeatSound;
    float lowHealth = 25;    // health points below which the frame shows, > 0
    float slowBeat = 1.0f;   // seconds between beats just below lowHealth, > 0
    float fastBeat = 0.55f;  // seconds between beats near no health, > 0
    float maxAlpha = 0.8f;   // the frame's opacity at a beat near no health, 0..1

    static void Describe(engine::Schema<LowHealthEffect>& s);
    void Start() override;
    void Update() override;

    // The frame's opacity `sinceBeat` seconds after a beat at health fraction `low` (0 = none left,
    // 1 = at lowHealth): a double swell, lub and dub, over a floor that deepens as health falls.
    float AlphaAt(float low, float sinceBeat) const;
    int beats() const { return beats_; }

private:
    float sinceBeat_ = 0;
    bool showing_ = false;
    int beats_ = 0;
};

}  // namespace game
