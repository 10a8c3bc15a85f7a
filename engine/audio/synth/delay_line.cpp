/*
 * Sets up the echo buffer: 0.1 s at 22050 Hz gives 2205 samples, and at least one for Process to
 * read.
 */
#include "engine/audio/synth/delay_line.h"

#include <algorithm>

namespace engine::synth {

DelayLine::DelayLine(float delaySeconds, float feedback, float damping, float sampleRate)
    : buffer_(std::max<size_t>(1, static_cast<size_t>(delaySeconds * sampleRate))),
      feedback_(std::clamp(feedback, 0.f, 0.98f)),
      damping_(std::clamp(damping, 0.f, 1.f)) {}

}  // namespace engine::synth
