#pragma once
// A clip (assets/clips/<name>.json): keyed local rotations and positions per bone path, an optional
// root-motion curve, a length, a loop flag and events that call methods by name. The file format
// and its authoring helpers are described in clip_reader.h.
//
// Playback time is kept unwrapped (a looping clip at 2.5 lengths is in its third loop), in seconds of
// clip time. Event timing: an event fires once each time playback crosses its time, that is when
// its time lies in (previous time, new time] of a frame; an event at time 0 fires when the clip
// starts (the first frame the state plays); an event at the clip's length fires when a one-shot
// clip ends, and for a looping clip at the end of every loop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

// Rotation and position keys of one bone, in the bone's parent space. Times are strictly increasing
// within each channel; a channel without keys leaves that part of the bone alone.
struct BoneCurve {
    std::string path;  // below the rig root: "Hips/Spine/Head"
    std::vector<float> rotationTimes;
    std::vector<Quaternion> rotations;
    std::vector<float> positionTimes;
    std::vector<Vector3> positions;

    bool hasRotation() const { return !rotations.empty(); }
    bool hasPosition() const { return !positions.empty(); }
    Quaternion SampleRotation(float t) const;  // spherical between keys, held outside them
    Vector3 SamplePosition(float t) const;     // linear between keys, held outside them
};

// Motion of the animated object itself, in its facing frame at the clip's start: position in metres
// (+z forward, +x right) and yaw in degrees (positive turns right).
struct RootCurve {
    std::vector<float> times;
    std::vector<Vector3> positions;
    std::vector<float> yaws;
    bool empty() const { return times.empty(); }
    void Sample(float t, Vector3& position, float& yaw) const;
};

struct ClipEvent {
    float time = 0;  // seconds, 0..length
    std::string method;
    Arg arg;
};

class AnimationClip {
public:
    std::string name;
    std::string file;  // "clips/zombie_walk.json", for messages
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<BoneCurve> bones;
    RootCurve root;
    std::vector<ClipEvent> events;  // sorted by time

    static constexpr double kTimeEpsilon = 1e-5;    // seconds; events this close to a frame's end belong to it
    static constexpr int kMaxLoopsPerFrame = 1000;  // a pathological frame fires no more loops than this

    int FindBone(std::string_view path) const;  // index in bones, or -1
    // Time within the clip for an unwrapped playback time: wrapped for loops, clamped otherwise.
    float LocalTime(double playbackTime) const;
    // Every event crossed by playback going from `from` to `to` (unwrapped, to >= from), in order,
    // across loops; with `started` also the events at time 0 (the frame the clip starts).
    template <class F>
    void ForEachEventCrossed(double from, double to, bool started, F&& fn) const;
    // Root motion between two unwrapped playback times, in the facing frame at `from`.
    void RootDelta(double from, double to, Vector3& position, float& yaw) const;

private:
    void RootSegment(float a, float b, Vector3& position, float& yaw) const;
};

template <class F>
void AnimationClip::ForEachEventCrossed(double from, double to, bool started, F&& fn) const {
    if (events.empty()) return;
    if (started)
        for (const ClipEvent& e : events)
            if (e.time <= kTimeEpsilon) fn(e);
    if (to <= from) return;
    const double L = length;
    if (!loop) {
        const double hi = std::min(to, L);
        for (const ClipEvent& e : events)
            if (e.time > from + kTimeEpsilon && e.time <= hi + kTimeEpsilon) fn(e);
        return;
    }
    // Loop k covers event times e + k * L.
    const int64_t first = static_cast<int64_t>(std::floor((from + kTimeEpsilon) / L));
    int64_t last = static_cast<int64_t>(std::floor((to + kTimeEpsilon) / L));
    if (last - first > kMaxLoopsPerFrame) last = first + kMaxLoopsPerFrame;
    for (int64_t k = first; k <= last; ++k) {
        const double base = static_cast<double>(k) * L;
        for (const ClipEvent& e : events) {
            const double t = base + e.time;
            if (t > from + kTimeEpsilon && t <= to + kTimeEpsilon) fn(e);
        }
    }
}

}  // namespace engine
