#pragma once
// Deterministic noise for the synthesiser. Every recipe seeds its own generator, so a sound is the
// same on every run and synthesis never touches the game's random numbers.
#include <cstdint>

namespace engine::synth {

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t NextBits() {  // xorshift32
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // White noise in -1..1.
    float White() { return static_cast<float>(static_cast<int32_t>(NextBits())) * (1.f / 2147483648.f); }
    // Uniform in lo..hi.
    float Range(float lo, float hi) {
        return lo + (hi - lo) * (static_cast<float>(NextBits() >> 8) * (1.f / 16777216.f));
    }

private:
    uint32_t state_;
};

// Noise that wanders smoothly: a new random target every `1 / rateHz` seconds, eased towards with a
// cosine, for pitch wobble, gusts of wind and slow modulation.
class SmoothRandom {
public:
    SmoothRandom(uint32_t seed, float rateHz, float sampleRate)
        : noise_(seed), step_(rateHz / sampleRate), from_(noise_.White()), to_(noise_.White()) {}
    float Next() {  // -1..1
        phase_ += step_;
        if (phase_ >= 1.f) {
            phase_ -= 1.f;
            from_ = to_;
            to_ = noise_.White();
        }
        // Smoothstep between targets: no corners, and cheap enough to run on every sample.
        const float ease = phase_ * phase_ * (3.f - 2.f * phase_);
        return from_ + (to_ - from_) * ease;
    }

private:
    Noise noise_;
    float step_;
    float phase_ = 0;
    float from_, to_;
};

}  // namespace engine::synth
