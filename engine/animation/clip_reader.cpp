/*
 * Builds an AnimationClip from parsed JSON. ReadAnimationClip reads the length and the loop flag
 * first, because key times, steady root motion and events are measured against the length and
 * bones take their cycle setting from the flag. Bones are read into temporary BoneSpec records and
 * finished in three passes: cycles are closed, mirrors copy their source, then phases shift the
 * keys. Root motion and events follow. Errors go to the ReadContext, reading continues where it
 * can, and the clip is returned only if no error was added.
 */
#include "engine/animation/clip_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr float kKeyEpsilon = 1e-4f;  // seconds; keys closer than this count as the same time

std::string Dump(const Json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// %g drops trailing zeros, so a length of 1.5 reads "1.5" in messages and not "1.500000".
std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

bool ReadFinite(const Json& j, float& out, ReadContext& c, std::string_view what) {
    if (!json::ToFloat(j, out)) {
        c.Error("expected " + std::string(what) + ", found " + Dump(j));
        return false;
    }
    return true;
}

// Each failure quotes the whole array, not the single component. out may be partly written by
// then, so callers must not use it after false.
bool ReadVec3(const Json& j, Vector3& out, ReadContext& c, std::string_view what) {
    if (!j.is_array() || j.size() != 3) {
        c.Error("expected " + std::string(what) + " [x, y, z], found " + Dump(j));
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        float f = 0;
        if (!json::ToFloat(j[static_cast<size_t>(i)], f)) {
            c.Error("expected " + std::string(what) + " [x, y, z], found " + Dump(j));
            return false;
        }
        out[i] = f;
    }
    return true;
}

// Key times: numbers in 0..length, strictly increasing.
bool ReadTimes(const Json& j, float length, std::vector<float>& out, ReadContext& c) {
    if (!j.is_array() || j.empty()) {
        c.Error("expected an array of key times in seconds, found " + Dump(j));
        return false;
    }
    bool ok = true;
    // Starts from an empty list, so the "must increase" test compares only keys of this array.
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Segment seg(c, i);
        float t = 0;
        if (!ReadFinite(j[i], t, c, "a time in seconds")) {
            ok = false;
            continue;
        }
        // A time slightly past the end is accepted as rounding and stored as the length: in a clip
        // of 1 s, 1.00005 becomes 1, while 1.01 is an error.
        if (t < 0 || t > length + kKeyEpsilon) {
            c.Error("key time " + Dump(j[i]) + " is outside the clip (0.." + Seconds(length) + " s)");
            ok = false;
        } else if (!out.empty() && t <= out.back()) {
            c.Error("key times must increase: " + Dump(j[i]) + " after " + Seconds(out.back()));
            ok = false;
        }
        // A time that failed a check is still added, so the following key is compared with its
        // neighbour in the file. The result is false in that case and the callers discard the
        // list.
        out.push_back(std::min(t, length));
    }
    return ok;
}

// Values of a channel: one [x, y, z] (a held value) or one per key time.
bool ReadValues(const Json& j, const std::vector<float>* times, std::vector<Vector3>& out, ReadContext& c,
                std::string_view what) {
    out.clear();
    // A null times means the bone gave no key times, so j itself is one vector, [x, y, z], and not
    // an array of vectors.
    if (!times) {
        Vector3 v;
        if (!ReadVec3(j, v, c, what)) return false;
        out.push_back(v);
        return true;
    }
    // The counts must agree because values and times are paired by index from here on; SampleKeys
    // reads both with the same i.
    if (!j.is_array() || j.size() != times->size()) {
        c.Error("expected " + std::to_string(times->size()) + " values " + std::string(what) +
                " [x, y, z], one per key time, found " + Dump(j));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Segment seg(c, i);
        Vector3 v;
        // Goes on after a bad vector so that each one is reported with its own index.
        ok &= ReadVec3(j[i], v, c, what);
        out.push_back(v);
    }
    return ok;
}

