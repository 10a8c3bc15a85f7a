/*
 * Synthesises one-shot game sounds, each in a function that returns a finished Signal. A builder
 * allocates the length, fills it in a sample loop or through Foley and the Add helpers, and calls
 * Finish on the mix as the last step. Sample loops that assign with = overwrite the buffer, so
 * they have to run before any layer that adds to it. The Add helpers stop at the end of the
 * signal, so a tail that does not fit is cut short. Filters with a moving cutoff are retuned every
 * 16 samples.
 */
#include "engine/audio/recipes/effect_sounds.h"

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

// A short sung-out noise of a throat (a grunt, a retch) through two formants.
void AddGrunt(Signal& s, float at, const Envelope& pitch, const Envelope& level, float f1, float f2, float breath,
              uint32_t seed) {
    const float rate = s.rate();
    Noise noise(seed);
    Oscillator buzz(rate);
    Svf a(f1, 5.f, rate), b(f2, 8.f, rate);
    const size_t start = s.index(at);
    // The level curve sets the length, so it should end at zero; the pitch curve may be shorter,
    // as in Vomit.
    const size_t n = s.index(level.end());
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = s.time(i);
        // Buzz and noise are blended with weights that sum to 1: a breath of 0.3 keeps 70 percent
        // voice, 0.55 is mostly air.
        const float src = buzz.Saw(pitch.At(t)) * (1.f - breath) + noise.White() * breath;
        // The divisors repeat the resonance values given to a and b, so the two places belong
        // together.
        const float v = a.Bandpass(src) / 5.f + 0.6f * b.Bandpass(src) / 8.f;
        s[start + i] += level.At(t) * SoftClip(6.f * v);
    }
}

// Rising blips of air through liquid, `perSecond` of them on average between from and to.
void AddBubbles(Signal& s, float from, float to, float perSecond, float amp, uint32_t seed) {
    Noise noise(seed);
    const float rate = s.rate();
    // The gap is random but averages 1 / perSecond: at 40 per second it lies between 5 and 45 ms,
    // 25 ms on average. perSecond has to be positive for t to move forward by a finite step.
    for (float t = from; t < to; t += noise.Range(0.2f, 1.8f) / perSecond) {
        Oscillator o(rate);
        float hz = noise.Range(200.f, 480.f);
        const float rise = noise.Range(5000.f, 14000.f);
        const float len = noise.Range(0.015f, 0.045f);
        const float a = amp * noise.Range(0.4f, 1.f);
        const size_t start = s.index(t), n = s.index(len);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            // rise is in Hz per second, hence the division by the sample rate: 10000 over a 30 ms
            // blip lifts the pitch by 300 Hz.
            hz += rise / rate;
            // u runs from 0 to just under 1, and the sine of half of it opens and closes the blip
            // without a click.
            const float u = static_cast<float>(i) / n;
            s[start + i] += a * o.Sine(hz) * FastSin(u * 0.5f);
        }
    }
}

// A ringing tone with a few overtones (chimes, bells).
void AddTone(Signal& s, float at, float hz, float amp, float decay, float bright = 0.3f) {
    const float rate = s.rate();
    Oscillator o1(rate), o2(rate), o3(rate);
    Decay d(decay, rate), d2(decay * 0.5f, rate);
    // Seven decay times are rendered, but at most 3 s: a decay of 0.08 gives 0.56 s.
    const size_t start = s.index(at), n = s.index(std::min(decay * 7.f, 3.f));
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float attack = std::min(1.f, i / (0.003f * rate));
        // Both overtones share d2, which has half the decay time of the base, so the tone starts
        // bright and ends nearly pure. Next is called once per sample to keep that timing.
        const float over = d2.Next() * (bright * o2.Sine(hz * 2.f) + 0.35f * bright * o3.Sine(hz * 3.f));
        s[start + i] += amp * attack * (d.Next() * o1.Sine(hz) + over);
    }
}

}  // namespace

