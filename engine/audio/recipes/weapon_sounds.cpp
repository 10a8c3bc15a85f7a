#include "engine/audio/recipes/weapon_sounds.h"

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

struct ShotRecipe {
    float weight;      // 0..1, see ShotWeight
    float crack;       // level of the first sharp crack (rifles: supersonic bullets)
    float brightness;  // Hz, cutoff of the muzzle blast at its start
    float thumpHz;     // the low body of the blast
    float ringHz;      // metallic ring of a big revolver frame; 0 for none
    float echo;        // level of the echoes off the level's walls
    float peak;        // final loudness
};

// Order of weight: pistol < carbine < AR-15 < LMG < marksman rifle < revolver < drum shotgun <
// pump shotgun (the rifle's report is a sharp crack and a long echo; the revolver's a boom). The LMG fires fast, so its shot stays mid-weight to keep bursts from smearing.
constexpr ShotRecipe kShots[kWeaponCount] = {
    {0.15f, 0.55f, 5200.f, 140.f, 0.f, 0.22f, 0.86f},    // 0 P9 Pistol
    {0.25f, 0.80f, 7000.f, 120.f, 0.f, 0.26f, 0.88f},    // 1 MX Carbine
    {1.00f, 0.45f, 3000.f, 52.f, 0.f, 0.55f, 0.97f},     // 2 Pump Shotgun
    {0.40f, 1.00f, 7500.f, 104.f, 0.f, 0.32f, 0.90f},    // 3 AR-15 Rifle
    {0.75f, 0.60f, 4400.f, 64.f, 2300.f, 0.46f, 0.95f},  // 4 Magnum Revolver
    {0.65f, 1.00f, 8000.f, 86.f, 0.f, 0.42f, 0.94f},     // 5 Marksman Rifle
    {0.85f, 0.50f, 3500.f, 55.f, 0.f, 0.52f, 0.96f},     // 6 Drum Shotgun
    {0.55f, 0.90f, 5600.f, 90.f, 0.f, 0.36f, 0.92f},     // 7 M60 LMG
};

Signal Shot(const ShotRecipe& r, uint32_t seed) {
    const float rate = kWeaponRate;
    const float w = r.weight;
    Signal s(rate, 0.32f + 1.0f * w);
    Noise noise(seed);
    Svf crackFilter(2500.f, 0.7f, rate), body(r.brightness, 0.8f, rate);
    OnePole tailTone(900.f, rate);
    Oscillator thump(rate), ring1(rate), ring2(rate, 0.2f), ring3(rate, 0.6f);
    Decay crackEnv(0.0012f, rate), bodyEnv(0.02f + 0.09f * w, rate), thumpEnv(0.03f + 0.15f * w, rate);
    Decay chirp(0.008f, rate), ringEnv(0.12f, rate), tailEnv(0.08f + 0.33f * w, rate), tailOnset(0.01f, rate);
    const float bodySweep = 0.015f + 0.05f * w;
    DelayLine near(0.085f + 0.05f * w, 0.3f, 0.55f, rate), far(0.21f + 0.08f * w, 0.25f, 0.75f, rate);
    const float drive = 1.6f + 1.2f * w;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        if ((i & 15) == 0) body.SetCutoff(250.f + r.brightness * std::exp(-t / bodySweep), 0.8f);
        const float attack = std::min(1.f, t / 0.0004f);
        const float crack = r.crack * crackFilter.Highpass(noise.White()) * crackEnv.Next();
        const float blast = body.Lowpass(noise.White()) * bodyEnv.Next() * attack;
        const float low = (0.15f + 2.0f * w) * thump.Sine(r.thumpHz * (1.f + 2.f * chirp.Next())) * thumpEnv.Next();
        float metal = 0;
        if (r.ringHz > 0)
            metal = 0.12f * ringEnv.Next() *
                    (ring1.Sine(r.ringHz) + 0.7f * ring2.Sine(r.ringHz * 1.47f) + 0.4f * ring3.Sine(r.ringHz * 2.09f));
        // The low body is kept out of the blast's saturation, so the weight of a gun is what the
        // recipe says it is and not whatever the noise leaves of it.
        const float dry = SoftClip(drive * (crack + blast + metal)) + 0.8f * SoftClip(low);
        const float tail = (0.12f + 0.2f * w) * tailTone.Lowpass(noise.White()) * tailEnv.Next() *
                           (1.f - tailOnset.Next());
        const float echoes = r.echo * (near.Process(dry) + 0.7f * far.Process(dry));
        s[i] = SoftClip(1.4f * (dry + tail + echoes));  // a gentle limiter: loud, never harsh
    }
    s.Finish(r.peak, 0.0003f, 0.04f);
    return s;
}

