// PhysicsWorld, its queries (the list of parts is in physics_world_impl.h): ray casts, sphere
// overlaps and bounds, found through Bullet's broadphase and the sensor trees and tested exactly
// with our own shape tests (solid_shape.h).
#include <algorithm>
#include <bit>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
using namespace phys;
namespace {
// Reported distances may pass maxDistance by float rounding: a surface exactly at the end counts.
float RayTolerance(float maxDistance) { return 1e-5f * std::max(1.f, maxDistance); }

int LayerBit(const Collider& c) {
    const int layer = std::clamp(c.gameObject().layer, 0, 31);
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

struct TriangleRay : btTriangleCallback {
    Vector3 origin, dir;
    float limit;
    bool hit = false;
    SurfaceHit best;
    TriangleRay(const Vector3& o, const Vector3& d, float l) : origin(o), dir(d), limit(l) {}
    void processTriangle(btVector3* tri, int, int) override {
        SurfaceHit h;
        if (RayTriangle(FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]), origin, dir, limit, h)) {
            limit = h.distance;
            best = h;
            hit = true;
        }
    }
};

// Visits each collider of a broadphase candidate: a standalone object holds one, a body its parts.

struct RayGather : btBroadphaseRayCallback {
    PhysicsWorld& world;
    Vector3 origin, dir;
    float limit;
    int mask;
    bool nearestOnly;
    bool found = false;
    RaycastHit nearest;
    std::vector<RaycastHit>* all;
    // Meshes cost most to test: with the nearest hit wanted they wait until the solids had their
    // chance to shorten the ray.
    std::vector<ColliderState*>& meshes = Meshes();
    static std::vector<ColliderState*>& Meshes() {
        thread_local std::vector<ColliderState*> list;  // kept between rays: no allocation each time
        list.clear();
        return list;
    }

    bool testingMeshes = false;
    void TestMeshes() {
        testingMeshes = true;
        for (ColliderState* cs : meshes) Test(*cs);
    }

    RayGather(PhysicsWorld& w, const Vector3& o, const Vector3& d, float l, int m, bool n, std::vector<RaycastHit>* a)
        : world(w), origin(o), dir(d), limit(l), mask(m), nearestOnly(n), all(a) {
        const btVector3 bd = ToBt(d);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = bd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / bd[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = l;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                        [&](ColliderState& cs) { Test(cs); });
        return true;
    }

    void Test(ColliderState& cs) {
        if (!(mask & LayerBit(*cs.collider))) return;
        if (cs.isMesh && nearestOnly && !testingMeshes) {
            meshes.push_back(&cs);
            return;
        }
        const btTransform t = world.ColliderTransform(cs);
        const Vector3 lo = FromBt(t.invXform(ToBt(origin)));
        const Vector3 ld = FromBt(t.getBasis().transpose() * ToBt(dir));
        SurfaceHit h;
        bool ok = false;
        if (cs.isMesh) {
            TriangleRay tri(lo, ld, limit);
            cs.surface->performRaycast(&tri, ToBt(lo), ToBt(lo + ld * limit));
            ok = tri.hit;
            h = tri.best;
        } else {
            ok = RaySolid(cs.solid, lo, ld, limit, h);
        }
        if (!ok) return;
        RaycastHit r;
        r.collider = cs.collider;
        r.distance = h.distance;
        r.point = origin + dir * h.distance;
        r.normal = glm::normalize(FromBt(t.getBasis() * ToBt(h.normal)));
        if (all) all->push_back(r);
        if (!found || r.distance < nearest.distance) {
            nearest = r;
            found = true;
        }
        if (nearestOnly) limit = h.distance;
    }
};

struct SphereGather : btBroadphaseAabbCallback {
    PhysicsWorld& world;
    Vector3 centre;
    float radius;
    int mask;
    std::vector<Collider*>& out;
    SphereGather(PhysicsWorld& w, const Vector3& c, float r, int m, std::vector<Collider*>& o)
        : world(w), centre(c), radius(r), mask(m), out(o) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](ColliderState& cs) {
            if ((mask & LayerBit(*cs.collider)) && Touches(cs)) out.push_back(cs.collider);
        });
        return true;
    }

    bool Touches(const ColliderState& cs) const {
        return SphereTouches(cs, world.ColliderTransform(cs), centre, radius);
    }
};
// Where a ray enters a box, within [0, limit]; negative when it misses.
float RayBoxEntry(const btVector3& o, const btVector3& inv, const btDbvtVolume& v, float limit) {
    float near = 0, far = limit;
    for (int i = 0; i < 3; ++i) {
        float t0 = (v.Mins()[i] - o[i]) * inv[i];
        float t1 = (v.Maxs()[i] - o[i]) * inv[i];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1;
    }
    return near;
}

