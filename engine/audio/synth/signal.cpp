#include "engine/audio/synth/signal.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/filter.h"

namespace engine::synth {

void Signal::Mix(const Signal& other, float atSeconds, float gain) {
    const size_t start = index(atSeconds);
    for (size_t i = 0; i < other.size() && start + i < s_.size(); ++i) s_[start + i] += other.s_[i] * gain;
}

float Signal::Peak() const {
    float p = 0;
    for (float v : s_) p = std::max(p, std::abs(v));
    return p;
}

void Signal::RemoveDc() {
    OnePole dc(18.f, rate_);
    for (float& v : s_) v = dc.Highpass(v);
}

void Signal::Normalize(float peak) {
    const float p = Peak();
    if (p <= 0) return;
    const float g = peak / p;
    for (float& v : s_) v *= g;
}

void Signal::TrimTail() {
    // Below -66 dB of the loudest sample nothing is heard over a game; a clip that runs on in
    // silence only keeps its source "playing" for longer.
    const float floor = Peak() * 0.0005f;
    size_t last = s_.size();
    while (last > 0 && std::abs(s_[last - 1]) <= floor) --last;
    s_.resize(std::min(s_.size(), last + index(0.005f)));
}

void Signal::Finish(float peak, float fadeInSeconds, float fadeOutSeconds) {
    RemoveDc();
    TrimTail();
    const size_t in = std::min(s_.size(), index(fadeInSeconds));
    for (size_t i = 0; i < in; ++i) s_[i] *= static_cast<float>(i) / in;
    const size_t out = std::min(s_.size(), index(fadeOutSeconds));
    for (size_t i = 0; i < out; ++i) s_[s_.size() - 1 - i] *= static_cast<float>(i) / out;
    Normalize(peak);
}

void Signal::FinishLoop(float peak, float crossfadeSeconds) {
    RemoveDc();
    const size_t x = std::min(s_.size() / 2, index(crossfadeSeconds));
    const size_t loop = s_.size() - x;
    // Equal-power blend: the tail running past the loop end fades out over the loop's first x
    // samples while the start fades in, so the sample after the loop's last is its first.
    for (size_t i = 0; i < x; ++i) {
        const float t = (i + 0.5f) / x;
        const float in = std::sin(t * 1.5707963f);
        const float outGain = std::cos(t * 1.5707963f);
        s_[i] = s_[i] * in + s_[loop + i] * outGain;
    }
    s_.resize(loop);
    Normalize(peak);
}

}  // namespace engine::synth
