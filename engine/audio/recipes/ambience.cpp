/*
 * Renders a looping background for a level by mixing layers into one Signal. Ambience clamps the
 * level and picks a builder; the builder allocates the loop plus a crossfade tail, adds wind first
 * and then its own sounds at set times, and ends with FinishLoop, which must come last since it
 * takes the complete mix. The Add helpers add to what is already there, so layers can overlap.
 * Noise generators are given fixed seeds.
 */
#include "engine/audio/recipes/ambience.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/delay_line.h"
#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/foley.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine::recipes {
using namespace synth;

namespace {

// Seconds rendered past the loop: a signal is 12 + 1.5 = 13.5 s long, and FinishLoop receives the
// same 1.5 as its crossfade length.
constexpr float kCrossfade = 1.5f;

// Wind: noise through a band that opens with each gust, and a thin whistle riding on it.
void AddWind(Signal& s, float amount, float gustiness, float whistle, uint32_t seed) {
    const float rate = s.rate();
    Noise noise(seed);
    SmoothRandom gust(seed + 1, 0.18f, rate), drift(seed + 2, 0.35f, rate);
    Svf body(400.f, 0.8f, rate), thin(1000.f, 12.f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float g = 0.5f + 0.5f * gust.Next();
        const float d = drift.Next();
        // The filters are retuned once every 32 samples, 2 ms at 16000 Hz, which is enough for
        // gusts this slow.
        if ((i & 31) == 0) {
            body.SetCutoff(250.f + 450.f * g, 0.8f);
            thin.SetCutoff(950.f + 300.f * d, 12.f);
        }
        // Gustiness sets how far the level drops between gusts. At 0.7, g = 0 leaves 0.3, g = 0.5
        // gives 0.475 and g = 1 the full 1; squaring g keeps the middle quiet.
        const float strength = (1.f - gustiness) + gustiness * g * g;
        const float n = noise.White();
        s[i] += amount * strength * (body.Bandpass(n) + whistle * g * thin.Bandpass(n) * 0.5f);
    }
}

// A cricket: bursts of three pulses of a high tone, one burst every `period` seconds or so.
void AddCricket(Signal& s, float hz, float period, float amp, uint32_t seed) {
    Noise noise(seed);
    const float rate = s.rate();
    // The first burst falls at a random point of the first period, so crickets with different
    // seeds need not start together. Later gaps vary by a fifth either way: 0.72 to 1.08 s for a
    // period of 0.9.
    for (float t = noise.Range(0.f, period); t < s.seconds(); t += period * noise.Range(0.8f, 1.2f)) {
        Oscillator o(rate);
        const size_t start = s.index(t), n = s.index(0.09f);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            // Folds the 0.09 s burst into three 30 ms slots: a pulse fills the first 16 ms, then
            // 14 ms are silent.
            const float local = std::fmod(s.time(i), 0.03f);
            const float gate = local < 0.016f ? FastSin(local / 0.032f) : 0.f;
            s[start + i] += amp * gate * o.Sine(hz);
        }
    }
}

// A voiced call far away (a crow's caw, a dog's bark): a buzz through two formants, muffled.
void AddCall(Signal& s, float at, float length, float pitch, float f1, float f2, float amp, uint32_t seed) {
    const float rate = s.rate();
    Noise noise(seed);
    Oscillator buzz(rate);
    Svf a(f1, 5.f, rate), b(f2, 7.f, rate);
    OnePole muffle(2500.f, rate);
    // The second point is fixed at 20 ms and the third sits at 0.6 of the length, so length must
    // be over about 0.034 s for the points to stay in order.
    const Envelope level{{0.f, 0.f}, {0.02f, 1.f}, {length * 0.6f, 0.7f}, {length, 0.f}};
    const size_t start = s.index(at), n = s.index(length);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = s.time(i);
        // The pitch sags by 15 percent over the call, for example from 470 Hz to about 400.
        const float src = buzz.Saw(pitch * (1.f - 0.15f * t / length)) * 0.8f + 0.2f * noise.White();
        // The divisors repeat the resonance values given to a and b; change them together.
        const float v = a.Bandpass(src) / 5.f + 0.7f * b.Bandpass(src) / 7.f;
        s[start + i] += amp * level.At(t) * muffle.Lowpass(SoftClip(5.f * v));
    }
}

// Three partials at uneven ratios (1, 2.76 and 5.4) give the metallic ring; the higher ones fade
// sooner. Rendering stops after five decay times, 2.5 s for a decay of 0.5.
void AddBell(Signal& s, float at, float hz, float amp, float decay) {
    const float rate = s.rate();
    Oscillator o1(rate), o2(rate), o3(rate);
    Decay d1(decay, rate), d2(decay * 0.6f, rate), d3(decay * 0.35f, rate);
    const size_t start = s.index(at), n = s.index(decay * 5.f);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float attack = std::min(1.f, i / (0.002f * rate));
        s[start + i] += amp * attack *
                        (o1.Sine(hz) * d1.Next() + 0.5f * o2.Sine(hz * 2.76f) * d2.Next() +
                         0.25f * o3.Sine(hz * 5.4f) * d3.Next());
    }
}