Signal PlayerHit() {
    Signal s(kEffectRate, 0.45f);
    Foley f(s, 0x417u);
    // The blow is a low thud, joined 5 ms later by a higher and weaker one.
    f.Thud(0.f, 85.f, 1.0f, 0.06f);
    f.Thud(0.005f, 240.f, 0.5f, 0.03f);
    // The voice starts 20 ms after the blow and lasts 0.4 s, so it ends at 0.42, inside the 0.45 s
    // signal.
    AddGrunt(s, 0.02f, {{0.f, 135.f}, {0.1f, 120.f}, {0.4f, 92.f}},
             {{0.f, 0.f}, {0.03f, 0.9f}, {0.2f, 0.55f}, {0.4f, 0.f}}, 640.f, 1190.f, 0.3f, 0x418u);
    s.Finish(0.85f, 0.0005f, 0.03f);
    return s;
}

Signal Medkit() {
    const float rate = kEffectRate;
    Signal s(rate, 0.95f);
    Noise noise(0x3ED1u);
    Svf tear(2600.f, 1.5f, rate);
    Oscillator teeth(rate);
    const Envelope tearLevel{{0.f, 0.f}, {0.02f, 1.f}, {0.16f, 0.7f}, {0.2f, 0.f}};
    // This loop has no bounds check of its own; it relies on 0.2 s being less than the 0.95 s of
    // the signal.
    for (size_t i = 0; i < s.index(0.2f); ++i) {
        const float t = s.time(i);
        // The rate goes from 45 pulses a second to 77 at 0.2 s, and the 0.35 keeps some noise
        // between the teeth.
        const float rip = teeth.Square(45.f + 160.f * t) > 0 ? 1.f : 0.35f;  // the zip's teeth speed up
        s[i] += 0.8f * tear.Bandpass(noise.White()) * tearLevel.At(t) * rip;
    }
    // Three rising notes 80 ms apart, C, E and G, ring into each other as a major chord.
    AddTone(s, 0.22f, 1046.5f, 0.5f, 0.22f);
    AddTone(s, 0.30f, 1318.5f, 0.5f, 0.22f);
    AddTone(s, 0.38f, 1568.0f, 0.55f, 0.3f);
    s.Finish(0.7f, 0.001f, 0.05f);
    return s;
}

