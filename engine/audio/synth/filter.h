#pragma once
// Filters for the synthesiser: a one-pole smoother and a state-variable filter whose cutoff may
// sweep while it runs (recipes retune it every few samples; tuning costs a tan()).
#include <cmath>

namespace engine::synth {

// One-pole low-pass (and the matching high-pass), 6 dB per octave.
class OnePole {
public:
    OnePole(float cutoffHz, float sampleRate) { SetCutoff(cutoffHz, sampleRate); }
    void SetCutoff(float hz, float sampleRate) { a_ = 1.f - std::exp(-6.2831853f * hz / sampleRate); }
    float Lowpass(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }
    float Highpass(float x) { return x - Lowpass(x); }

private:
    float a_ = 1;
    float y_ = 0;
};

// Topology-preserving state-variable filter (12 dB per octave), stable under fast cutoff changes.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Svf(float cutoffHz, float q, float sampleRate) : rate_(sampleRate) { SetCutoff(cutoffHz, q); }
    // Cutoff is kept below 0.45 of the sample rate; q > 0 (0.707 flat, higher rings).
    void SetCutoff(float hz, float q);
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.f * v1 - ic1_;
        ic2_ = 2.f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float Lowpass(float x) { return Process(x).low; }
    float Bandpass(float x) { return Process(x).band; }
    float Highpass(float x) { return Process(x).high; }

private:
    float rate_;
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Soft saturation: linear near 0, approaching +-1; gives shots and roars their weight without
// hard clipping.
inline float SoftClip(float x) {
    if (x > 3.f) return 1.f;
    if (x < -3.f) return -1.f;
    const float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);  // Pade approximation of tanh
}

}  // namespace engine::synth
