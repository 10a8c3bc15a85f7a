#pragma once
// Phase-accumulating oscillators. The frequency may change every sample (pitch sweeps, vibrato).
#include <array>
#include <cmath>

namespace engine::synth {

inline constexpr float kTwoPi = 6.283185307179586f;

namespace detail {
inline constexpr int kSineTableSize = 4096;
// One cycle of sine, worked out by the compiler (a Taylor series on -pi..pi), plus a guard entry.
constexpr std::array<float, kSineTableSize + 1> MakeSineTable() {
    std::array<float, kSineTableSize + 1> t{};
    constexpr double kPi = 3.141592653589793;
    for (int i = 0; i <= kSineTableSize; ++i) {
        double x = 2 * kPi * i / kSineTableSize;
        if (x > kPi) x -= 2 * kPi;
        double term = x, sum = x;
        for (int n = 1; n < 20; ++n) {
            term *= -x * x / ((2 * n) * (2 * n + 1));
            sum += term;
        }
        t[i] = static_cast<float>(sum);
    }
    return t;
}
inline constexpr std::array<float, kSineTableSize + 1> kSineTable = MakeSineTable();
}  // namespace detail

// sin(2 pi x) and cos(2 pi x) for a phase x in cycles, from a table: synthesis calls these millions
// of times at start-up and the table is several times faster than std::sin, at an error near 1e-6.
inline float FastSin(float cycles) {
    // The fractional part by truncation: floor() is a library call on baseline x86-64.
    float x = cycles - static_cast<float>(static_cast<int>(cycles));
    if (x < 0.f) x += 1.f;
    x *= detail::kSineTableSize;
    int i = static_cast<int>(x);
    if (i >= detail::kSineTableSize) i = detail::kSineTableSize - 1;
    const float f = x - static_cast<float>(i);
    return detail::kSineTable[i] + (detail::kSineTable[i + 1] - detail::kSineTable[i]) * f;
}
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
        // Frequencies stay in 0..rate, so one wrap is enough (and much cheaper than floor()).
        if (phase_ >= 1.f) phase_ -= 1.f;
        if (phase_ < 0.f) phase_ += 1.f;
        return p;
    }
    float invRate_;
    float phase_;
};

}  // namespace engine::synth
