/*
 * Computes sine from a one-cycle table, built on first use, by interpolating between neighbouring
 * entries.
 */
#include "engine/audio/synth/oscillator.h"

#include <array>

namespace engine::synth {
namespace {
constexpr int kTableSize = 4096;
struct SineTable {
    std::array<float, kTableSize + 1> v;
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i) v[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
    }
};
const SineTable& Table() {
    static const SineTable t;
    return t;
}
}  // namespace

float FastSin(float cycles) {
    const SineTable& t = Table();
    // floor() also wraps negative phases: -0.25 becomes 0.75, entry 3072.
    float x = cycles - std::floor(cycles);
    x *= kTableSize;
    int i = static_cast<int>(x);
    // A tiny negative phase can round to 1.0; entry i + 1 must still exist.
    if (i >= kTableSize) i = kTableSize - 1;
    const float f = x - i;
    return t.v[i] + (t.v[i + 1] - t.v[i]) * f;
}

}  // namespace engine::synth
