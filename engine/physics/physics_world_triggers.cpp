// PhysicsWorld, its trigger callbacks (the list of parts is in physics_world_impl.h): the
// touching pairs found in Bullet's contacts and, for sensors, in the sensor trees; enter and exit
// delivered in pair order.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
using namespace phys;
namespace {
struct TriangleTouch : btTriangleCallback {
    Vector3 centre;
    float radius2;
    bool touching = false;
    bool outside = false;  // in front of some face (for the inside test of a closed convex mesh)
    void processTriangle(btVector3* tri, int, int) override {
        const Vector3 a = FromBt(tri[0]), b = FromBt(tri[1]), c = FromBt(tri[2]);
        const Vector3 d = centre - ClosestPointOnTriangle(centre, a, b, c);
        if (glm::dot(d, d) <= radius2) touching = true;
        if (glm::dot(centre - a, glm::cross(b - a, c - a)) > 0) outside = true;
    }
};

bool IsBall(const ColliderState& cs) { return !cs.isMesh && cs.solid.kind == SolidShape::Kind::Sphere; }

// Whether two colliders touch as Bullet's contacts would say (margins included): 1 yes, 0 no,
// -1 for a pair of a triangle mesh and a shape other than a sphere, which Bullet must decide.
int Touch(const ColliderState& a, const btTransform& ta, const ColliderState& b, const btTransform& tb) {
    if (IsBall(a)) return SphereTouches(b, tb, FromBt(ta.getOrigin()), a.solid.radius);
    if (IsBall(b)) return SphereTouches(a, ta, FromBt(tb.getOrigin()), b.solid.radius);
    if (!a.shape->isConvex() || !b.shape->isConvex()) return -1;
    const auto* ca = static_cast<const btConvexShape*>(a.shape);
    const auto* cb = static_cast<const btConvexShape*>(b.shape);
    // Bullet's distance is between the shapes without their margins (a capsule's core segment).
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r)) return 1;
    return r.distance <= ca->getMargin() + cb->getMargin();
}

// The colliders of `other` that Bullet finds touching `sensor` (for the pairs Touch leaves open).
struct TouchingParts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other;
    std::vector<int> indices;  // the child index on `other`'s side
    explicit TouchingParts(const btCollisionObject* o) : other(o) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper*, int, int i1) override {
        if (cp.getDistance() <= 0) indices.push_back(w0->getCollisionObject() == other ? i0 : i1);
        return 0;
    }
};

}  // namespace

bool phys::SphereTouches(const ColliderState& cs, const btTransform& t, const Vector3& centre, float radius) {
    const Vector3 lc = FromBt(t.invXform(ToBt(centre)));
    if (!cs.isMesh) return SphereTouchesSolid(cs.solid, lc, radius);
    TriangleTouch tri;
    tri.centre = lc;
    tri.radius2 = radius * radius;
    cs.surface->processAllTriangles(&tri, ToBt(lc - Vector3(radius)), ToBt(lc + Vector3(radius)));
    if (tri.touching) return true;
    // A hull (bodies, triggers) is a volume: a sphere wholly inside touches no face.
    if (cs.shape == cs.surface.get()) return false;
    TriangleTouch all;
    all.centre = lc;
    all.radius2 = -1;
    cs.surface->processAllTriangles(&all, btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                                    btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
    return !all.outside;
}

void PhysicsWorld::FindSensorPairs() {
    sensorFound_.clear();
    if (!sensorLayers_) return;
    uint32_t watched = 0;
    for (uint32_t l = sensorLayers_; l != 0; l &= l - 1) watched |= Physics::LayersMetBy(std::countr_zero(l));
    // Every object of Bullet's world on a layer some sensor meets looks for sensors around it.
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        if (!h) continue;
        const auto group = static_cast<uint32_t>(h->m_collisionFilterGroup);
        if (!(group & watched)) continue;
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (uint32_t l = sensorLayers_; l != 0; l &= l - 1) {
            const int layer = std::countr_zero(l);
            if (!(Physics::LayersMetBy(layer) & group)) continue;
            auto walk = LeafWalk([&](btBroadphaseProxy* p, btBroadphaseProxy* = nullptr) {
                if (!TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, lo, hi) || !WantPair(p, h)) return;
                auto* sensor = static_cast<ColliderState*>(
                    static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
                if (sensor->object->checkCollideWith(o)) SensorMeets(*sensor, *o);
            });
            sensors_[layer].collideTV(sensors_[layer].m_root, box, walk);
        }
    }
    // Sensors of layers that meet each other.
    for (uint32_t l = sensorLayers_; l != 0; l &= l - 1) {
        const int a = std::countr_zero(l);
        for (uint32_t m = l & (l - 1); m != 0; m &= m - 1) {
            const int b = std::countr_zero(m);
            if (!(Physics::LayersMetBy(a) & (1u << b))) continue;
            auto walk = LeafWalk([&](btBroadphaseProxy* p, btBroadphaseProxy* q = nullptr) {
                if (!q || !TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax) ||
                    !WantPair(p, q))
                    return;
                auto* sensor = static_cast<ColliderState*>(
                    static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
                SensorMeets(*sensor, *static_cast<btCollisionObject*>(q->m_clientObject));
            });
            sensors_[a].collideTT(sensors_[a].m_root, sensors_[b].m_root, walk);
        }
    }
}