// Value of a keyed channel at time x. Both lists must be non-empty and of equal length. Before the
// first key and after the last one the end values hold; in between, mix blends the two
// neighbouring keys.
template <class V, class Mix>
V SampleKeys(const std::vector<float>& t, const std::vector<V>& v, float x, Mix mix) {
    if (v.size() == 1 || x <= t.front()) return v.front();
    if (x >= t.back()) return v.back();
    // upper_bound gives the first key later than x, so the one before it starts the interval. With
    // keys at 0, 0.5 and 1 and x = 0.6 it finds index 2, so i = 1 and the fraction is 0.1 / 0.5 =
    // 0.2. The two returns above ensure that i + 1 exists.
    const size_t i = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), x) - t.begin()) - 1;
    return mix(v[i], v[i + 1], (x - t[i]) / (t[i + 1] - t[i]));
}

// Closes a cycle: the first key's value again at the end.
template <class V>
void CloseCycle(std::vector<float>& times, std::vector<V>& values, float length) {
    // A single key is a held value and needs no closing. A last key already at the end is kept
    // with its own value. Otherwise, for a length of 1, keys at 0 and 0.5 gain a third at 1 with
    // the first key's value, so the loop blends back to its start.
    if (times.size() < 2 || times.back() >= length - kKeyEpsilon) return;
    times.push_back(length);
    values.push_back(values.front());
}

// The closed cycle f shifted to g(t) = f(t + phase * length).
template <class V, class Mix>
void ShiftCycle(std::vector<float>& times, std::vector<V>& values, float length, float phase, Mix mix) {
    // Expects the output of CloseCycle. Example with length 1, phase 0.25 and keys at 0, 0.5 and
    // 1: s is 0.25, the key at 0 wraps to 0.75, the one at 0.5 moves to 0.25, and the new keys at
    // 0 and 1 take the old value at 0.25, halfway between the first two keys.
    if (times.size() < 2) return;
    const float s = phase * length;
    // A shift by nothing or by a whole cycle changes nothing, so phase 1 acts like phase 0.
    if (s <= kKeyEpsilon || s >= length - kKeyEpsilon) return;
    std::vector<std::pair<float, V>> keys;
    bool atZero = false;
    for (size_t i = 0; i + 1 < times.size(); ++i) {  // the closing key repeats the first
        float t = times[i] - s;
        if (t < 0) t += length;
        // In a closed cycle 0 and length are the same moment. A key that lands near either one
        // through rounding is placed at exactly 0, which prevents two almost equal keys there.
        if (t < kKeyEpsilon || t > length - kKeyEpsilon) {
            t = 0;
            atZero = true;
        }
        keys.emplace_back(t, values[i]);
    }
    // No key landed on the start, so one is made from the old curve at s, which is the new curve
    // at 0. This reads times and values and so must come before they are cleared.
    if (!atZero) keys.emplace_back(0.f, SampleKeys(times, values, s, mix));
    // Wrapped keys come after the unwrapped ones in time but were added first, and SampleKeys
    // needs ascending times.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    times.clear();
    values.clear();
    for (auto& [t, v] : keys) {
        times.push_back(t);
        values.push_back(v);
    }
    // Restores the closing key that the loop left out.
    times.push_back(length);
    values.push_back(values.front());
}

// Keeps w and x and negates the other two, so mirroring twice gives the original rotation. It
// belongs with the negated x of the positions in ReadAnimationClip; changing one without the other
// would break the pose.
Quaternion Mirror(Quaternion q) {
    // Reflection x -> -x: the rotation axis is a pseudo-vector, so (x, y, z) -> (x, -y, -z).
    q.y = -q.y;
    q.z = -q.z;
    return q;
}

// Working record of a bone while the clip is read; only curve ends up in the clip. The other
// fields steer the later passes, which skip a bone whose ok is false.
struct BoneSpec {
    std::string path;
    BoneCurve curve;
    std::string mirrorOf;
    float phase = 0;
    bool cycle = false;
    bool ok = true;
};

