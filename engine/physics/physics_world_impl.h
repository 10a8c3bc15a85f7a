#pragma once
// Private to engine/physics: what the parts of PhysicsWorld share besides the class itself: the
// world's numbers, the overlap filter's test and the small helpers both the triggers and the
// queries use. The parts:
//   physics_world.cpp           frames, the overlap filter, the world itself, registration
//   physics_world_build.cpp     flush: building colliders and bodies; settings of bodies
//   physics_world_step.cpp      the step: sync, moves, stepping, write-back, interpolation; joints
//   physics_world_triggers.cpp  trigger pairs (Bullet's contacts and the sensor trees), delivery
//   physics_world_queries.cpp   ray casts, sphere overlaps, bounds
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine::phys {

inline constexpr float kMinExtent = 0.001f;           // metres: thinner solids are made this thick
inline constexpr float kMaxRayLength = 1e5f;          // metres: rays are cut here
inline constexpr float kSkin = 0.005f;                // metres kept between a swept body and what stopped it
inline constexpr int kSlideIterations = 3;            // a swept move slides along at most this many surfaces
inline constexpr float kHullMargin = 0.01f;           // metres: Bullet puts this outside convex hulls
inline constexpr float kSecondsToSleep = 1;           // seconds at rest before a body falls asleep
inline constexpr float kBroadphasePrediction = 0.5f;  // share of a body's size its bounds lead it by
inline constexpr float kJointErp = 0.8f;              // share of a joint's stretch corrected per step, 0..1
// Resistance to rolling and spinning in place: without it capsule limbs and round bodies lying on
// the ground rock against their joint limits and never fall asleep.
inline constexpr float kRollingFriction = 0.05f;

// Whether some layer of one set meets some layer of the other (bit n = layer n).
inline bool LayersMeet(uint32_t a, uint32_t b) {
    for (; a != 0; a &= a - 1)
        if (Physics::LayersMetBy(std::countr_zero(a)) & b) return true;
    return false;
}

// The layers of a collision object, kept in its broadphase filter group (nothing else reads it:
// the pair filter below replaces Bullet's own group test, and queries do their own filtering).
inline int LayerGroup(uint32_t layers) { return static_cast<int>(layers != 0 ? layers : ~0u); }

// Which pairs Bullet looks at: parts of one body never meet, nor layers the game keeps apart; a
// trigger meets anything unless both sides are static or nobody on either side would hear of it
// (a living zombie's bones are triggers among each other that no component answers); solids meet
// when one of them is dynamic.
// Each collision object carries what this needs in its user indices (see ObjectFlags) and its
// layers in its filter group, so the test touches nothing else.
inline bool WantPair(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int body = a->getUserIndex3();
    if (body != 0 && body == b->getUserIndex3()) return false;
    if (!LayersMeet(static_cast<uint32_t>(p0->m_collisionFilterGroup),
                    static_cast<uint32_t>(p1->m_collisionFilterGroup)))
        return false;
    const int flags = a->getUserIndex2() | b->getUserIndex2();
    if (flags & kFlagTrigger) return (flags & kFlagOnBody) && (flags & kFlagHears);
    return (flags & kFlagDynamic) != 0;
}

inline Quaternion Inverse(const Quaternion& q) { return glm::conjugate(glm::normalize(q)); }

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether a collider must be built anew (its shape, size, scale or kind of Bullet shape changed).
bool NeedsBuild(const ColliderState& cs, const ColliderShape& shape, const Vector3& scale, bool asTriangles);

// Each collider of a Bullet object: a standalone collider, or a body's solid parts.
template <class F>
void ForEachCollider(const btCollisionObject* o, F&& f) {
    if (ColliderState* cs = PhysicsWorld::StandaloneOf(o)) {
        f(*cs);
    } else if (BodyState* bs = PhysicsWorld::BodyOf(o)) {
        for (ColliderState* part : bs->parts) f(*part);
    }
}

// Whether a sphere (world centre) touches a collider placed at `t` (its collider frame).
bool SphereTouches(const ColliderState& cs, const btTransform& t, const Vector3& centre, float radius);

// A walk over a broadphase tree's leaves (one leaf or a pair of them) with a function.
template <class F>
struct LeafWalk : btDbvt::ICollide {
    F f;
    explicit LeafWalk(F fn) : f(std::move(fn)) {}
    void Process(const btDbvtNode* leaf) override { f(static_cast<btBroadphaseProxy*>(leaf->data)); }
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        f(static_cast<btBroadphaseProxy*>(a->data), static_cast<btBroadphaseProxy*>(b->data));
    }
};
}  // namespace engine::phys
