#pragma once
// Pooled camera-facing billboards: muzzle flashes, blood, impacts, explosions, vomit.
//
//   {"type": "ParticleSystem", "looping": false, "duration": 0.3, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 30}], "startSpeed": 6, "startLifetime": 0.5,
//    "startColor": "#7a0c0c", "endColor": "#3a050500", "gravity": 9.81, "shape": "Sphere"}
//
// Simulated once per frame in scaled game time (so a paused game freezes its effects), with or
// without graphics, so `isPlaying` (and `stopAction`) means the same headless.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

enum class ParticleShape { Sphere, Cone };
enum class ParticleBlend { Alpha, Additive };
enum class ParticleSpace { World, Local };
// What happens when a cycle that does not loop is over and its last particle has died.
enum class ParticleStopAction { None, Destroy };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<std::string_view, ParticleShape> values[] = {{"Sphere", ParticleShape::Sphere},
                                                                            {"Cone", ParticleShape::Cone}};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::pair<std::string_view, ParticleBlend> values[] = {{"Alpha", ParticleBlend::Alpha},
                                                                            {"Additive", ParticleBlend::Additive}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::pair<std::string_view, ParticleSpace> values[] = {{"World", ParticleSpace::World},
                                                                            {"Local", ParticleSpace::Local}};
};

template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::pair<std::string_view, ParticleStopAction> values[] = {
        {"None", ParticleStopAction::None}, {"Destroy", ParticleStopAction::Destroy}};
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle, 0..duration
    int count = 10;  // particles, >= 0
    static void Describe(Schema<ParticleBurst>& s);
};

class ParticleSystem : public Component {
public:
    float duration = 1;  // seconds of one emission cycle, > 0
    bool looping = true;
    bool playOnAwake = true;         // plays whenever the object becomes active
    float startLifetime = 1;         // seconds a particle lives, > 0
    float startSpeed = 2;            // metres per second, along the shape's directions
    float startSize = 0.2f;          // metres across
    Vector2 sizeOverLifetime{1, 1};  // size factor at birth and at death (linear between)
    Color startColor{1, 1, 1, 1};    // colour at birth ...
    Color endColor{1, 1, 1, 0};      // ... and at death (linear between; alpha fades)
    float gravity = 0;               // metres per second squared, downwards (9.81 is the earth's)
    float drag = 0;                  // fraction of speed lost per second, 0..
    float rateOverTime = 10;         // particles per second while emitting, >= 0
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.05f;      // metres: particles start this far from the centre at most
    float angle = 25;          // degrees: the cone's half angle around the object's forward
    float randomness = 0.25f;  // 0..1: spread of lifetime, speed and size around their values
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleBlend blend = ParticleBlend::Alpha;
    int maxParticles = 500;  // this system's pool, >= 1
    // Destroy: a one-shot effect copy (an impact, a tracer) removes its object once it is over.
    // Stop() or deactivation does not count as over: only a cycle that ran out on its own.
    ParticleStopAction stopAction = ParticleStopAction::None;

    static void Describe(Schema<ParticleSystem>& s);

    // Starts (or restarts) a cycle. Stop ends emission; particles in flight live out their life.
    void Play();
    void Stop();
    // Removes every particle now.
    void Clear();
    // Emits `count` particles at once (within the pool and the quality's budget).
    void Emit(int count);

    // Playing: after Play, until Stop or, without looping, until the cycle is over and the last
    // particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vector3 position;  // world or local, after simulationSpace
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;  // metres, before sizeOverLifetime
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Render system: advances by dt scaled seconds; `budget` is how many more particles the
    // quality level allows in the whole world this frame (decreased by births).
    void Simulate(float dt, int& budget);

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

    int listSlot_ = -1;  // render system bookkeeping

private:
    void Spawn(int count, int& budget);
    float Rand01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;        // seconds into the cycle
    float emitCarry_ = 0;   // fractional particles owed by the rate
    size_t nextBurst_ = 0;  // first burst of this cycle not yet fired
    int pendingEmit_ = 0;   // Emit() calls waiting for the next simulation
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
