/*
 * Holds at most one pending pulse in static state: Pulse merges into it and TakeRequest empties
 * it.
 */
#include "engine/core/haptics.h"

#include <algorithm>

namespace engine {

void Haptics::Pulse(float strength, float seconds) {
    // The negated comparisons turn NaN away too.
    if (!enabled || !(strength > 0) || !(seconds > 0)) return;
    strength = std::min(strength, 1.f);
    ++requests_;
    // On a tie the first request keeps its duration.
    if (!pending_ || strength > strength_) {
        strength_ = strength;
        seconds_ = seconds;
    }
    pending_ = true;
}

bool Haptics::TakeRequest(float& strength, float& seconds) {
    if (!pending_) return false;
    strength = strength_;
    seconds = seconds_;
    pending_ = false;
    return true;
}

void Haptics::Reset() {
    pending_ = false;
    strength_ = seconds_ = 0;
    requests_ = 0;
    enabled = true;
}

}  // namespace engine
