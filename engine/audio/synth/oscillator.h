#pragma once
// Phase-accumulating oscillators. The frequency may change every sample (pitch sweeps, vibrato).
#include <cmath>

namespace engine::synth {

inline constexpr float kTwoPi = 6.283185307179586f;

// sin(2 pi x) and cos(2 pi x) for a phase x in cycles, from a table: synthesis calls these millions of
// times at start-up and the table is ~10x faster than std::sin at an error near 1e-5.
float FastSin(float cycles);
inline float FastCos(float cycles) { return FastSin(cycles + 0.25f); }

class Oscillator {
public:
    explicit Oscillator(float sampleRate, float startPhase = 0) : invRate_(1.f / sampleRate), phase_(startPhase) {}

    float Sine(float hz) { return FastSin(Advance(hz)); }
    // Naive saw and square: the recipes keep them low or filter them, so aliasing stays inaudible.
    float Saw(float hz) { return 2.f * Advance(hz) - 1.f; }
    float Square(float hz, float duty = 0.5f) { return Advance(hz) < duty ? 1.f : -1.f; }
    float Triangle(float hz) {
        const float p = Advance(hz);
        return p < 0.5f ? 4.f * p - 1.f : 3.f - 4.f * p;
    }
    float phase() const { return phase_; }

private:
    // Returns the phase before the step, so a fresh oscillator starts at its start phase.
    float Advance(float hz) {
        const float p = phase_;
        phase_ += hz * invRate_;
        phase_ -= std::floor(phase_);
        return p;
    }
    float invRate_;
    float phase_;
};

}  // namespace engine::synth
