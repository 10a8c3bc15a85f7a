#pragma once
// Mechanical sounds built from struck and scraped parts: the clicks, slides and knocks that make up
// reloads, weapon switches and debris. Each adds into a signal at a time in seconds.
#include <cstdint>

#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/signal.h"

namespace engine::synth {

class Foley {
public:
    Foley(Signal& out, uint32_t seed) : out_(out), noise_(seed) {}

    // A metal click: three damped, slightly inharmonic resonances struck by a tick of noise.
    // hz: main resonance; decay: seconds for the ring to fall by e.
    void Click(float at, float hz, float amp, float decay = 0.012f);
    // A scrape: band-passed, gritty noise whose centre moves from f0 to f1 while it swells and fades.
    void Slide(float at, float duration, float f0, float f1, float amp);
    // A dull knock (wood, plastic, a magazine seating, a body): a falling low tone and a puff of noise.
    void Thud(float at, float hz, float amp, float decay = 0.04f);
    // `count` tiny clicks at random times within `duration`, around `hz` (shells, a belt, debris).
    void Rattle(float at, float duration, int count, float hz, float amp);

    Noise& noise() { return noise_; }

private:
    Signal& out_;
    Noise noise_;
};

}  // namespace engine::synth
