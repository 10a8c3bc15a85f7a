#pragma once
// Amplitude and parameter shapes over time.
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine::synth {

// Straight lines through (seconds, level) points; before the first point its level, after the last
// point its level. Points must be in time order.
class Envelope {
public:
    Envelope(std::initializer_list<std::pair<float, float>> points) : points_(points) {}
    // Fastest when asked in rising time order (it remembers the last segment), so an envelope
    // belongs to one recipe run at a time.
    float At(float t) const;
    float end() const { return points_.empty() ? 0 : points_.back().first; }

private:
    std::vector<std::pair<float, float>> points_;
    mutable size_t segment_ = 1;
};

// exp(-t / tau) one sample at a time, by multiplication.
class Decay {
public:
    Decay(float tauSeconds, float sampleRate, float start = 1.f)
        : value_(start), factor_(std::exp(-1.f / (tauSeconds * sampleRate))) {}
    float Next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }

private:
    float value_;
    float factor_;
};

}  // namespace engine::synth
