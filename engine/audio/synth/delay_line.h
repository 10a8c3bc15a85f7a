#pragma once
// A fixed delay with feedback and damping: echoes off buildings and the reverberant tail of shots.
#include <cstddef>
#include <vector>

namespace engine::synth {

class DelayLine {
public:
    // delay in seconds (> 0); feedback 0..<1; damping 0..1 (share of high end lost per echo).
    DelayLine(float delaySeconds, float feedback, float damping, float sampleRate);
    // Returns the delayed signal (the echo only) and feeds x in.
    float Process(float x) {
        const float out = buffer_[pos_];
        lp_ += (1.f - damping_) * (out - lp_);
        buffer_[pos_] = x + lp_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    float feedback_, damping_;
    float lp_ = 0;
};

}  // namespace engine::synth
