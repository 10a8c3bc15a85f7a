/*
 * Turns the player's health into the opacity of a vignette and the timing of a heartbeat sound.
 * Update reads the health and death flag from PlayerHealth, switches the vignette when the low
 * state changes, advances a beat clock and passes the health fraction and that clock to AlphaAt.
 * Without the health component or the vignette, Update does nothing, sound included.
 */
#include "game/player/low_health_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/player/player_health.h"

namespace game {

void LowHealthEffect::Describe(engine::Schema<LowHealthEffect>& s) {
    auto positive = [](const char* what) {
        return [what](const float& v, engine::ReadContext& c) {
            // Negating the comparison reports NaN as well as zero and negatives; lowHealth is used
            // as a divisor in Update.
            if (!(v > 0)) c.Error(std::string(what) + " must be above 0");
        };
    };
    s.Field("playerHealth", &LowHealthEffect::playerHealth)
        .Field("vignette", &LowHealthEffect::vignette)
        .Field("audioSource", &LowHealthEffect::audioSource)
        .Field("heartbeatSound", &LowHealthEffect::heartbeatSound)
        .Field("lowHealth", &LowHealthEffect::lowHealth, positive("lowHealth"))
        .Field("slowBeat", &LowHealthEffect::slowBeat, positive("slowBeat"))
        .Field("fastBeat", &LowHealthEffect::fastBeat, positive("fastBeat"))
        .Field("maxAlpha", &LowHealthEffect::maxAlpha);
}

void LowHealthEffect::Start() {
    if (engine::Image* v = vignette.get()) v->gameObject().SetActive(false);
}

float LowHealthEffect::AlphaAt(float low, float sinceBeat) const {
    low = std::clamp(low, 0.f, 1.f);
    // The two sounds of the heartbeat clip: the first at 0, the second 0.19 s later.
    auto swell = [](float t) { return t < 0 ? 0.f : std::exp(-t / 0.11f); };
    const float pulse = std::min(1.f, swell(sinceBeat) + 0.7f * swell(sinceBeat - 0.19f));
    // With maxAlpha 0.8, low 1 gives depth 0.55, so opacity is 0.44 on the beat and sinks towards
    // 0.22; low 0 runs from 0.8 towards 0.4.
    const float depth = 0.55f + 0.45f * (1 - low);
    return maxAlpha * depth * (0.5f + 0.5f * pulse);
}

void LowHealthEffect::Update() {
    PlayerHealth* ph = playerHealth.get();
    engine::Image* v = vignette.get();
    if (!ph || !v) return;
    const bool low = ph->curHealth < lowHealth || ph->death;
    if (low != showing_) {
        showing_ = low;
        v->gameObject().SetActive(low);
        // The first beat comes at once: the player should feel the moment health runs low.
        sinceBeat_ = 1e9f;
    }
    if (!low) return;
    const float fraction = std::clamp(ph->curHealth / lowHealth, 0.f, 1.f);
    if (ph->death) {
        // So long after a beat the pulse is 0, which holds the frame steady at half of maxAlpha.
        v->color.a = AlphaAt(0, 1e9f);
        return;
    }
    sinceBeat_ += engine::Time::deltaTime;
    // With the default fields, 12.5 health is fraction 0.5 and gives 0.775 s between beats.
    const float interval = fastBeat + (slowBeat - fastBeat) * fraction;
    if (sinceBeat_ >= interval) {
        // A small overshoot carries into the next beat to keep the rhythm even; beyond two
        // intervals, as with the 1e9 start value, the clock restarts at 0 so missed beats don't
        // play in a burst.
        sinceBeat_ = sinceBeat_ > interval * 2 ? 0 : sinceBeat_ - interval;
        ++beats_;
        if (engine::AudioSource* a = audioSource.get(); a && heartbeatSound) a->PlayOneShot(heartbeatSound, 0.8f);
    }
    v->color.a = AlphaAt(fraction, sinceBeat_);
}

}  // namespace game
