#pragma once
#include <cstdint>

namespace engine {

// The engine's clock. The engine writes these at the start of every frame (and sets deltaTime to
// fixedDeltaTime during fixed steps); game code reads them and owns timeScale.
struct Time {
    static inline float deltaTime = 0;           // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;   // real seconds of this frame
    static inline float timeScale = 1;           // >= 0; 0 stops game time and fixed steps
    static inline float fixedDeltaTime = 0.02f;  // scaled seconds per physics step
    static inline float time = 0;                // scaled seconds since start
    static inline float unscaledTime = 0;        // real seconds since start
    static inline double timeAsDouble = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline uint64_t frameCount = 0;  // frames begun so far
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = 0;
        timeAsDouble = unscaledTimeAsDouble = 0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