// The first call ends at 4.24 s, 0.14 s before the second; the third has half the first one's
// level, as if farther off.
Signal Farmstead() {
    Signal s(kAmbienceRate, kAmbienceLoop + kCrossfade);
    AddWind(s, 1.0f, 0.7f, 0.4f, 0xF1E1u);
    AddCricket(s, 4600.f, 0.9f, 0.05f, 0xC1C1u);
    AddCricket(s, 4150.f, 1.3f, 0.035f, 0xC1C2u);
    AddCall(s, 4.0f, 0.24f, 470.f, 1300.f, 2100.f, 0.12f, 0xC20Au);
    AddCall(s, 4.38f, 0.22f, 455.f, 1250.f, 2000.f, 0.1f, 0xC20Bu);
    AddCall(s, 9.1f, 0.26f, 480.f, 1300.f, 2100.f, 0.06f, 0xC20Cu);
    s.FinishLoop(0.4f, kCrossfade);
    return s;
}

Signal Town() {
    const float rate = kAmbienceRate;
    Signal s(rate, kAmbienceLoop + kCrossfade);
    AddWind(s, 0.8f, 0.5f, 0.9f, 0x7A11u);
    Noise noise(0x7A12u);
    OnePole r1(90.f, rate), r2(90.f, rate);
    SmoothRandom swell(0x7A13u, 0.1f, rate);
    Oscillator siren(rate), sirenLfo(rate);
    OnePole sirenMuffle(1500.f, rate);
    DelayLine street(0.35f, 0.45f, 0.6f, rate);
    const Envelope sirenLevel{{2.f, 0.f}, {3.5f, 1.f}, {7.5f, 1.f}, {9.5f, 0.f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        // Two low-passes in a row cut the noise more steeply than one; the factor 4 makes up for
        // the level they take away.
        const float rumble = 4.f * r2.Lowpass(r1.Lowpass(noise.White())) * (0.7f + 0.3f * swell.Next());
        // The slow sine sweeps the pitch between 400 and 900 Hz, one full sweep in about 5.6 s.
        const float wail = 0.05f * sirenLevel.At(t) *
                           sirenMuffle.Lowpass(siren.Triangle(650.f + 250.f * sirenLfo.Sine(0.18f)));
        // Only the siren goes through the delay; the rumble stays dry.
        s[i] += rumble + wail + 0.6f * street.Process(wail);
    }
    AddCall(s, 6.5f, 0.16f, 380.f, 700.f, 1300.f, 0.09f, 0xD06Au);
    AddCall(s, 6.78f, 0.18f, 360.f, 650.f, 1200.f, 0.08f, 0xD06Bu);
    Foley f(s, 0x7A14u);
    f.Click(10.2f, 900.f, 0.08f, 0.03f);  // something metal knocked over streets away
    s.FinishLoop(0.4f, kCrossfade);
    return s;
}

Signal Harbour() {
    const float rate = kAmbienceRate;
    Signal s(rate, kAmbienceLoop + kCrossfade);
    AddWind(s, 0.9f, 0.6f, 0.5f, 0x4A2Bu);
    Noise noise(0x4A2Cu);
    // Water against the docks: a swell every second or two, rising fast and draining slowly.
    std::vector<float> slosh(s.size(), 0.f);
    // Swells last 1.25 s but may come 1.2 s apart, so they are summed into slosh instead of
    // overwriting one another.
    for (float t = 0.2f; t < s.seconds(); t += noise.Range(1.2f, 2.4f)) {
        const float amp = noise.Range(0.5f, 1.f);
        const size_t start = s.index(t), n = s.index(1.25f);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float u = s.time(i);
            // A linear rise to the peak at 0.35 s, then an exponential fall; at the 1.25 s cut
            // about 5 percent is left.
            slosh[start + i] += amp * (u < 0.35f ? u / 0.35f : std::exp(-(u - 0.35f) / 0.3f));
        }
    }
    OnePole water(600.f, rate);
    Svf lap(260.f, 1.2f, rate);
    Oscillator horn1(rate), horn2(rate);
    OnePole hornTone(500.f, rate);
    DelayLine bay(0.6f, 0.4f, 0.6f, rate);
    const Envelope hornLevel{{3.f, 0.f}, {3.4f, 1.f}, {5.3f, 1.f}, {5.8f, 0.f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float n = noise.White();
        const float waterSound = 0.8f * slosh[i] * (water.Lowpass(n) + lap.Bandpass(n));
        // 98 and 147 Hz stand in the ratio 2 to 3, a fifth, and share one low-pass and one level
        // curve.
        const float horn = 0.22f * hornLevel.At(t) * hornTone.Lowpass(horn1.Saw(98.f) + 0.7f * horn2.Saw(147.f));
        s[i] += waterSound + horn + 0.7f * bay.Process(horn);
    }
    // The dock creaks: a slow pulse train through a wooden resonance.
    Svf wood(1100.f, 5.f, rate);
    Oscillator creakPulse(rate);
    const size_t creakStart = s.index(8.5f), creakLen = s.index(0.7f);
    for (size_t i = 0; i < creakLen && creakStart + i < s.size(); ++i) {
        const float u = static_cast<float>(i) / creakLen;
        // The square wave is turned into pulses of 0 or 1, whose rate climbs from 35 to 60 a
        // second along the creak.
        const float pulse = creakPulse.Square(35.f + 25.f * u, 0.08f) > 0 ? 1.f : 0.f;
        s[creakStart + i] += 0.5f * FastSin(u * 0.5f) * wood.Bandpass(pulse);
    }
    AddBell(s, 10.5f, 620.f, 0.05f, 0.5f);
    s.FinishLoop(0.4f, kCrossfade);
    return s;
}

}  // namespace

Signal Ambience(int level) {
    // Out-of-range levels are clamped: 0 plays the farmstead and 9 the harbour, so default here
    // stands for level 3.
    switch (std::clamp(level, 1, kLevelCount)) {
        case 1: return Farmstead();
        case 2: return Town();
        default: return Harbour();
    }
}

}  // namespace engine::recipes
