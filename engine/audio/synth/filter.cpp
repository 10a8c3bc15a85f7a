/*
 * Turns cutoff and resonance into the coefficients Process runs on.
 */
#include "engine/audio/synth/filter.h"

namespace engine::synth {

void Svf::SetCutoff(float hz, float q) {
    // tan() blows up towards half the rate, so at 22050 Hz the cutoff stops near 9922 Hz.
    const float nyquistGuard = 0.45f * rate_;
    if (hz < 10.f) hz = 10.f;
    if (hz > nyquistGuard) hz = nyquistGuard;
    if (q < 0.05f) q = 0.05f;
    const float g = std::tan(3.14159265f * hz / rate_);
    k_ = 1.f / q;
    a1_ = 1.f / (1.f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

}  // namespace engine::synth
