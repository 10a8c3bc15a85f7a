/*
 * Simulates a pool of particles on the CPU. Play opens an emission cycle, and each Simulate call
 * ages and moves what is in flight, then adds births from bursts, from the rate and from Emit,
 * which merely queues its count. Births go through Spawn, which draws on the pool's room and on
 * the frame budget shared through a reference. Stop halts emission while Simulate goes on moving
 * the remaining particles until none are left.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/component_list.h"

namespace engine {

void ParticleBurst::Describe(Schema<ParticleBurst>& s) {
    s.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("randomness", &ParticleSystem::randomness)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("blend", &ParticleSystem::blend)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

// Restarts the cycle clock without touching particles in flight or a queued Emit, so a replayed
// effect overlaps its previous run.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
    // One draw from the game's generator per play keeps whole runs repeatable.
    rng_ = Random::NextBits() | 1;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    pendingEmit_ = 0;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) pendingEmit_ += count;
}

float ParticleSystem::Rand01() {
    // xorshift64*: cheap and plenty for where a spark flies.
    rng_ ^= rng_ >> 12;
    // Zero would map to itself here for good, which is why Play sets the lowest bit of the seed.
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1) and never
    // reaches 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = math::Clamp01(p.age / std::max(1e-6f, p.lifetime));
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

// Linear in age over lifetime: a 0.2 m particle with sizeOverLifetime (1, 0) measures 0.1 m
// halfway through its life.
float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = math::Clamp01(p.age / std::max(1e-6f, p.lifetime));
    return p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

// Births beyond the pool's room or the budget are dropped, not owed to a later frame. A negative
// count, or a pool already above a lowered maxParticles, ends at the early return.
void ParticleSystem::Spawn(int count, int& budget) {
    const int room = std::max(1, maxParticles) - static_cast<int>(particles_.size());
    count = std::min({count, room, budget});
    if (count <= 0) return;
    budget -= count;
    const float r = math::Clamp01(randomness);
    // With randomness 0.25 a start speed of 2 gives values from 1.5 up to 2.5; each call makes its
    // own draw, so speed, lifetime and size vary independently.
    auto spread = [&](float v) { return v * (1 + r * (Rand01() * 2 - 1)); };
    const Transform& t = transform();
    const Matrix4 toWorld = t.localToWorldMatrix();
    const Quaternion rot = t.rotation();
    constexpr float kTwoPi = 6.2831853f;
    for (int i = 0; i < count; ++i) {
        Vector3 dir, offset;
        if (shape == ParticleShape::Sphere) {
            // A uniform z with a uniform angle spreads directions evenly over the sphere; picking
            // two uniform angles would crowd them at the poles.
            const float z = Rand01() * 2 - 1, phi = Rand01() * kTwoPi, s = std::sqrt(std::max(0.f, 1 - z * z));
            dir = {s * std::cos(phi), s * std::sin(phi), z};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the ball.
            offset = dir * (radius * std::cbrt(Rand01()));
        } else {
            const float cosMax = std::cos(math::Clamp(angle, 0.f, 180.f) * math::kDeg2Rad);
            // The cosine, not the angle, is drawn evenly, which covers the cone's cap without
            // crowding its axis. At 25 degrees cz runs from 1 down to about 0.906; at 180 degrees
            // the cone becomes a full sphere of directions.
            const float cz = 1 - Rand01() * (1 - cosMax), phi = Rand01() * kTwoPi;
            const float s = std::sqrt(std::max(0.f, 1 - cz * cz));
            dir = {s * std::cos(phi), s * std::sin(phi), cz};
            // The square root does for the disc at the cone's base what the cube root does for the
            // ball.
            const float rr = radius * std::sqrt(Rand01()), a = Rand01() * kTwoPi;
            offset = {rr * std::cos(a), rr * std::sin(a), 0};
        }
        Particle p;
        const Vector3 v = dir * spread(startSpeed);
        if (simulationSpace == ParticleSpace::World) {
            // The offset takes the whole matrix, scale included, but the velocity is only rotated,
            // so scaling the object widens the source without speeding up its particles.
            p.position = Vector3(toWorld * Vector4(offset, 1));
            p.velocity = rot * v;
        } else {
            p.position = offset;
            p.velocity = v;
        }
        p.lifetime = std::max(1e-3f, spread(startLifetime));
        p.size = std::max(0.f, spread(startSize));
        particles_.push_back(p);
    }
}

// Existing particles move before new ones are born, so a newborn ends the call at age 0 and at its
// starting point. Stopped systems still run while they hold particles or a queued Emit.
void ParticleSystem::Simulate(float dt, int& budget) {
    if (!playing_ && particles_.empty() && pendingEmit_ == 0) return;
    dt = std::max(0.f, dt);

    // Age and move; the dead go (order does not matter for billboards).
    Vector3 g(0, -gravity * dt, 0);
    // Gravity pulls along the world's down, so for local particles it is turned into the object's
    // axes; a tilted object would otherwise bend their fall.
    if (simulationSpace == ParticleSpace::Local) g = glm::inverse(transform().rotation()) * g;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a large drag or a long
    // step from reversing the motion.
    const float keep = std::max(0.f, 1 - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the one moved in is aged and
            // tested in this same pass.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g) * keep;
        p.position += p.velocity * dt;
        ++i;
    }

    if (isEmitting() && dt > 0) {
        const float cycle = std::max(1e-3f, duration);
        float t0 = time_, t1 = time_ + dt;
        // Each pass covers one stretch of the cycle. With a looping cycle of 1 s, time_ at 0.9 and
        // dt 0.2, the first pass covers 0.9 to 1.0 and the second 0 to 0.1, where time_ is left.
        for (int wraps = 0; wraps < 4; ++wraps) {
            const float end = std::min(t1, cycle);
            // The window includes its start but not its end, so a burst on the boundary between
            // two frames fires once. The last window of a non-looping cycle also takes a burst set
            // exactly at its end, as no later window would.
            for (const ParticleBurst& b : bursts)
                if (b.time >= t0 && (b.time < end || (end >= cycle && b.time <= cycle && !looping)))
                    Spawn(b.count, budget);
            // At 10 particles per second and 0.016 s frames, 0.16 is added per frame; the seventh
            // reaches 1.12, spawns one and carries 0.12 on.
            emitCarry_ += std::max(0.f, rateOverTime) * (end - t0);
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Spawn(n, budget);
            if (t1 < cycle) {
                time_ = t1;
                break;
            }
            if (!looping) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            t0 = 0;
            t1 -= cycle;
            time_ = t1;
        }
    } else if (isEmitting() && time_ == 0) {
        // A paused game still shows the opening burst of an effect started now.
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0) Spawn(b.count, budget);
        // Moves the clock just past 0, so neither another paused frame nor the first running
        // window fires these bursts again.
        time_ = 1e-6f;
    }
    // Stands outside the emission test, so Emit also works on a system that is stopped or was
    // never played.
    if (pendingEmit_ > 0) {
        Spawn(pendingEmit_, budget);
        pendingEmit_ = 0;
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        // Only a non-looping cycle that ran out gets here (Stop clears `playing_` itself).
        playing_ = false;
        if (stopAction == ParticleStopAction::Destroy) engine::Destroy(&gameObject());
    }
}

void ParticleSystem::OnEnable() {
    ComponentList<ParticleSystem>::Get().Add(this, listSlot_);
    if (playOnAwake) Play();
}
// Clearing here keeps old particles from reappearing when the object is enabled again.
void ParticleSystem::OnDisable() {
    ComponentList<ParticleSystem>::Get().Remove(listSlot_);
    Stop();
    Clear();
}
ParticleSystem::~ParticleSystem() { ComponentList<ParticleSystem>::Get().Remove(listSlot_); }

}  // namespace engine