// One reload sound of one weapon, as a script of foley events. Small guns click high and quick,
// big ones lower and slower.
void ReloadScript(Foley& f, int weapon, int part) {
    switch (weapon * 2 + part) {
        case 0:  // pistol: magazine released and slid out
            f.Click(0.00f, 3200.f, 0.7f);
            f.Slide(0.02f, 0.08f, 2000.f, 1200.f, 0.5f);
            f.Thud(0.16f, 420.f, 0.25f, 0.02f);
            break;
        case 1:  // pistol: magazine in, slide racked
            f.Slide(0.00f, 0.07f, 1200.f, 2200.f, 0.5f);
            f.Click(0.08f, 2600.f, 1.0f);
            f.Slide(0.20f, 0.05f, 1800.f, 2600.f, 0.45f);
            f.Click(0.25f, 3000.f, 0.6f);
            f.Slide(0.27f, 0.04f, 2600.f, 1500.f, 0.4f);
            f.Click(0.31f, 2400.f, 0.9f);
            break;
        case 2:  // carbine: magazine out
            f.Click(0.00f, 2800.f, 0.7f);
            f.Slide(0.03f, 0.10f, 1800.f, 1000.f, 0.5f);
            f.Thud(0.17f, 400.f, 0.25f, 0.02f);  // into the other hand
            break;
        case 3:  // carbine: magazine in, charging handle
            f.Slide(0.00f, 0.08f, 1000.f, 1900.f, 0.5f);
            f.Click(0.09f, 2200.f, 1.0f, 0.015f);
            f.Slide(0.22f, 0.08f, 1500.f, 2500.f, 0.5f);
            f.Click(0.30f, 2600.f, 0.6f);
            f.Click(0.36f, 2000.f, 0.9f, 0.016f);
            break;
        case 4:  // pump shotgun: one shell pushed into the tube
            f.Slide(0.00f, 0.06f, 1200.f, 700.f, 0.55f);
            f.Thud(0.06f, 230.f, 0.6f, 0.03f);
            f.Click(0.065f, 1800.f, 0.45f);
            break;
        case 5:  // pump shotgun: pump racked back and forward
            f.Slide(0.00f, 0.09f, 900.f, 1600.f, 0.6f);
            f.Click(0.10f, 1500.f, 1.0f, 0.028f);
            f.Thud(0.10f, 200.f, 0.4f, 0.03f);
            f.Slide(0.16f, 0.07f, 1600.f, 800.f, 0.55f);
            f.Click(0.24f, 1200.f, 1.0f, 0.03f);
            f.Thud(0.24f, 180.f, 0.45f, 0.035f);
            break;
        case 6:  // AR-15: magazine out
            f.Click(0.00f, 3000.f, 0.7f);
            f.Slide(0.03f, 0.10f, 1600.f, 900.f, 0.5f);
            f.Thud(0.17f, 380.f, 0.2f, 0.02f);
            break;
        case 7:  // AR-15: magazine in, bolt released with its spring
            f.Slide(0.00f, 0.08f, 900.f, 1800.f, 0.5f);
            f.Click(0.09f, 2400.f, 1.0f, 0.015f);
            f.Click(0.26f, 1800.f, 1.0f, 0.03f);
            f.Click(0.262f, 5200.f, 0.25f, 0.05f);  // the buffer spring
            break;
        case 8:  // revolver: cylinder swung out, empties shaken out
            f.Click(0.00f, 3500.f, 0.6f);
            f.Slide(0.03f, 0.06f, 2500.f, 3500.f, 0.4f);
            f.Rattle(0.12f, 0.18f, 6, 4000.f, 0.5f);
            break;
        case 9:  // revolver: rounds in, cylinder snapped shut, hammer cocked
            f.Rattle(0.00f, 0.12f, 3, 3600.f, 0.45f);
            f.Click(0.20f, 2800.f, 1.0f, 0.02f);
            f.Click(0.31f, 4200.f, 0.55f, 0.008f);
            f.Click(0.34f, 3000.f, 0.7f, 0.01f);
            break;
        case 10:  // marksman rifle: magazine out
            f.Click(0.00f, 2600.f, 0.7f);
            f.Slide(0.03f, 0.11f, 1400.f, 800.f, 0.5f);
            f.Thud(0.18f, 360.f, 0.25f, 0.02f);
            break;
        case 11:  // marksman rifle: magazine in, bolt up, back, forward, down
            f.Slide(0.00f, 0.08f, 800.f, 1500.f, 0.5f);
            f.Click(0.09f, 2200.f, 0.9f, 0.015f);
            f.Click(0.20f, 2000.f, 0.6f);
            f.Slide(0.22f, 0.10f, 1400.f, 2400.f, 0.55f);
            f.Slide(0.35f, 0.09f, 2400.f, 1300.f, 0.5f);
            f.Click(0.45f, 1800.f, 1.0f, 0.02f);
            break;
        case 12:  // drum shotgun: drum released and pulled
            f.Click(0.00f, 2000.f, 0.7f, 0.015f);
            f.Slide(0.03f, 0.14f, 900.f, 500.f, 0.6f);
            f.Thud(0.18f, 160.f, 0.5f, 0.05f);
            break;
        case 13:  // drum shotgun: drum in, charging handle
            f.Slide(0.00f, 0.10f, 500.f, 900.f, 0.6f);
            f.Thud(0.11f, 180.f, 0.7f, 0.04f);
            f.Click(0.115f, 1600.f, 0.8f, 0.02f);
            f.Slide(0.26f, 0.08f, 800.f, 1500.f, 0.55f);
            f.Click(0.35f, 1300.f, 1.0f, 0.03f);
            break;
        case 14:  // LMG: feed cover opened, old belt rattles out
            f.Click(0.00f, 2200.f, 0.8f, 0.016f);
            f.Slide(0.03f, 0.08f, 1500.f, 2200.f, 0.45f);
            f.Rattle(0.14f, 0.26f, 10, 3000.f, 0.45f);
            break;
        case 15:  // LMG: new belt laid, cover slammed, charging handle
            f.Rattle(0.00f, 0.12f, 6, 2800.f, 0.4f);
            f.Thud(0.18f, 150.f, 0.8f, 0.05f);
            f.Click(0.18f, 1400.f, 1.0f, 0.04f);
            f.Slide(0.31f, 0.10f, 900.f, 1700.f, 0.55f);
            f.Click(0.43f, 1500.f, 1.0f, 0.03f);
            break;
        default: break;
    }
}

