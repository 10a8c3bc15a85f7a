#include "engine/audio/recipes/music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace engine::recipes {
using namespace synth;

namespace {

constexpr float kCrossfade = 1.f;

float Note(float semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

// A soft pad chord: detuned saws through a low-pass, swelling in over `attack` and out over
// `release`, from `at` for `length` seconds.
void AddPad(Signal& s, float at, float length, const float* notes, int count, float amp, float cutoff, float attack,
            float release) {
    const float rate = s.rate();
    for (int k = 0; k < count; ++k) {
        Oscillator a(rate, 0.13f * k), b(rate, 0.57f * k);
        Svf lp(cutoff, 0.8f, rate);
        const float hz = notes[k];
        const size_t start = s.index(at), n = s.index(length + release);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float env = std::min(1.f, t / attack) *
                              (t > length ? std::max(0.f, 1 - (t - length) / release) : 1.f);
            const float v = 0.5f * (a.Saw(hz * 0.997f) + b.Saw(hz * 1.003f));
            s[start + i] += amp * env * lp.Process(v).low;
        }
    }
}

// A struck tone with a few overtones (bells, plucks).
void AddBell(Signal& s, float at, float hz, float amp, float decay) {
    const float rate = s.rate();
    Oscillator o1(rate), o2(rate), o3(rate);
    const size_t start = s.index(at), n = s.index(decay * 6);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = std::min(1.f, t / 0.004f) * std::exp(-t / decay);
        s[start + i] += amp * env *
                        (o1.Sine(hz) + 0.4f * std::exp(-t / (decay * 0.4f)) * o2.Sine(hz * 2.76f) +
                         0.2f * std::exp(-t / (decay * 0.25f)) * o3.Sine(hz * 5.4f));
    }
}

// A low thump (a bass drum far off, a heartbeat).
void AddThump(Signal& s, float at, float hz, float amp, float decay) {
    const float rate = s.rate();
    Oscillator o(rate);
    const size_t start = s.index(at), n = s.index(decay * 6);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[start + i] += amp * std::min(1.f, t / 0.005f) * std::exp(-t / decay) *
                        o.Sine(hz * (1 + 0.6f * std::exp(-t / 0.03f)));
    }
}

// A quiet drone on the root and its fifth, breathing slowly; runs the whole buffer, so it loops.
void AddDrone(Signal& s, float root, float amp, float breath) {
    const float rate = s.rate();
    Oscillator a(rate), b(rate), lfo(rate);
    Svf lp(root * 4, 0.7f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float swell = 0.75f + 0.25f * lfo.Sine(breath);
        const float v = a.Triangle(root) + 0.5f * b.Triangle(root * 1.5f);
        s[i] += amp * swell * lp.Process(v).low;
    }
}

struct Theme {
    float root;          // Hz of the drone
    float chords[4][3];  // semitones from A4, four chords of three notes
    float pulse;         // seconds between pulses (0: none)
    float pulseHz;
    float bellHz[4];  // bell notes at 2, 6, 10 and 14 s (0: none)
    float cutoff;
};

Theme ThemeFor(int level) {
    switch (level) {
        case 1:  // A minor: Am, F, Dm, E
            return {55.f,
                    {{-12, -9, -5}, {-16, -12, -9}, {-19, -16, -12}, {-17, -13, -10}},
                    1.0f,
                    52.f,
                    {Note(3), 0, Note(0), Note(-2)},
                    700.f};
        case 2:  // D minor: Dm, Bb, Gm, A
            return {73.4f,
                    {{-19, -16, -12}, {-23, -19, -16}, {-14, -11, -7}, {-12, -8, -5}},
                    0.5f,
                    60.f,
                    {Note(8), Note(5), 0, Note(3)},
                    800.f};
        case 3:  // F sharp minor: F#m, D, Bm, C#
            return {46.2f,
                    {{-15, -12, -8}, {-19, -15, -12}, {-22, -19, -15}, {-20, -16, -13}},
                    2.0f,
                    44.f,
                    {Note(-3), 0, Note(-3), 0},
                    550.f};
        default:  // the menu, C minor: Cm, Ab, Eb, G
            return {65.4f,
                    {{-9, -6, -2}, {-13, -9, -6}, {-18, -14, -11}, {-14, -10, -7}},
                    0.f,
                    0.f,
                    {Note(3), Note(7), Note(10), Note(2)},
                    900.f};
    }
}

}  // namespace

Signal Music(int level) {
    const Theme th = ThemeFor(level);
    Signal s(kMusicRate, kMusicLoop + kCrossfade);
    AddDrone(s, th.root, 0.35f, 1.f / 8.f);
    float notes[3];
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) notes[k] = Note(th.chords[c][k]);
        AddPad(s, c * 4.f, 4.f, notes, 3, 0.12f, th.cutoff, 1.2f, 1.0f);
    }
    // The last chord's release runs past the loop into the crossfade; the first chord's swell
    // covers the join.
    if (th.pulse > 0)
        for (float t = 0; t < kMusicLoop; t += th.pulse) {
            const bool strong = std::fmod(t, th.pulse * 2) < 1e-3f;
            AddThump(s, t, th.pulseHz, strong ? 0.5f : 0.3f, 0.09f);
        }
    for (int k = 0; k < 4; ++k)
        if (th.bellHz[k] > 0) AddBell(s, 2.f + 4.f * k, th.bellHz[k], 0.12f, 0.6f);
    s.FinishLoop(0.3f, kCrossfade);
    return s;
}

Signal StingWave() {
    Signal s(kMusicRate, 2.2f);
    const float low[3] = {Note(-33), Note(-26), Note(-21)};
    AddPad(s, 0.f, 0.6f, low, 3, 0.3f, 900.f, 0.25f, 0.3f);
    const float high[3] = {Note(-32), Note(-25), Note(-20)};
    AddPad(s, 0.8f, 0.5f, high, 3, 0.35f, 1400.f, 0.15f, 0.6f);
    AddThump(s, 0.8f, 48.f, 1.f, 0.15f);
    s.Finish(0.6f, 0.001f, 0.1f);
    return s;
}

Signal StingVictory() {
    Signal s(kMusicRate, 2.8f);
    const float chord[3] = {Note(-9), Note(-5), Note(-2)};  // C major under the arpeggio
    AddPad(s, 0.f, 1.6f, chord, 3, 0.18f, 1500.f, 0.1f, 1.0f);
    const float line[5] = {Note(3), Note(7), Note(10), Note(15), Note(19)};
    for (int k = 0; k < 5; ++k) AddBell(s, 0.14f * k, line[k], 0.3f, 0.45f);
    s.Finish(0.6f, 0.001f, 0.15f);
    return s;
}

Signal StingDefeat() {
    Signal s(kMusicRate, 3.0f);
    const float line[4] = {Note(-2), Note(-5), Note(-9), Note(-14)};
    for (int k = 0; k < 4; ++k) AddBell(s, 0.3f * k, line[k], 0.3f, 0.5f);
    const float low[2] = {Note(-38), Note(-31)};
    AddPad(s, 0.9f, 1.4f, low, 2, 0.35f, 500.f, 0.4f, 0.7f);
    AddThump(s, 0.9f, 40.f, 0.8f, 0.25f);
    s.Finish(0.6f, 0.001f, 0.15f);
    return s;
}

}  // namespace engine::recipes