// Reads one bone without looking at the others, since a mirror's source may come later in the
// file. Each error clears b.ok. A mirrored bone returns before the key checks, with its curve
// still empty, but after its phase has been read, so it can be shifted on its own.
void ReadBone(const std::string& path, const Json& j, const AnimationClip& clip, BoneSpec& b, ReadContext& c) {
    b.path = path;
    b.curve.path = path;
    b.cycle = clip.loop;
    if (!j.is_object()) {
        c.Error("expected a bone's keys {times, rotation, position}, found " + Dump(j));
        b.ok = false;
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "times" && k != "rotation" && k != "position" && k != "mirror" && k != "phase" && k != "cycle") {
            ReadContext::Segment seg(c, k);
            c.Error("unknown key '" + k + "' of a bone (times, rotation, position, mirror, phase, cycle)");
            b.ok = false;
        }
    }
    // Read before "phase", because the phase check needs the final setting: the clip's loop flag
    // unless the bone overrides it.
    if (auto it = j.find("cycle"); it != j.end()) {
        ReadContext::Segment seg(c, "cycle");
        if (!it->is_boolean()) {
            c.Error("expected true or false");
            b.ok = false;
        } else {
            b.cycle = it->get<bool>();
        }
    }
    if (auto it = j.find("phase"); it != j.end()) {
        ReadContext::Segment seg(c, "phase");
        if (!ReadFinite(*it, b.phase, c, "a fraction of the cycle 0..1")) {
            b.ok = false;
        } else if (b.phase < 0 || b.phase > 1) {
            c.Error("phase is a fraction of the cycle, 0..1");
            b.ok = false;
        } else if (!b.cycle) {
            c.Error("phase shifts a cycle: the clip must loop (or the bone say \"cycle\": true)");
            b.ok = false;
        }
    }
    if (auto it = j.find("mirror"); it != j.end()) {
        ReadContext::Segment seg(c, "mirror");
        if (!it->is_string() || it->get<std::string>().empty()) {
            c.Error("expected the path of the bone to mirror");
            b.ok = false;
        } else {
            b.mirrorOf = it->get<std::string>();
        }
        if (j.contains("times") || j.contains("rotation") || j.contains("position")) {
            c.Error("a mirrored bone takes its keys from \"" + b.mirrorOf +
                    "\": no times, rotation or position of its own");
            b.ok = false;
        }
        return;
    }
    const Json* times = json::Find(j, "times");
    const Json* rot = json::Find(j, "rotation");
    const Json* pos = json::Find(j, "position");
    if (!rot && !pos) {
        c.Error("a bone needs \"rotation\" or \"position\" keys (or \"mirror\")");
        b.ok = false;
        return;
    }
    std::vector<float> keyTimes;
    // Without valid times the value counts cannot be checked, so reading this bone stops here.
    if (times) {
        ReadContext::Segment seg(c, "times");
        if (!ReadTimes(*times, clip.length, keyTimes, c)) {
            b.ok = false;
            return;
        }
    }
    // A channel without times gets one key at 0. SampleKeys, CloseCycle and ShiftCycle all treat a
    // single key as constant.
    const std::vector<float> held{0.f};
    const std::vector<float>* tp = times ? &keyTimes : nullptr;
    if (rot) {
        ReadContext::Segment seg(c, "rotation");
        std::vector<Vector3> eulers;
        if (ReadValues(*rot, tp, eulers, c, "Euler degrees")) {
            // Rotation and position share the times in the file, but each channel gets its own
            // copy, because closing and shifting later change each list separately.
            b.curve.rotationTimes = tp ? keyTimes : held;
            for (const Vector3& e : eulers) b.curve.rotations.push_back(math::Euler(e));
        } else {
            b.ok = false;
        }
    }
    if (pos) {
        ReadContext::Segment seg(c, "position");
        std::vector<Vector3> ps;
        if (ReadValues(*pos, tp, ps, c, "position")) {
            b.curve.positionTimes = tp ? keyTimes : held;
            b.curve.positions = std::move(ps);
        } else {
            b.ok = false;
        }
    }
    // CloseCycle puts the first key's value at the end of the clip, which joins up only if that
    // key is at the start. With a first key at 0.2 the value would be reached at the end and then
    // stand still until 0.2 of the next round. A single key is exempt because it is constant.
    if (b.cycle && keyTimes.size() > 1 && keyTimes.front() > kKeyEpsilon) {
        ReadContext::Segment seg(c, "times");
        c.Error("a cycle starts with a key at 0 (or say \"cycle\": false)");
        b.ok = false;
    }
}

