/*
 * Draws all values from one shared generator state, which starts out fixed until InitState seeds
 * it. NextBits advances that state, and the other functions shape its bits into numbers, points
 * and rotations.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same on every platform, which the
// standard library's distributions are not.
struct State {
    uint64_t s[4];
};
State& Rng() {
    static State state{{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}};
    return state;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, as shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
    auto& st = Rng();
    // SplitMix advances seed by reference, so each word gets a different value.
    for (auto& v : st.s) v = SplitMix(seed);
}

uint64_t Random::NextBits() {
    auto& s = Rng().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    // An empty or reversed range returns lo without advancing the generator.
    if (hi <= lo) return lo;
    // Widened to 64 bits so that hi - lo cannot overflow. Range(2, 5) has span 3 and gives 2, 3 or
    // 4.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextBits() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vector3 Random::insideUnitSphere() {
    // Points outside the sphere are drawn again, so the number of draws per call varies.
    for (;;) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        const float len = glm::length(p);
        // A vector this short is drawn again rather than divided by a length near zero.
        if (len > 1e-4f) return p / len;
    }
}

Quaternion Random::rotation() { return math::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f)); }

}  // namespace engine
