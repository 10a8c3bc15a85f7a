/*
 * Holds a sound's samples as 16-bit integers, converts float samples into them and measures
 * loudness. Each constructed clip draws a new id from an atomic counter, so clips made on
 * different threads cannot share one.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      data_(std::move(samples)),
      id_(g_nextClipId++) {}

AudioClip AudioClip::FromFloat(std::string name, int frequency, const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        if (!(s == s)) s = 0;  // NaN from a broken recipe must not become a full-scale click
        s = s < -1.f ? -1.f : (s > 1.f ? 1.f : s);
        // Scaling by 32767 keeps both ends in range: -1 becomes -32767, and 0.5 gives 16383.5,
        // which rounds to 16384.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return AudioClip(std::move(name), frequency, std::move(pcm));
}

float AudioClip::Peak() const {
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (int16_t s : data_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.f;
}

float AudioClip::Rms() const {
    if (data_.empty()) return 0;
    double sum = 0;
    for (int16_t s : data_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / data_.size()) / 32767.0);
}

}  // namespace engine