Signal BloodHit() {
    const float rate = kEffectRate;
    Signal s(rate, 0.3f);
    Noise noise(0xB100u);
    Svf splat(3500.f, 0.9f, rate), squelch(700.f, 4.f, rate);
    Decay splatEnv(0.045f, rate);
    // Silent for the first 20 ms, so the squelch follows the splat instead of blurring it.
    const Envelope squelchLevel{{0.f, 0.f}, {0.02f, 0.f}, {0.04f, 0.6f}, {0.22f, 0.f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        if ((i & 15) == 0) {
            // The cutoff falls from 3550 Hz towards 350; after 30 ms it is at about 1527.
            splat.SetCutoff(350.f + 3200.f * std::exp(-t / 0.03f), 0.9f);
            squelch.SetCutoff(700.f + 400.f * FastSin(35.f * t), 4.f);
        }
        const float attack = std::min(1.f, t / 0.001f);
        s[i] = 1.3f * splat.Lowpass(noise.White()) * splatEnv.Next() * attack +
               squelchLevel.At(t) * squelch.Bandpass(noise.White());
    }
    Foley f(s, 0xB101u);
    f.Thud(0.f, 110.f, 0.7f, 0.03f);
    s.Finish(0.8f, 0.0005f, 0.02f);
    return s;
}

Signal AreaHit() {
    const float rate = kEffectRate;
    Signal s(rate, 1.3f);
    Noise noise(0xA2EAu);
    OnePole dirt(400.f, rate);
    Decay dirtEnv(0.3f, rate);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.9f * dirt.Lowpass(noise.White()) * dirtEnv.Next();
    Foley f(s, 0xA2EBu);
    f.Thud(0.f, 52.f, 1.4f, 0.25f);
    f.Thud(0.f, 120.f, 0.6f, 0.08f);
    f.Rattle(0.05f, 0.7f, 14, 1800.f, 0.3f);  // stones and grit thrown up
    // SoftClip runs over the whole mix, once the last layer is in and before Finish, so that the
    // layers are driven together.
    for (float& v : s.samples()) v = SoftClip(2.f * v);
    s.Finish(0.93f, 0.0005f, 0.08f);
    return s;
}

Signal Vomit() {
    const float rate = kEffectRate;
    Signal s(rate, 2.2f);
    // The retch ends at 0.38 s while the stream fades in from 0.25 to 0.35, so the two overlap
    // with no gap.
    AddGrunt(s, 0.f, {{0.f, 95.f}, {0.35f, 80.f}}, {{0.f, 0.f}, {0.06f, 0.8f}, {0.3f, 0.6f}, {0.38f, 0.f}}, 730.f,
             1090.f, 0.55f, 0xF0A1u);
    Noise noise(0xF0A2u);
    Svf stream(1100.f, 0.9f, rate);
    OnePole hissTone(3000.f, rate);
    SmoothRandom flow(0xF0A3u, 6.f, rate), gush(0xF0A4u, 9.f, rate);
    const Envelope level{{0.f, 0.f}, {0.25f, 0.f}, {0.35f, 1.f}, {1.7f, 0.8f}, {2.2f, 0.f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        if ((i & 15) == 0) stream.SetCutoff(1100.f + 500.f * flow.Next(), 0.9f);
        // gush varies the loudness while flow varies the cutoff; separate generators at different
        // speeds keep the stream from sounding regular.
        const float liquid = stream.Lowpass(noise.White()) * (0.65f + 0.35f * gush.Next());
        const float splash = 0.15f * hissTone.Highpass(noise.White());
        s[i] += level.At(t) * (liquid + splash);
    }
    // No new bubble starts after 2.0 s, which falls within the stream's final fade from 1.7 to
    // 2.2.
    AddBubbles(s, 0.3f, 2.0f, 40.f, 0.35f, 0xF0A5u);
    s.Finish(0.8f, 0.002f, 0.1f);
    return s;
}

Signal Explosion() {
    const float rate = kEffectRate;
    Signal s(rate, 2.8f);
    Noise noise(0xE7E7u);
    Svf crackFilter(3000.f, 0.7f, rate), roar(4500.f, 0.7f, rate);
    OnePole rumble1(120.f, rate), rumble2(120.f, rate);
    Oscillator boom(rate);
    Decay crackEnv(0.002f, rate), boomEnv(0.5f, rate), chirp(0.02f, rate), roarEnv(0.7f, rate), rumbleEnv(1.4f, rate);
    DelayLine echo(0.25f, 0.3f, 0.7f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        // The cutoff closes from 4680 Hz towards 180 and passes about 1835 at 0.25 s, so the blast
        // darkens as it fades.
        if ((i & 15) == 0) roar.SetCutoff(180.f + 4500.f * std::exp(-t / 0.25f), 0.7f);
        const float attack = std::min(1.f, t / 0.0008f);
        const float crack = 0.8f * crackFilter.Highpass(noise.White()) * crackEnv.Next();
        // chirp bends the pitch: at 1 the boom stands at 155 Hz, and as chirp dies away it settles
        // on 62.
        const float low = 1.5f * boom.Sine(62.f * (1.f + 1.5f * chirp.Next())) * boomEnv.Next();
        const float air = roar.Lowpass(noise.White()) * roarEnv.Next() * attack;
        // Two low-passes in series leave mostly the deep end, and the factor 6 makes up for the
        // lost level.
        const float ground = 6.f * rumble2.Lowpass(rumble1.Lowpass(noise.White())) * rumbleEnv.Next();
        const float dry = SoftClip(2.5f * (crack + low + air + ground));
        // The echo is fed the clipped sum and added after clipping, so the repeats do not push the
        // next samples harder into SoftClip.
        s[i] = dry + 0.35f * echo.Process(dry);
    }
    Foley f(s, 0xE7E8u);
    f.Rattle(0.15f, 1.6f, 24, 2200.f, 0.2f);  // debris coming down
    s.Finish(0.97f, 0.0003f, 0.2f);
    return s;
}

Signal BloaterBurst() {
    const float rate = kEffectRate;
    Signal s(rate, 1.6f);
    Noise noise(0xB1A5u);
    Svf splat(2000.f, 0.8f, rate);
    Oscillator boom(rate);
    Decay boomEnv(0.3f, rate), chirp(0.02f, rate), splatEnv(0.12f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        if ((i & 15) == 0) splat.SetCutoff(300.f + 1700.f * std::exp(-t / 0.08f), 0.8f);
        const float attack = std::min(1.f, t / 0.001f);
        // The pitch is doubled to 150 Hz while chirp is at 1, then drops to 75.
        const float low = 1.2f * boom.Sine(75.f * (1.f + 1.f * chirp.Next())) * boomEnv.Next();
        const float wet = 1.2f * splat.Lowpass(noise.White()) * splatEnv.Next() * attack;
        s[i] = SoftClip(2.f * (low + wet));
    }
    Foley f(s, 0xB1A6u);
    // Six weaker thuds follow the burst, scattered at random between 0.1 and 0.7 s and between 200
    // and 400 Hz.
    for (int k = 0; k < 6; ++k) f.Thud(f.noise().Range(0.1f, 0.7f), f.noise().Range(200.f, 400.f), 0.35f, 0.025f);
    AddBubbles(s, 0.15f, 1.0f, 50.f, 0.3f, 0xB1A7u);
    s.Finish(0.95f, 0.0005f, 0.1f);
    return s;
}

Signal Pickup() {
    Signal s(kEffectRate, 0.45f);
    // The second note enters 90 ms later, about a fifth higher (1480 / 987.8 is near 1.5), and has
    // the longer decay.
    AddTone(s, 0.f, 987.8f, 0.55f, 0.08f);
    AddTone(s, 0.09f, 1480.f, 0.6f, 0.13f);
    s.Finish(0.6f, 0.001f, 0.03f);
    return s;
}

Signal GrenadeTick() {
    const float rate = kEffectRate;
    Signal s(rate, 0.05f);
    Noise noise(0x71CCu);
    Oscillator ring(rate), body(rate);
    Svf clickFilter(6000.f, 0.8f, rate);
    // The decays are staggered: the noise click goes first, then the 900 Hz body, and the 3100 Hz
    // ring lasts longest, with 12 ms in a 50 ms signal.
    Decay ringEnv(0.012f, rate), bodyEnv(0.004f, rate), clickEnv(0.0006f, rate);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * ring.Sine(3100.f) * ringEnv.Next() + 0.4f * body.Sine(900.f) * bodyEnv.Next() +
               0.7f * clickFilter.Highpass(noise.White()) * clickEnv.Next();
    s.Finish(0.45f, 0.0002f, 0.008f);
    return s;
}

Signal UiClick() {
    const float rate = kEffectRate;
    Signal s(rate, 0.06f);
    Noise noise(0xC11Cu);
    Oscillator tone(rate);
    Svf tickFilter(4000.f, 0.7f, rate);
    // The tick decays ten times faster than the tone, 0.8 against 8 ms, so it only sharpens the
    // start.
    Decay toneEnv(0.008f, rate), tickEnv(0.0008f, rate);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = tone.Sine(1800.f) * toneEnv.Next() + 0.6f * tickFilter.Highpass(noise.White()) * tickEnv.Next();
    s.Finish(0.5f, 0.0002f, 0.01f);
    return s;
}

Signal Heartbeat() {
    // Felt more than heard: two short falling sines near 50 Hz, the second softer, with a little
    // click of the valve on top so that phone speakers, which hardly play 50 Hz, still carry it.
    const float rate = kEffectRate;
    Signal s(rate, 0.55f);
    // A new oscillator per call starts both beats alike, so they differ in loudness alone.
    auto thump = [&](float at, float amp) {
        Oscillator o(rate);
        const size_t start = s.index(at), n = s.index(0.16f);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // Rises over 8 ms, then decays with a time constant of 45 ms; under 3 percent is left
            // at the 0.16 s cut, too little for a hard edge.
            const float env = std::min(1.f, t / 0.008f) * std::exp(-t / 0.045f);
            // The low sine glides from 62 Hz to about 48 during the beat, while the 180 Hz one
            // stays fixed.
            s[start + i] += amp * env * (o.Sine(62.f - 90.f * t) + 0.35f * std::sin(2 * 3.14159265f * 180.f * t));
        }
    };
    thump(0.f, 1.f);
    thump(0.19f, 0.7f);
    s.Finish(0.8f, 0.0005f, 0.05f);
    return s;
}

Signal HeadShot() {
    const float rate = kEffectRate;
    Signal s(rate, 0.3f);
    Foley f(s, 0x4EADu);
    // The starts are spread over 4 ms, too close to be told apart, so the two clicks and the thud
    // are heard as one blow.
    f.Click(0.f, 2300.f, 0.9f, 0.02f);
    f.Click(0.002f, 3700.f, 0.5f, 0.012f);
    f.Thud(0.004f, 160.f, 0.7f, 0.05f);
    s.Finish(0.85f, 0.0003f, 0.04f);
    return s;
}

}  // namespace engine::recipes