constexpr float kReloadLength[kWeaponCount][2] = {
    {0.30f, 0.45f}, {0.28f, 0.50f}, {0.22f, 0.40f}, {0.32f, 0.42f},
    {0.45f, 0.45f}, {0.28f, 0.58f}, {0.40f, 0.52f}, {0.50f, 0.62f},
};

}  // namespace

float ShotWeight(int weapon) { return kShots[std::clamp(weapon, 0, kWeaponCount - 1)].weight; }

Signal WeaponShot(int weapon) {
    weapon = std::clamp(weapon, 0, kWeaponCount - 1);
    return Shot(kShots[weapon], 0x5107u + 977u * weapon);
}

Signal WeaponReload(int weapon, int part) {
    weapon = std::clamp(weapon, 0, kWeaponCount - 1);
    part = std::clamp(part, 0, 1);
    Signal s(kWeaponRate, kReloadLength[weapon][part]);
    Foley f(s, 0xE10Au + 131u * weapon + 17u * part);
    ReloadScript(f, weapon, part);
    s.Finish(0.7f, 0.0005f, 0.02f);
    return s;
}

Signal WeaponSwitch() {
    Signal s(kWeaponRate, 0.38f);
    Foley f(s, 0x5A17u);
    f.Slide(0.00f, 0.18f, 700.f, 1300.f, 0.35f);  // hand and sleeve
    f.Click(0.16f, 2600.f, 0.6f);                 // grip
    f.Slide(0.20f, 0.06f, 1200.f, 2000.f, 0.35f);
    f.Click(0.27f, 3000.f, 0.8f);  // safety off
    s.Finish(0.6f, 0.002f, 0.02f);
    return s;
}

Signal MeleeSwing() {
    const float rate = kWeaponRate;
    Signal s(rate, 0.4f);
    Noise noise(0x3E1Eu);
    Svf air(400.f, 1.4f, rate);
    Oscillator shing1(rate), shing2(rate, 0.4f);
    Decay shingEnv(0.09f, rate);
    const Envelope centre{{0.f, 350.f}, {0.18f, 1900.f}, {0.4f, 550.f}};
    const Envelope level{{0.f, 0.f}, {0.12f, 0.25f}, {0.19f, 1.f}, {0.28f, 0.45f}, {0.4f, 0.f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        if ((i & 15) == 0) air.SetCutoff(centre.At(t), 1.4f);
        const float whoosh = air.Bandpass(noise.White()) * level.At(t);
        // The blade leaves the sheath-like rest with a faint metallic edge.
        const float edge = 0.04f * shingEnv.Next() * (shing1.Sine(3300.f) + shing2.Sine(4900.f));
        s[i] = 2.5f * whoosh + edge;
    }
    s.Finish(0.75f, 0.002f, 0.02f);
    return s;
}

}  // namespace engine::recipes
