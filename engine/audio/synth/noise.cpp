#include "engine/audio/synth/noise.h"

#include "engine/audio/synth/oscillator.h"

namespace engine::synth {

float SmoothRandom::Next() {
    phase_ += step_;
    if (phase_ >= 1.f) {
        phase_ -= 1.f;
        from_ = to_;
        to_ = noise_.White();
    }
    // Half a cosine from 0 to 1: no corners at the targets.
    const float ease = 0.5f - 0.5f * FastCos(phase_ * 0.5f);
    return from_ + (to_ - from_) * ease;
}

}  // namespace engine::synth