// Accepts two forms and stores both as keys in clip.root, so whatever plays the clip handles one
// kind. The curve is assigned only at the end of each branch, so a value that cannot be read
// leaves clip.root as it was.
void ReadRoot(const Json& j, AnimationClip& clip, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected root motion {velocity, turn} or {times, position, yaw}, found " + Dump(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "velocity" && k != "turn" && k != "times" && k != "position" && k != "yaw") {
            ReadContext::Segment seg(c, k);
            c.Error("unknown key '" + k + "' of root motion (velocity, turn, times, position, yaw)");
        }
    }
    RootCurve& r = clip.root;
    const bool steady = j.contains("velocity") || j.contains("turn");
    const bool keyed = j.contains("times") || j.contains("position") || j.contains("yaw");
    if (steady && keyed) {
        c.Error("root motion is either steady {velocity, turn} or keyed {times, position, yaw}, not both");
        return;
    }
    if (steady) {
        Vector3 v(0);
        float turn = 0;
        if (auto it = j.find("velocity"); it != j.end()) {
            ReadContext::Segment seg(c, "velocity");
            if (!ReadVec3(*it, v, c, "a velocity in metres per second")) return;
        }
        if (auto it = j.find("turn"); it != j.end()) {
            ReadContext::Segment seg(c, "turn");
            if (!ReadFinite(*it, turn, c, "a turn rate in degrees per second")) return;
        }
        // Constant speed becomes a straight line between two keys. With a length of 1.5 s, a
        // velocity of [0, 0, 2] ends at [0, 0, 3] and a turn of 90 degrees per second ends at 135
        // degrees. A missing half stays zero.
        r.times = {0, clip.length};
        r.positions = {Vector3(0), v * clip.length};
        r.yaws = {0, turn * clip.length};
        return;
    }
    const Json* times = json::Find(j, "times");
    if (!times) {
        c.Error("keyed root motion needs \"times\"");
        return;
    }
    std::vector<float> t;
    {
        ReadContext::Segment seg(c, "times");
        if (!ReadTimes(*times, clip.length, t, c)) return;
    }
    // Starting with zeros for each key lets a file give position or yaw alone, and the three lists
    // still have equal lengths.
    std::vector<Vector3> ps(t.size(), Vector3(0));
    std::vector<float> ys(t.size(), 0.f);
    bool ok = true;
    if (const Json* p = json::Find(j, "position")) {
        ReadContext::Segment seg(c, "position");
        ok &= ReadValues(*p, &t, ps, c, "position");
    }
    if (const Json* y = json::Find(j, "yaw")) {
        ReadContext::Segment seg(c, "yaw");
        if (!y->is_array() || y->size() != t.size()) {
            c.Error("expected " + std::to_string(t.size()) + " yaw angles in degrees, one per key time");
            ok = false;
        } else {
            for (size_t i = 0; i < y->size(); ++i) {
                ReadContext::Segment s2(c, i);
                ok &= ReadFinite((*y)[i], ys[i], c, "an angle in degrees");
            }
        }
    }
    // All or nothing: storing only the good lists would leave times, positions and yaws out of
    // step.
    if (!ok) return;
    r.times = std::move(t);
    r.positions = std::move(ps);
    r.yaws = std::move(ys);
}

