#include "engine/audio/recipes/zombie_voices.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine::recipes {
using namespace synth;

namespace {

struct Vowel {
    float f1, f2, f3;  // formant centres, Hz
};
constexpr Vowel kAh{730, 1090, 2440};
constexpr Vowel kOh{570, 840, 2410};
constexpr Vowel kOo{300, 870, 2240};
constexpr Vowel kEh{530, 1840, 2480};
constexpr Vowel kUh{640, 1190, 2390};

// What makes one kind of zombie sound like itself.
struct Throat {
    float pitch;    // Hz, the voice's resting pitch
    float size;     // formant scale: < 1 a bigger chest (brute), > 1 a smaller, shriller one
    float breath;   // 0..1 share of breath noise in the throat
    float growl;    // 0..1 depth of the rough flutter
    float growlHz;  // flutter rate
    float jitter;   // 0..1 pitch unsteadiness
    float drive;    // distortion before the end
    float wet;      // bubbles per second (spitters and bloaters gurgle)
    float pace;     // > 1 faster calls (runners), < 1 slower (brutes)
};

constexpr Throat kThroats[] = {
    {95.f, 1.00f, 0.30f, 0.45f, 23.f, 0.30f, 2.0f, 0.f, 1.00f},    // walker: plain, tired moan
    {150.f, 1.08f, 0.55f, 0.35f, 31.f, 0.45f, 2.6f, 0.f, 1.35f},   // runner: hoarse, panting
    {230.f, 1.25f, 0.35f, 0.25f, 37.f, 0.50f, 3.0f, 0.f, 1.20f},   // leaper: shrieking
    {120.f, 0.95f, 0.40f, 0.70f, 17.f, 0.35f, 2.2f, 26.f, 0.95f},  // spitter: gargling
    {58.f, 0.76f, 0.20f, 0.60f, 19.f, 0.25f, 3.4f, 0.f, 0.80f},    // brute: deep roar
    {80.f, 0.86f, 0.30f, 0.80f, 11.f, 0.30f, 2.4f, 14.f, 0.85f},   // bloater: burping, bubbling
};

// One call: how pitch (times the resting pitch), loudness and vowel (0 = first, 1 = second) move
// over its length, and how hard it is pushed.
struct Call {
    float length;  // seconds at pace 1
    Envelope pitch, level, blend;
    Vowel from, to;
    float effort;  // 0..1: more drive and growl
    float peak;
};

Call MakeCall(ZombieCall c) {
    switch (c) {
        case ZombieCall::IdleA:  // a long moan that sags at the end
            return {1.6f,
                    {{0.f, 0.95f}, {0.5f, 1.08f}, {1.6f, 0.78f}},
                    {{0.f, 0.f}, {0.25f, 1.f}, {1.1f, 0.8f}, {1.6f, 0.f}},
                    {{0.f, 0.f}, {0.7f, 1.f}, {1.6f, 0.3f}},
                    kOo,
                    kAh,
                    0.2f,
                    0.72f};
        case ZombieCall::IdleB:  // a groan in two breaths
            return {1.4f,
                    {{0.f, 0.88f}, {0.5f, 0.8f}, {0.62f, 1.0f}, {1.4f, 0.9f}},
                    {{0.f, 0.f}, {0.1f, 1.f}, {0.45f, 0.55f}, {0.55f, 0.08f}, {0.68f, 0.9f}, {1.4f, 0.f}},
                    {{0.f, 0.f}, {0.5f, 0.2f}, {0.6f, 1.f}, {1.4f, 0.6f}},
                    kUh,
                    kAh,
                    0.35f,
                    0.72f};
        case ZombieCall::AttackA:  // a snarl that rises and snaps off
            return {0.62f,
                    {{0.f, 1.25f}, {0.15f, 1.6f}, {0.62f, 1.1f}},
                    {{0.f, 0.f}, {0.03f, 1.f}, {0.35f, 0.85f}, {0.62f, 0.f}},
                    {{0.f, 0.f}, {0.3f, 1.f}},
                    kAh,
                    kEh,
                    0.85f,
                    0.85f};
        case ZombieCall::AttackB:  // a barked "rah-ah"
            return {0.7f,
                    {{0.f, 1.4f}, {0.12f, 1.25f}, {0.28f, 1.5f}, {0.7f, 1.0f}},
                    {{0.f, 0.f}, {0.02f, 1.f}, {0.18f, 0.6f}, {0.24f, 0.15f}, {0.3f, 1.f}, {0.7f, 0.f}},
                    {{0.f, 0.f}, {0.25f, 0.f}, {0.45f, 1.f}},
                    kAh,
                    kOh,
                    0.8f,
                    0.85f};
        case ZombieCall::Charge:  // a long roar climbing as it runs
        default:
            return {1.35f,
                    {{0.f, 0.95f}, {0.5f, 1.35f}, {1.0f, 1.5f}, {1.35f, 1.2f}},
                    {{0.f, 0.f}, {0.25f, 0.9f}, {0.9f, 1.f}, {1.35f, 0.f}},
                    {{0.f, 0.f}, {0.4f, 1.f}, {1.35f, 0.7f}},
                    kOh,
                    kAh,
                    1.0f,
                    0.9f};
    }
}

Signal Render(const Throat& th, const Call& call, uint32_t seed) {
    const float rate = kVoiceRate;
    const float stretch = 1.f / th.pace;
    Signal s(rate, call.length * stretch);
    Noise noise(seed);
    SmoothRandom wobble(seed * 3u + 1u, 7.f, rate), flutter(seed * 5u + 7u, th.growlHz * 1.6f, rate);
    Oscillator buzz(rate), sub(rate), growlOsc(rate);
    OnePole soften(th.pitch * 3.5f, rate);
    Svf f1(500.f, 6.f, rate), f2(1500.f, 9.f, rate), f3(2500.f, 14.f, rate);
    const float effortGrowl = std::min(1.f, th.growl * (0.7f + 0.6f * call.effort));
    const float drive = th.drive * (0.7f + 0.8f * call.effort);
    // Bubbles: short rising blips at random times.
    float bubbleLeft = 0, bubbleHz = 0, bubbleRise = 0;
    Oscillator bubble(rate);
    const float bubbleChance = th.wet / rate;
    // Loudness and pitch move slowly: work them out every 16 samples and glide in between.
    constexpr size_t kBlock = 16;
    float level = call.level.At(0), levelStep = 0, pitchShape = call.pitch.At(0), pitchStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) / stretch;  // the call's own clock
        if (i % kBlock == 0) {
            const float next = s.time(i + kBlock) / stretch;
            levelStep = (call.level.At(next) - level) / kBlock;
            pitchStep = (call.pitch.At(next) - pitchShape) / kBlock;
        }
        level += levelStep;
        pitchShape += pitchStep;
        if ((i & 31) == 0) {
            const float b = std::clamp(call.blend.At(t), 0.f, 1.f);
            auto mix = [&](float a, float z) { return (a + (z - a) * b) * th.size; };
            const float c1 = mix(call.from.f1, call.to.f1), c2 = mix(call.from.f2, call.to.f2),
                        c3 = mix(call.from.f3, call.to.f3);
            f1.SetCutoff(c1, 6.f);
            f2.SetCutoff(c2, 9.f);
            f3.SetCutoff(c3, 14.f);
        }
        const float hz = th.pitch * pitchShape * (1.f + 0.06f * th.jitter * wobble.Next());
        float throat = soften.Lowpass(buzz.Saw(hz)) + effortGrowl * 0.45f * sub.Square(hz * 0.5f);
        // The growl: an uneven flutter of the whole throat.
        const float rough = 1.f - effortGrowl * 0.5f * (1.f + 0.6f * growlOsc.Sine(th.growlHz) + 0.4f * flutter.Next());
        throat = throat * (1.f - th.breath) + noise.White() * th.breath * 1.6f;
        throat *= rough;
        // A band output peaks at its q: dividing by it leaves each formant at its own weight.
        float voice = f1.Bandpass(throat) * (1.f / 6.f) + f2.Bandpass(throat) * (0.7f / 9.f) +
                      f3.Bandpass(throat) * (0.35f / 14.f);
        voice = SoftClip(drive * 4.f * voice);  // the formants leave ~0.1 of the throat; push it into the knee
        float wet = 0;
        if (th.wet > 0) {
            if (bubbleLeft <= 0 && noise.Range(0.f, 1.f) < bubbleChance * (0.3f + level)) {
                bubbleLeft = noise.Range(0.015f, 0.04f);
                bubbleHz = noise.Range(180.f, 420.f);
                bubbleRise = noise.Range(4000.f, 12000.f);  // Hz per second
            }
            if (bubbleLeft > 0) {
                bubbleLeft -= 1.f / rate;
                bubbleHz += bubbleRise / rate;
                wet = 0.35f * bubble.Sine(bubbleHz) * std::min(1.f, bubbleLeft * 60.f);
            }
        }
        s[i] = level * voice + wet * (0.4f + 0.6f * level);
    }
    s.Finish(call.peak, 0.004f, 0.03f);
    return s;
}

}  // namespace

Signal ZombieVoice(int kind, ZombieCall call) {
    kind = std::clamp(kind, 0, static_cast<int>(kZombieKinds.size()) - 1);
    const uint32_t seed = 0x2B1Eu + 7919u * kind + 104729u * static_cast<uint32_t>(call);
    return Render(kThroats[kind], MakeCall(call), seed);
}

}  // namespace engine::recipes