void PhysicsWorld::SensorMeets(ColliderState& sensor, const btCollisionObject& other) {
    const btTransform ts = sensor.object->getWorldTransform();
    bool askBullet = false;
    ForEachCollider(&other, [&](ColliderState& part) {
        if (part.collider == sensor.collider) return;
        const int touch = Touch(sensor, ts, part, ColliderTransform(part));
        if (touch > 0) AddFound(sensorFound_, sensor.collider, part.collider);
        askBullet |= touch < 0;
    });
    if (!askBullet) return;
    TouchingParts parts(&other);
    world_->contactPairTest(sensor.object.get(), const_cast<btCollisionObject*>(&other), parts);
    for (int index : parts.indices) {
        Collider* c = ColliderOfContact(&other, index);
        if (c && c->state_ && Touch(sensor, ts, *c->state_, ColliderTransform(*c->state_)) < 0)
            AddFound(sensorFound_, sensor.collider, c);
    }
}

Collider* PhysicsWorld::ColliderOfContact(const btCollisionObject* o, int index) const {
    if (const ColliderState* cs = StandaloneOf(o)) return cs->collider;
    const BodyState* bs = BodyOf(o);
    if (!bs || bs->parts.empty()) return nullptr;
    if (bs->parts.size() == 1) return bs->parts[0]->collider;
    // On a compound, Bullet names the child in the contact's index.
    return index >= 0 && static_cast<size_t>(index) < bs->parts.size() ? bs->parts[static_cast<size_t>(index)]->collider
                                                                       : nullptr;
}

void PhysicsWorld::FindTriggerPairs(std::vector<std::pair<PairKey, PairState>>& found) {
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int contacts = m->getNumContacts();
        if (contacts == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ColliderState* s0 = StandaloneOf(o0);
        const ColliderState* s1 = StandaloneOf(o1);
        if (!(s0 && s0->trigger) && !(s1 && s1->trigger)) continue;
        for (int k = 0; k < contacts; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            AddFound(found, ColliderOfContact(o0, pt.m_index0), ColliderOfContact(o1, pt.m_index1));
        }
    }
    found.insert(found.end(), sensorFound_.begin(), sensorFound_.end());
    sensorFound_.clear();
}

void PhysicsWorld::AddFound(std::vector<std::pair<PairKey, PairState>>& found, Collider* c0, Collider* c1) {
    if (!c0 || !c1 || c0 == c1) return;
    if (c1->id().index < c0->id().index ||
        (c1->id().index == c0->id().index && c1->id().generation < c0->id().generation))
        std::swap(c0, c1);
    found.push_back({PairKey{c0->id(), c1->id()}, PairState{Ref<Collider>(c0), Ref<Collider>(c1), false}});
}

void PhysicsWorld::DeliverTriggers() {
    std::vector<TriggerEvent> exits;
    exits.swap(pendingExits_);
    std::vector<std::pair<PairKey, PairState>> found;
    FindTriggerPairs(found);
    // In key order, the first sighting of each pair kept.
    const auto less = [](const auto& x, const auto& y) { return x.first < y.first; };
    std::stable_sort(found.begin(), found.end(), less);
    found.erase(std::unique(found.begin(), found.end(),
                            [&](const auto& x, const auto& y) { return !less(x, y) && !less(y, x); }),
                found.end());
    // One walk along both ordered lists: pairs no longer found leave (an exit if they had entered),
    // pairs found anew join (an enter, in key order).
    std::vector<PairKey> enters;
    auto f = found.begin();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (f != found.end() && f->first < it->first) {
            pairs_.emplace_hint(it, *f);
            enters.push_back(f->first);
            ++f;
        } else if (f != found.end() && !(it->first < f->first)) {
            ++it;
            ++f;
        } else {
            if (it->second.entered) exits.push_back({it->second.a, it->second.b, false});
            it = pairs_.erase(it);
        }
    }
    for (; f != found.end(); ++f) {
        pairs_.emplace_hint(pairs_.end(), *f);
        enters.push_back(f->first);
    }

    for (const TriggerEvent& e : exits) Deliver(e);
    for (const PairKey& key : enters) {
        // A callback before this one may have switched one of the two off.
        auto it = pairs_.find(key);
        if (it == pairs_.end() || it->second.entered) continue;
        it->second.entered = true;
        const TriggerEvent e{it->second.a, it->second.b, true};
        Deliver(e);
    }
}

namespace {
void Send(GameObject& obj, Collider& other, bool enter) {
    if (obj.markedForDestroy()) return;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (c->markedForDestroy() || !c->awoken()) continue;
        if (enter) c->OnTriggerEnter(other);
        else c->OnTriggerExit(other);
    }
}
}  // namespace

void PhysicsWorld::Deliver(const TriggerEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    Send(a->gameObject(), *b, e.enter);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    Send(b->gameObject(), *a, e.enter);
}

void PhysicsWorld::DropPairsOf(Collider& c, bool now) {
    std::vector<TriggerEvent> immediate;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (!(it->first.a == c.id()) && !(it->first.b == c.id())) {
            ++it;
            continue;
        }
        if (it->second.entered) (now ? immediate : pendingExits_).push_back({it->second.a, it->second.b, false});
        it = pairs_.erase(it);
    }
    for (const TriggerEvent& e : immediate) Deliver(e);
}

}  // namespace engine
