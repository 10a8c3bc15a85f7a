/*
 * Builds mechanical noises by summing short parts into a signal the caller owns. Each part starts
 * at a time in seconds, adds to what is already there, so parts may overlap, and is cut where the
 * buffer ends. They share one noise generator, so adding or reordering parts changes the noise in
 * those that follow.
 */
#include "engine/audio/synth/foley.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/oscillator.h"

namespace engine::synth {

void Foley::Click(float at, float hz, float amp, float decay) {
    const float rate = out_.rate();
    const size_t start = out_.index(at);
    // Seven decay times take the main ring down to e^-7, about 0.001, so stopping there is
    // inaudible; the default 0.012 s gives 0.084 s, and long decays are capped at 0.25 s.
    const size_t n = static_cast<size_t>(std::min(0.25f, decay * 7.f) * rate);
    Oscillator m1(rate), m2(rate, 0.3f), m3(rate, 0.7f);
    Decay d1(decay, rate), d2(decay * 0.7f, rate), d3(decay * 0.45f, rate), tick(0.0007f, rate);
    Svf bright(2500.f, 0.7f, rate);
    const size_t strikeSamples = static_cast<size_t>(0.006f * rate);
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) {
        const float ring = m1.Sine(hz) * d1.Next() + 0.6f * m2.Sine(hz * 1.59f) * d2.Next() +
                           0.35f * m3.Sine(hz * 2.31f) * d3.Next();
        // The strike is over within a few milliseconds; past that only the ring is worth computing.
        const float strike = i < strikeSamples ? bright.Highpass(noise_.White()) * tick.Next() : 0.f;
        out_[start + i] += amp * (0.55f * ring + strike);
    }
}

void Foley::Slide(float at, float duration, float f0, float f1, float amp) {
    const float rate = out_.rate();
    const size_t start = out_.index(at);
    const size_t n = static_cast<size_t>(duration * rate);
    // Leaves before the draw below, so an empty slide does not shift the noise of later parts.
    if (n == 0) return;
    Svf band(f0, 2.5f, rate);
    SmoothRandom grit(noise_.NextBits(), 90.f, rate);
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) {
        const float u = static_cast<float>(i) / n;
        // Retuning costs a tan(), so the sweep moves in steps of 16 samples.
        if ((i & 15) == 0) band.SetCutoff(f0 + (f1 - f0) * u, 2.5f);
        const float swell = FastSin(u * 0.5f);  // half a sine: rises and falls
        const float rough = 0.55f + 0.45f * std::abs(grit.Next());
        out_[start + i] += amp * 2.2f * band.Bandpass(noise_.White()) * swell * rough;
    }
}

void Foley::Thud(float at, float hz, float amp, float decay) {
    const float rate = out_.rate();
    const size_t start = out_.index(at);
    const size_t n = static_cast<size_t>(std::min(0.6f, decay * 6.f) * rate);
    Oscillator tone(rate);
    Decay body(decay, rate), drop(0.006f, rate), puffEnv(decay * 0.4f, rate);
    OnePole puff(hz * 4.f, rate);
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) {
        // The pitch starts at 1.6 times hz and settles within a few milliseconds: a 100 Hz knock
        // begins at 160 Hz.
        const float f = hz * (1.f + 0.6f * drop.Next());
        out_[start + i] += amp * (tone.Sine(f) * body.Next() + 0.8f * puff.Lowpass(noise_.White()) * puffEnv.Next());
    }
}

void Foley::Rattle(float at, float duration, int count, float hz, float amp) {
    for (int k = 0; k < count; ++k) {
        // Times are drawn unsorted, so loudness follows each click's time rather than k: full at
        // the start, 0.4 at the end.
        const float t = at + noise_.Range(0.f, duration);
        // Later pieces come quieter, as things settle.
        const float fade = 1.f - 0.6f * (t - at) / std::max(duration, 1e-3f);
        Click(t, hz * noise_.Range(0.8f, 1.25f), amp * fade * noise_.Range(0.5f, 1.f), 0.006f);
    }
}

}  // namespace engine::synth
