#pragma once
// A mono buffer being synthesised, with the finishing steps every sound goes through.
#include <cstddef>
#include <vector>

namespace engine::synth {

class Signal {
public:
    Signal(float sampleRate, float seconds) : rate_(sampleRate), s_(static_cast<size_t>(seconds * sampleRate), 0.f) {}

    float rate() const { return rate_; }
    size_t size() const { return s_.size(); }
    float seconds() const { return s_.size() / rate_; }
    float& operator[](size_t i) { return s_[i]; }
    float operator[](size_t i) const { return s_[i]; }
    float time(size_t i) const { return i / rate_; }
    size_t index(float seconds) const { return seconds <= 0 ? 0 : static_cast<size_t>(seconds * rate_); }
    std::vector<float>& samples() { return s_; }
    const std::vector<float>& samples() const { return s_; }

    // Adds `other` (same rate) starting at `atSeconds`, scaled by gain; what runs past the end is cut.
    void Mix(const Signal& other, float atSeconds, float gain = 1.f);
    float Peak() const;

    // The last steps of a one-shot sound: remove any DC offset, cut a silent tail, fade in over `fadeInSeconds` (no
    // click at the start) and out over `fadeOutSeconds` (no click at the end), then scale so the
    // loudest sample is `peak` (0..1; below 1 so nothing clips on the device).
    void Finish(float peak, float fadeInSeconds = 0.0005f, float fadeOutSeconds = 0.01f);
    // For looping sounds (ambience): the buffer must hold the loop plus `crossfadeSeconds` extra; the
    // extra is blended into the start and dropped, so the loop point is seamless. Then scaled to peak.
    void FinishLoop(float peak, float crossfadeSeconds);

private:
    void RemoveDc();
    void TrimTail();
    void Normalize(float peak);
    float rate_;
    std::vector<float> s_;
};

}  // namespace engine::synth