// Walks a broadphase tree front to back, skipping whatever lies beyond the nearest hit found so
// far (Bullet's own walk visits everything along the whole ray).
void WalkRay(const btDbvtNode* root, const btVector3& o, RayGather& cb) {
    struct Item {
        const btDbvtNode* node;
        float t;
    };
    // Deeper than Bullet's trees of a level's colliders get; past it a branch is walked by
    // recursion instead of overflowing.
    constexpr int kDepth = 128;
    Item stack[kDepth];
    int top = 0;
    const btVector3& inv = cb.m_rayDirectionInverse;
    if (!root) return;
    if (const float t = RayBoxEntry(o, inv, root->volume, cb.limit); t >= 0) stack[top++] = {root, t};
    while (top > 0) {
        const Item it = stack[--top];
        if (it.t > cb.limit) continue;
        if (it.node->isleaf()) {
            cb.process(static_cast<const btBroadphaseProxy*>(it.node->data));
            continue;
        }
        const btDbvtNode* a = it.node->childs[0];
        const btDbvtNode* b = it.node->childs[1];
        float ta = RayBoxEntry(o, inv, a->volume, cb.limit);
        float tb = RayBoxEntry(o, inv, b->volume, cb.limit);
        if (ta >= 0 && tb >= 0 && ta > tb) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        // The nearer child goes on top, so it is looked at first.
        if (tb >= 0) {
            if (top == kDepth) {
                WalkRay(b, o, cb);
            } else {
                stack[top++] = {b, tb};
            }
        }
        if (ta >= 0) {
            if (top == kDepth) {
                WalkRay(a, o, cb);
            } else {
                stack[top++] = {a, ta};
            }
        }
    }
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Flush();
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0) || !Finite(origin) || !Finite(direction))
        return false;  // refuses NaN too
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const float limit = reach + RayTolerance(reach);
    RayGather cb(*this, origin, dir, limit, layerMask, all == nullptr, all);
    // The still set (level geometry) first: its hit often hides most of the moving set.
    WalkRay(broadphase_.m_sets[1].m_root, engine::ToBt(origin), cb);
    WalkRay(broadphase_.m_sets[0].m_root, engine::ToBt(origin), cb);
    for (uint32_t l = sensorLayers_ & static_cast<uint32_t>(layerMask); l != 0; l &= l - 1)
        WalkRay(sensors_[std::countr_zero(l)].m_root, engine::ToBt(origin), cb);
    cb.TestMeshes();
    if (cb.found && nearest) *nearest = cb.nearest;
    return cb.found;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask, std::vector<Collider*>& out) {
    Flush();
    if (!(radius >= 0) || !Finite(centre)) return;
    SphereGather cb(*this, centre, radius, layerMask, out);
    broadphase_.aabbTest(engine::ToBt(centre - Vector3(radius)), engine::ToBt(centre + Vector3(radius)), cb);
    const btDbvtVolume box = btDbvtVolume::FromMM(engine::ToBt(centre - Vector3(radius)),
                                                  engine::ToBt(centre + Vector3(radius)));
    auto walk = LeafWalk([&](btBroadphaseProxy* p, btBroadphaseProxy* = nullptr) { cb.process(p); });
    for (uint32_t l = sensorLayers_ & static_cast<uint32_t>(layerMask); l != 0; l &= l - 1)
        sensors_[std::countr_zero(l)].collideTV(sensors_[std::countr_zero(l)].m_root, box, walk);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) {
    Flush();
    const ColliderState* cs = c.state_;
    if (!cs || !cs->attached || !cs->shape) {
        const Vector3 p = c.transform().position();
        return {p, p};
    }
    btVector3 lo, hi;
    cs->shape->getAabb(ColliderTransform(*cs), lo, hi);
    return {FromBt(lo), FromBt(hi)};
}

}  // namespace engine
