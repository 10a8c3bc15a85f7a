/*
 * Samples keyed curves at a clip time and turns unwrapped playback times into clip times and root
 * motion. RootDelta cuts a span of playback at the loop ends, RootSegment measures each piece from
 * two samples of the root curve, and the pieces are chained. No call changes the clip. Key times
 * must be strictly increasing, since both the search and the division between two keys rely on it.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Index i such that times[i] <= t < times[i + 1]; the caller handles the ends.
size_t Segment(const std::vector<float>& times, float t) {
    // The first time after t, less one: with times 0, 1, 2 and t = 1 that is index 1. A t before
    // the first key would underflow.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<size_t>(it - times.begin()) - 1;
}
}  // namespace

Quaternion BoneCurve::SampleRotation(float t) const {
    const size_t n = rotations.size();
    // Needs at least one key, so ask hasRotation() first. These two early returns also ensure that
    // key i + 1 exists below.
    if (n == 1 || t <= rotationTimes.front()) return rotations.front();
    if (t >= rotationTimes.back()) return rotations.back();
    const size_t i = Segment(rotationTimes, t);
    const float f = (t - rotationTimes[i]) / (rotationTimes[i + 1] - rotationTimes[i]);
    return glm::slerp(rotations[i], rotations[i + 1], f);
}

Vector3 BoneCurve::SamplePosition(float t) const {
    const size_t n = positions.size();
    if (n == 1 || t <= positionTimes.front()) return positions.front();
    if (t >= positionTimes.back()) return positions.back();
    const size_t i = Segment(positionTimes, t);
    const float f = (t - positionTimes[i]) / (positionTimes[i + 1] - positionTimes[i]);
    return glm::mix(positions[i], positions[i + 1], f);
}

void RootCurve::Sample(float t, Vector3& position, float& yaw) const {
    if (times.empty()) {
        position = Vector3(0);
        yaw = 0;
        return;
    }
    if (times.size() == 1 || t <= times.front()) {
        position = positions.front();
        yaw = yaws.front();
        return;
    }
    if (t >= times.back()) {
        position = positions.back();
        yaw = yaws.back();
        return;
    }
    const size_t i = Segment(times, t);
    const float f = (t - times[i]) / (times[i + 1] - times[i]);
    position = glm::mix(positions[i], positions[i + 1], f);
    // Plain degrees without wrapping: keys 350 and 370 turn 20 to the right, keys 350 and 10 turn
    // 340 to the left.
    yaw = yaws[i] + (yaws[i + 1] - yaws[i]) * f;
}

int AnimationClip::FindBone(std::string_view path) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].path == path) return static_cast<int>(i);
    return -1;
}

float AnimationClip::LocalTime(double t) const {
    if (t <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(t, length));
    // With length 2, t = 5 gives 1 and t = 4 gives 0, so a loop's exact end shows its start. The
    // length must not be zero.
    const double w = std::fmod(t, static_cast<double>(length));
    return static_cast<float>(w);
}

void AnimationClip::RootSegment(float a, float b, Vector3& position, float& yaw) const {
    Vector3 pa, pb;
    float ya, yb;
    root.Sample(a, pa, ya);
    root.Sample(b, pb, yb);
    // The curve is in the clip's start frame; the object faces yaw `ya` of it at `a`.
    position = glm::inverse(math::AngleAxis(ya, math::kUp)) * (pb - pa);
    yaw = yb - ya;
}

void AnimationClip::RootDelta(double from, double to, Vector3& position, float& yaw) const {
    position = Vector3(0);
    yaw = 0;
    if (root.empty() || to <= from) return;
    // Compose segments of at most one loop each: after each, the next one is in the turned frame.
    auto add = [&](float a, float b) {
        Vector3 p;
        float y;
        RootSegment(a, b, p, y);
        // Here yaw is still the turn before this piece, so it grows only afterwards. Two loops of
        // 1 m forward and 90 degrees right end 1 m forward and 1 m right.
        position += math::AngleAxis(yaw, math::kUp) * p;
        yaw += y;
    };
    if (!loop) {
        add(LocalTime(from), LocalTime(to));
        return;
    }
    const double L = length;
    int64_t k0 = static_cast<int64_t>(std::floor(from / L));
    const int64_t k1 = static_cast<int64_t>(std::floor(to / L));
    // Length 2, from 3 to 7: k0 = 1, k1 = 3 and a = 1, so the pieces are 1 to 2, 0 to 2 and 0 to
    // 1.
    const float a = static_cast<float>(from - static_cast<double>(k0) * L);
    if (k0 == k1) {
        add(a, static_cast<float>(to - static_cast<double>(k1) * L));
        return;
    }
    add(a, length);
    int loops = 0;
    // Whole loops past the cap are dropped from the motion; the first and last pieces still count.
    for (++k0; k0 < k1 && loops < kMaxLoopsPerFrame; ++k0, ++loops) add(0, length);
    add(0, static_cast<float>(to - static_cast<double>(k1) * L));
}

}  // namespace engine