// Accepts a letter or underscore followed by letters, digits or underscores: "Eject_2" passes,
// "2Eject" and "eject-shell" do not. The casts are needed because isalpha and isalnum are
// undefined for negative char values.
bool IsMethodName(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char ch : s)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
    return true;
}

// A bad event is reported and left out while the rest are still read. clip.length must be set
// before this runs, for the range check and for "end".
void ReadEvents(const Json& j, AnimationClip& clip, ReadContext& c) {
    if (!j.is_array()) {
        c.Error("expected an array of events {time, method, arg}");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Segment seg(c, i);
        const Json& e = j[i];
        if (!e.is_object()) {
            c.Error("expected an event {time, method, arg}, found " + Dump(e));
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "time" && it.key() != "method" && it.key() != "arg") {
                ReadContext::Segment s2(c, it.key());
                c.Error("unknown key '" + it.key() + "' of an event (time, method, arg)");
            }
        ClipEvent ev;
        bool ok = true;
        if (auto t = e.find("time"); t == e.end()) {
            c.Error("an event needs a \"time\" (seconds, or \"end\")");
            ok = false;
        } else {
            ReadContext::Segment s2(c, "time");
            // "end" is tested before the number is read and follows the clip's length, so the
            // event needs no edit when the length changes.
            if (t->is_string() && t->get<std::string>() == "end") {
                ev.time = clip.length;
            } else if (!ReadFinite(*t, ev.time, c, "a time in seconds or \"end\"")) {
                ok = false;
            } else if (ev.time < 0 || ev.time > clip.length + kKeyEpsilon) {
                c.Error("event time " + Dump(*t) + " is outside the clip (0.." + Seconds(clip.length) + " s)");
                ok = false;
            }
            // Brings a time within the tolerance past the end back to the length, so an accepted
            // event does not lie beyond the clip.
            ev.time = std::min(ev.time, clip.length);
        }
        if (auto m = e.find("method"); m == e.end() || !m->is_string() || !IsMethodName(m->get<std::string>())) {
            ReadContext::Segment s2(c, "method");
            c.Error("an event needs a \"method\" name");
            ok = false;
        } else {
            ev.method = m->get<std::string>();
        }
        if (auto a = e.find("arg"); a != e.end()) {
            ReadContext::Segment s2(c, "arg");
            ev.arg = ArgFromJson(*a, c);
        }
        if (ok) clip.events.push_back(std::move(ev));
    }
    // Sorting by time lets the file list events in any order; being stable, it leaves events with
    // the same time in file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace

// Returns null on any error, even an unknown key. A bad length ends the reading at once, because
// the later checks depend on it; other mistakes are gathered together.
std::shared_ptr<AnimationClip> ReadAnimationClip(const Json& j, const std::string& name, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("a clip file holds an object {length, loop, bones, root, events}");
        return nullptr;
    }
    // c may already carry errors, so only an increase counts as failure of this clip.
    const size_t errorsBefore = c.errors().size();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->file = c.file();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "length" && k != "loop" && k != "bones" && k != "root" && k != "events") {
            ReadContext::Segment seg(c, k);
            c.Error("unknown key '" + k + "' of a clip (length, loop, bones, root, events)");
        }
    }
    {
        ReadContext::Segment seg(c, "length");
        const Json* len = json::Find(j, "length");
        if (!len) {
            c.Error("a clip needs a \"length\" in seconds");
            return nullptr;
        }
        if (!ReadFinite(*len, clip->length, c, "a length in seconds")) return nullptr;
        if (clip->length <= 0) {
            c.Error("a clip's length must be above 0 seconds");
            return nullptr;
        }
    }
    // Must be read before the bones, because ReadBone copies it as the default for cycle.
    if (const Json* loop = json::Find(j, "loop")) {
        ReadContext::Segment seg(c, "loop");
        ReadValue(*loop, clip->loop, c);
    }

    if (const Json* bones = json::Find(j, "bones")) {
        ReadContext::Segment seg(c, "bones");
        if (!bones->is_object()) {
            c.Error("expected an object of bone paths to keys");
        } else {
            std::vector<BoneSpec> specs;
            // Maps a path to an index in specs, not a pointer, since the vector may reallocate
            // while it grows. Bones with errors are entered too, so a mirror of one is not also
            // reported as naming no bone.
            std::map<std::string, size_t> byPath;
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                ReadContext::Segment s2(c, it.key());
                BoneSpec b;
                if (it.key().empty()) {
                    c.Error("a bone path names an object below the rig root");
                    continue;
                }
                ReadBone(it.key(), *it, *clip, b, c);
                byPath[b.path] = specs.size();
                specs.push_back(std::move(b));
            }
            // Own keys first: cycles closed; then mirrors copy their (closed) source; then phases.
            for (BoneSpec& b : specs) {
                // Mirrors have no keys yet; they receive the closed ones in the next pass.
                // ShiftCycle drops the last key as a repeat of the first, so a cycle must be
                // closed before it is shifted.
                if (!b.ok || !b.mirrorOf.empty() || !b.cycle) continue;
                CloseCycle(b.curve.rotationTimes, b.curve.rotations, clip->length);
                CloseCycle(b.curve.positionTimes, b.curve.positions, clip->length);
            }
            for (BoneSpec& b : specs) {
                if (!b.ok || b.mirrorOf.empty()) continue;
                // Phases are not applied yet, so the copy is unshifted and a mirror's phase counts
                // from the source's own keys. With 0.25 on the source and 0.5 on the mirror, the
                // mirror is shifted by 0.5, not 0.75.
                auto src = byPath.find(b.mirrorOf);
                // A mirror as source is refused because its curve may still be empty, depending on
                // the order of the bones. This also catches a bone that names itself.
                if (src == byPath.end() || !specs[src->second].mirrorOf.empty()) {
                    ReadContext::Segment s2(c, b.path);
                    c.Error(src == byPath.end() ? "mirror of '" + b.mirrorOf + "', which is no bone of this clip"
                                                : "mirror of '" + b.mirrorOf + "', which is itself a mirror");
                    b.ok = false;
                    continue;
                }
                const BoneCurve& from = specs[src->second].curve;
                b.curve.rotationTimes = from.rotationTimes;
                b.curve.positionTimes = from.positionTimes;
                for (const Quaternion& q : from.rotations) b.curve.rotations.push_back(Mirror(q));
                for (const Vector3& p : from.positions) b.curve.positions.emplace_back(-p.x, p.y, p.z);
                b.cycle = specs[src->second].cycle;
            }
            // Used only for the extra key that ShiftCycle may need at 0. Rotations take the
            // spherical blend, which keeps them unit length; positions take the straight one.
            auto slerp = [](const Quaternion& a, const Quaternion& b, float f) { return glm::slerp(a, b, f); };
            auto lerp = [](const Vector3& a, const Vector3& b, float f) { return glm::mix(a, b, f); };
            for (BoneSpec& b : specs) {
                if (!b.ok) continue;
                if (b.phase > 0) {
                    ShiftCycle(b.curve.rotationTimes, b.curve.rotations, clip->length, b.phase, slerp);
                    ShiftCycle(b.curve.positionTimes, b.curve.positions, clip->length, b.phase, lerp);
                }
                // The curve is moved out, so nothing after this loop may read it from specs.
                clip->bones.push_back(std::move(b.curve));
            }
        }
    }
    if (const Json* root = json::Find(j, "root")) {
        ReadContext::Segment seg(c, "root");
        ReadRoot(*root, *clip, c);
    }
    if (const Json* events = json::Find(j, "events")) {
        ReadContext::Segment seg(c, "events");
        ReadEvents(*events, *clip, c);
    }
    if (c.errors().size() != errorsBefore) return nullptr;
    return clip;
}

}  // namespace engine
