#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// All game randomness goes through here, so one seed repeats a whole run.
class Random {
public:
    static void InitState(uint64_t seed);
    // lo <= r < hi; returns lo when hi <= lo.
    static int Range(int lo, int hi);
    // lo <= r <= hi (either order).
    static float Range(float lo, float hi);
    static float value();  // 0..1 inclusive
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static uint64_t NextBits();
};

}  // namespace engine
