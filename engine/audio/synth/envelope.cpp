/*
 * Evaluates a piecewise-linear curve, scanning forward from the segment found last time.
 */
#include "engine/audio/synth/envelope.h"

namespace engine::synth {

float Envelope::At(float t) const {
    if (points_.empty()) return 0;
    if (t <= points_.front().first) return points_.front().second;
    // A time before the remembered segment restarts the scan at 1, since point 0 has no left
    // neighbour.
    if (segment_ >= points_.size() || t < points_[segment_ - 1].first) segment_ = 1;
    for (size_t i = segment_; i < points_.size(); ++i) {
        const auto& [t1, v1] = points_[i];
        if (t < t1) {
            segment_ = i;
            const auto& [t0, v0] = points_[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return points_.back().second;
}

}  // namespace engine::synth
