#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

// Contents:
//   frames and the overlap filter
//   registration (components enabled and disabled)
//   flush: building colliders and bodies
//   settings of bodies
//   the step: sync, moves, stepping, write-back, interpolation
//   joints
//   triggers
//   queries

namespace engine {
namespace {
constexpr float kMinExtent = 0.001f;     // metres: thinner solids are made this thick
constexpr float kMaxRayLength = 1e5f;    // metres: rays are cut here
constexpr float kSkin = 0.005f;          // metres kept between a swept body and what stopped it
constexpr int kSlideIterations = 3;      // a swept move slides along at most this many surfaces
constexpr float kHullMargin = 0.01f;     // metres: Bullet puts this outside convex hulls
constexpr float kSecondsToSleep = 1;      // seconds at rest before a body falls asleep
constexpr float kBroadphasePrediction = 0.5f;  // share of a body's size its bounds lead it by
constexpr float kJointErp = 0.8f;        // share of a joint's stretch corrected per step, 0..1
// Resistance to rolling and spinning in place: without it capsule limbs and round bodies lying on
// the ground rock against their joint limits and never fall asleep.
constexpr float kRollingFriction = 0.05f;

// Reported distances may pass maxDistance by float rounding: a surface exactly at the end counts.
float RayTolerance(float maxDistance) { return 1e-5f * std::max(1.f, maxDistance); }

// Whether some layer of one set meets some layer of the other (bit n = layer n).
bool LayersMeet(uint32_t a, uint32_t b) {
    for (; a != 0; a &= a - 1)
        if (Physics::LayersMetBy(std::countr_zero(a)) & b) return true;
    return false;
}

// The layers of a collision object, kept in its broadphase filter group (nothing else reads it:
// the pair filter below replaces Bullet's own group test, and queries do their own filtering).
int LayerGroup(uint32_t layers) { return static_cast<int>(layers != 0 ? layers : ~0u); }

// Which pairs Bullet looks at: parts of one body never meet, nor layers the game keeps apart; a
// trigger meets anything unless both sides are static or nobody on either side would hear of it
// (a living zombie's bones are triggers among each other that no component answers); solids meet
// when one of them is dynamic.
// Each collision object carries what this needs in its user indices (see ObjectFlags) and its
// layers in its filter group, so the test touches nothing else.
bool WantPair(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int body = a->getUserIndex3();
    if (body != 0 && body == b->getUserIndex3()) return false;
    if (!LayersMeet(static_cast<uint32_t>(p0->m_collisionFilterGroup), static_cast<uint32_t>(p1->m_collisionFilterGroup)))
        return false;
    const int flags = a->getUserIndex2() | b->getUserIndex2();
    if (flags & kFlagTrigger) return (flags & kFlagOnBody) && (flags & kFlagHears);
    return (flags & kFlagDynamic) != 0;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override { return WantPair(p0, p1); }
};

// Broadphase pairs come from bounds stretched ahead of the motion; the contact test runs only
// when the true bounds meet. A pair skipped so drops the contacts it had, or a trigger would
// go on seeing a body that has left.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

Quaternion Inverse(const Quaternion& q) { return glm::conjugate(glm::normalize(q)); }

// The joint frame on the body's own object: origin at the anchor, x along the twist axis.
Pose JointFrame(const CharacterJoint& j, const Vector3& scale) {
    Vector3 x = glm::length(j.axis) > 1e-6f ? glm::normalize(j.axis) : Vector3(1, 0, 0);
    Vector3 y = j.swingAxis - x * glm::dot(x, j.swingAxis);
    if (glm::length(y) < 1e-6f) y = glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    y = glm::normalize(y);
    const Vector3 z = glm::cross(x, y);
    return {j.anchor * scale, glm::normalize(glm::quat_cast(glm::mat3(x, y, z)))};
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A transform gone NaN or infinite is not handed to Bullet, where it would spread to everything
// near; the object stays where the physics world last had it, and the log says so once.
bool Usable(const Pose& p, const GameObject& o) {
    const Quaternion& q = p.rotation;
    if (Finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        return true;
    static thread_local const GameObject* lastWarned = nullptr;
    if (lastWarned != &o) Log::Warning("physics", "'" + o.name + "': its transform is not a finite pose; the physics world keeps its last one");
    lastWarned = &o;
    return false;
}

// Each collider of a Bullet object: a standalone collider, or a body's solid parts.
template <class F>
void ForEachCollider(const btCollisionObject* o, F&& f) {
    if (ColliderState* cs = PhysicsWorld::StandaloneOf(o)) {
        f(*cs);
    } else if (BodyState* bs = PhysicsWorld::BodyOf(o)) {
        for (ColliderState* cs : bs->parts) f(*cs);
    }
}

int LayerBit(const Collider& c) {
    const int layer = std::clamp(c.gameObject().layer, 0, 31);
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}
}  // namespace

// ---- frames and the overlap filter ---------------------------------------------------------

WorldFrame WorldFrameOf(const Transform& t) {
    WorldFrame f;
    f.pose.position = t.localPosition();
    f.pose.rotation = t.localRotation();
    f.scale = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        f.pose.position = p->localPosition() + p->localRotation() * (p->localScale() * f.pose.position);
        f.pose.rotation = p->localRotation() * f.pose.rotation;
        f.scale = p->localScale() * f.scale;
    }
    return f;
}

WorldFrame Compose(const WorldFrame& parent, const Transform& t) {
    WorldFrame f;
    f.pose.position = parent.pose.position + parent.pose.rotation * (parent.scale * t.localPosition());
    f.pose.rotation = parent.pose.rotation * t.localRotation();
    f.scale = parent.scale * t.localScale();
    return f;
}

void SetWorldPose(Transform& t, const Pose& pose, const WorldFrame* parentFrame) {
    const Transform* p = t.parent();
    if (!p) {
        t.SetLocalPositionAndRotation(pose.position, glm::normalize(pose.rotation));
        return;
    }
    const WorldFrame pf = parentFrame ? *parentFrame : WorldFrameOf(*p);
    const Quaternion inv = glm::conjugate(glm::normalize(pf.pose.rotation));
    const Vector3 s = pf.scale;
    const Vector3 local = inv * (pose.position - pf.pose.position);
    t.SetLocalPositionAndRotation({s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y, s.z != 0 ? local.z / s.z : local.z},
                                  glm::normalize(inv * pose.rotation));
}

WorldFrame PhysicsWorld::FrameOf(const BodyState& bs, bool parentFresh) {
    const Transform& t = bs.rb->transform();
    if (const BodyState* p = bs.parentBody; p && t.parent() == &p->rb->transform())
        return Compose(parentFresh ? p->syncFrame : FrameOf(*p, false), t);
    return WorldFrameOf(t);
}

void PhysicsWorld::PlaceBodyObject(BodyState& bs, const Pose& pose, bool parentFresh) {
    Transform& t = bs.rb->transform();
    const BodyState* p = bs.parentBody;
    if (p && t.parent() == &p->rb->transform()) {
        const WorldFrame pf = parentFresh ? p->syncFrame : FrameOf(*p, false);
        SetWorldPose(t, pose, &pf);
    } else {
        SetWorldPose(t, pose, nullptr);
    }
}

Pose BodyState::PhysicsPose() const {
    const btTransform& t = body->getWorldTransform();
    const Quaternion r = FromBt(t.getRotation());
    return {FromBt(t.getOrigin()) - r * com, r};
}

BodyState* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kBodyObject ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}

ColliderState* PhysicsWorld::StandaloneOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kStandaloneObject ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}

btTransform PhysicsWorld::ColliderTransform(const ColliderState& cs) const {
    if (cs.object && cs.inWorld) return cs.object->getWorldTransform();
    if (cs.body) return cs.body->body->getWorldTransform() * cs.inBody;
    return btTransform::getIdentity();
}

bool PhysicsWorld::PairKey::operator<(const PairKey& o) const {
    auto t = [](const PairKey& k) { return std::tuple(k.a.index, k.a.generation, k.b.index, k.b.generation); };
    return t(*this) < t(o);
}

PhysicsWorld::PhysicsWorld() : dispatcher_(&config_) {
    filter_ = std::make_unique<PairFilter>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_.setNearCallback(NearCallback);
    world_->setGravity(engine::ToBt(gravity_));
    // Static colliders sleep and are refreshed by hand when they move (see Sync).
    world_->setForceUpdateAllAabbs(false);
    // Stretch moving bounds ahead of the motion so walking figures re-sort the broadphase tree
    // less often.
    broadphase_.m_prediction = kBroadphasePrediction;
    // A body at rest this long falls asleep (Bullet's default is 2 s): dead zombies stop costing
    // sooner. Bullet keeps this in one global; every world here wants the same.
    gDeactivationTime = kSecondsToSleep;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& js : joints_) DropConstraint(*js);
    for (auto& cs : colliders_) TakeStandaloneOut(*cs);
    for (auto& bs : bodies_)
        if (bs->inWorld) world_->removeRigidBody(bs->body.get());
    // The components are gone by now (the engine drops objects before systems).
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(engine::ToBt(g));
    for (auto& bs : bodies_)
        if (bs->settingsApplied && bs->applied.gravity && bs->dynamic()) {
            bs->body->setGravity(engine::ToBt(g));
            bs->body->activate(true);
        }
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = &c;
    cs->index = colliders_.size();
    c.state_ = cs.get();
    MarkAttach(cs.get());
    colliders_.push_back(std::move(cs));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* cs = c.state_;
    if (!cs) return;
    // Being destroyed: this is the last chance to tell the other side. Merely switched off: the
    // exit goes out in the next fixed step with the other trigger callbacks.
    const bool destroying = c.markedForDestroy() || c.gameObject().markedForDestroy();
    Detach(cs);
    DeleteCollider(cs);
    DropPairsOf(c, destroying);
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    if (!c.markedForDestroy() && !c.gameObject().markedForDestroy()) return;  // engine shutting down
    std::vector<TriggerEvent> now;
    std::erase_if(pendingExits_, [&](const TriggerEvent& e) {
        if (e.a.get() != &c && e.b.get() != &c) return false;
        now.push_back(e);
        return true;
    });
    for (auto& e : now) Deliver(e);
}

void PhysicsWorld::DeleteCollider(ColliderState* cs) {
    if (cs->pendingAttach) std::erase(toAttach_, cs);
    cs->collider->state_ = nullptr;
    const size_t i = cs->index;
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto bs = std::make_unique<BodyState>();
    bs->rb = &rb;
    bs->index = bodies_.size();
    bs->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, bs->empty.get());
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserPointer(bs.get());
    bs->body->setUserIndex(kBodyObject);
    bs->serial = ++bodySerial_;
    bs->body->setUserIndex3(bs->serial);
    bs->body->setUserIndex2(kFlagOnBody);
    bs->body->setRollingFriction(kRollingFriction);
    bs->body->setSpinningFriction(kRollingFriction);
    bs->body->setLinearVelocity(engine::ToBt(rb.velocity_));
    bs->body->setAngularVelocity(engine::ToBt(rb.angularVelocity_ * math::kDeg2Rad));
    rb.state_ = bs.get();
    ++bodiesAddedOrRemoved_;
    BodyState* raw = bs.get();
    bodies_.push_back(std::move(bs));
    writeOrder_.push_back(raw);
    writeOrderDirty_ = true;
    MarkBuild(raw);
    // Colliders below it that belonged to a body higher up, or to none, may now be its own.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->state_) MarkAttach(c->state_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* bs = rb.state_;
    if (!bs) return;
    if (bs->settingsApplied && bs->dynamic()) {
        rb.velocity_ = FromBt(bs->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(bs->body->getAngularVelocity()) * math::kRad2Deg;
    }
    TakeOut(bs);
    for (auto& js : joints_) {
        if (js->a == bs || js->b == bs) DropConstraint(*js);
        if (js->apartA == bs || js->apartB == bs) KeepApart(*js, nullptr, nullptr);
    }
    // Its colliders look for a new owner at the next flush.
    for (ColliderState* cs : bs->parts) {
        cs->body = nullptr;
        cs->attached = false;
        MarkAttach(cs);
    }
    for (ColliderState* cs : bs->triggers) {
        TakeStandaloneOut(*cs);
        cs->body = nullptr;
        cs->attached = false;
        MarkAttach(cs);
    }
    if (bs->pendingBuild) std::erase(toBuild_, bs);
    std::erase(writeOrder_, bs);
    for (BodyState* other : writeOrder_)
        if (other->parentBody == bs) other->parentBody = nullptr;
    writeOrderDirty_ = true;
    if (bs->shownBlended) --blendedCount_;
    rb.state_ = nullptr;
    ++bodiesAddedOrRemoved_;
    const size_t i = bs->index;
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.state_) return;
    auto js = std::make_unique<JointState>();
    js->joint = &j;
    js->index = joints_.size();
    j.state_ = js.get();
    joints_.push_back(std::move(js));
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    JointState* js = j.state_;
    if (!js) return;
    DropConstraint(*js);
    KeepApart(*js, nullptr, nullptr);
    j.state_ = nullptr;
    const size_t i = js->index;
    joints_[i] = std::move(joints_.back());
    joints_[i]->index = i;
    joints_.pop_back();
}

// ---- flush ---------------------------------------------------------------------------------

void PhysicsWorld::MarkAttach(ColliderState* cs) {
    if (!cs->pendingAttach) {
        cs->pendingAttach = true;
        toAttach_.push_back(cs);
    }
    dirty_ = true;
}

// A body whose parts change leaves the world until the next flush rebuilds it, so nothing in
// Bullet refers to a part that is gone.
void PhysicsWorld::MarkBuild(BodyState* bs) {
    TakeOut(bs);
    if (!bs->pendingBuild) {
        bs->pendingBuild = true;
        toBuild_.push_back(bs);
    }
    dirty_ = true;
}

void PhysicsWorld::TakeOut(BodyState* bs) {
    if (!bs->inWorld) return;
    RemoveJointsOf(bs);
    world_->removeRigidBody(bs->body.get());
    bs->inWorld = false;
}

void PhysicsWorld::PutIn(BodyState* bs) {
    if (bs->inWorld) return;
    uint32_t layers = 0;
    for (const ColliderState* cs : bs->parts) layers |= 1u << (cs->collider->gameObject().layer & 31);
    if (layers == 0) layers = 1u << (bs->rb->gameObject().layer & 31);
    world_->addRigidBody(bs->body.get(), LayerGroup(layers), btBroadphaseProxy::AllFilter);
    if (!bs->applied.gravity) bs->body->setGravity(btVector3(0, 0, 0));
    bs->inWorld = true;
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* q) override {
            auto* obj = static_cast<btCollisionObject*>(q->m_clientObject);
            if (const BodyState* bs = BodyOf(obj); bs && bs->dynamic() && !obj->isActive()) obj->activate(true);
            return true;
        }
    } waker;
    broadphase_.aabbTest(p->m_aabbMin, p->m_aabbMax, waker);
}

void PhysicsWorld::Detach(ColliderState* cs) {
    if (cs->object && cs->inWorld) {
        // Bodies asleep on a static collider would hang in the air when it goes.
        if (!cs->trigger) WakeAround(*cs->object);
        TakeStandaloneOut(*cs);
    }
    if (BodyState* bs = cs->body) {
        if (cs->trigger) {
            std::erase(bs->triggers, cs);
        } else {
            std::erase(bs->parts, cs);
            MarkBuild(bs);
        }
        cs->body = nullptr;
    }
    cs->attached = false;
    cs->childIndex = -1;
}

void PhysicsWorld::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    while (!toAttach_.empty()) {
        std::vector<ColliderState*> list;
        list.swap(toAttach_);
        for (ColliderState* cs : list) {
            cs->pendingAttach = false;
            Attach(cs);
        }
    }
    std::vector<BodyState*> builds;
    builds.swap(toBuild_);
    for (BodyState* bs : builds) {
        bs->pendingBuild = false;
        RebuildBody(bs);
    }
    if (writeOrderDirty_) SortWriteOrder();
}

static bool NeedsBuild(const ColliderState& cs, const ColliderShape& shape, const Vector3& scale, bool asTriangles) {
    if (!cs.built || !SameShape(shape, cs.builtShape) || scale != cs.builtScale || asTriangles != cs.builtAsTriangles)
        return true;
    return shape.kind == ColliderShape::Kind::Mesh && shape.mesh && !(*shape.mesh == cs.builtMesh);
}

void PhysicsWorld::Attach(ColliderState* cs) {
    Collider& c = *cs->collider;
    Rigidbody* rb = nullptr;
    for (Transform* t = &c.transform(); t && !rb; t = t->parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->state_) rb = r;
    BodyState* bs = rb ? rb->state_ : nullptr;
    const bool trigger = c.isTrigger;
    const ColliderShape shape = c.shape();
    const WorldFrame frame = WorldFrameOf(c.transform());
    const bool asTriangles = !bs && !trigger && shape.kind == ColliderShape::Kind::Mesh;
    const bool rebuild = NeedsBuild(*cs, shape, frame.scale, asTriangles);
    // Looked at again because a body came or went above it, but still where it belongs.
    if (cs->attached && !rebuild && cs->body == bs && cs->trigger == trigger) return;
    Detach(cs);
    if (rebuild) BuildShape(*cs, shape, frame.scale, asTriangles);
    cs->trigger = trigger;
    cs->body = bs;
    if (bs && !trigger) {
        bs->parts.push_back(cs);
        MarkBuild(bs);
    } else {
        if (bs) bs->triggers.push_back(cs);
        PlaceStandalone(*cs, frame);
    }
    cs->attached = true;
}

void PhysicsWorld::BuildShape(ColliderState& cs, const ColliderShape& shape, const Vector3& scale, bool asTriangles) {
    cs.ownShape.reset();
    cs.surface.reset();
    cs.triangles.reset();
    cs.shape = nullptr;
    const Vector3 s = glm::abs(scale);
    cs.offset = shape.center * scale;
    cs.centroid = Vector3(0);
    cs.isMesh = false;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(shape.size * s * 0.5f, Vector3(kMinExtent));
            cs.solid = {SolidShape::Kind::Box, half, 0, 0, 1};
            auto box = std::make_unique<btBoxShape>(engine::ToBt(half));
            // Bullet keeps its margin inside a box; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            cs.ownShape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinExtent);
            cs.solid = {SolidShape::Kind::Sphere, Vector3(r), r, 0, 1};
            cs.ownShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int k = std::clamp(shape.direction, 0, 2);
            const float radial = std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
            const float r = std::max(shape.radius * radial, kMinExtent);
            const float half = std::max(0.f, shape.height * s[k] * 0.5f - r);
            cs.solid = {SolidShape::Kind::Capsule, Vector3(r), r, half, k};
            if (k == 0)
                cs.ownShape = std::make_unique<btCapsuleShapeX>(r, 2 * half);
            else if (k == 1)
                cs.ownShape = std::make_unique<btCapsuleShape>(r, 2 * half);
            else
                cs.ownShape = std::make_unique<btCapsuleShapeZ>(r, 2 * half);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            cs.offset = Vector3(0);
            MeshData m = shape.mesh ? BuildMesh(*shape.mesh) : MeshData{};
            const bool flip = scale.x * scale.y * scale.z < 0;  // a mirror turns the faces inside out
            cs.triangles = std::make_unique<btTriangleMesh>(true, false);
            std::vector<Vector3> points;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                Vector3 v[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = m.positions[m.indices[i + static_cast<size_t>(k)]] * scale;
                    points.push_back(v[k]);
                }
                if (flip) std::swap(v[1], v[2]);
                cs.triangles->addTriangle(engine::ToBt(v[0]), engine::ToBt(v[1]), engine::ToBt(v[2]), false);
            }
            if (points.empty()) {
                // Nothing to collide with: a point-sized box keeps the collider harmless.
                cs.triangles.reset();
                cs.solid = {SolidShape::Kind::Box, Vector3(kMinExtent), 0, 0, 1};
                cs.ownShape = std::make_unique<btBoxShape>(btVector3(kMinExtent, kMinExtent, kMinExtent));
                cs.ownShape->setMargin(0);
                break;
            }
            Bounds b{points[0], points[0]};
            for (const Vector3& p : points) b.Encapsulate(p);
            cs.isMesh = true;
            cs.surface = std::make_unique<btBvhTriangleMeshShape>(cs.triangles.get(), true);
            cs.centroid = b.center();
            const Vector3 size = glm::max(b.size(), Vector3(kMinExtent));
            cs.volume = size.x * size.y * size.z;
            if (asTriangles) {
                cs.shape = cs.surface.get();
            } else {
                // Flat-shaded meshes repeat every corner; the hull wants each point once.
                std::sort(points.begin(), points.end(), [](const Vector3& p, const Vector3& q) {
                    return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
                });
                points.erase(std::unique(points.begin(), points.end()), points.end());
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& p : points) hull->addPoint(engine::ToBt(p), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(kHullMargin);
                cs.ownShape = std::move(hull);
            }
            break;
        }
    }
    if (!cs.shape) cs.shape = cs.ownShape.get();
    if (!cs.isMesh) cs.volume = std::max(cs.solid.Volume(), 1e-9f);
    cs.built = true;
    cs.builtShape = shape;
    cs.builtShape.mesh = nullptr;
    if (shape.kind == ColliderShape::Kind::Mesh && shape.mesh) cs.builtMesh = *shape.mesh;
    cs.builtScale = scale;
    cs.builtAsTriangles = asTriangles;
}

void PhysicsWorld::PlaceStandalone(ColliderState& cs, const WorldFrame& frame) {
    if (!cs.object) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setUserPointer(&cs);
        cs.object->setUserIndex(kStandaloneObject);
    }
    btCollisionObject& o = *cs.object;
    o.setCollisionShape(cs.shape);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserIndex2(FlagsOf(cs));
    o.setUserIndex3(cs.body ? cs.body->serial : 0);
    const btTransform t = frame.pose.ToBt() * btTransform(btQuaternion::getIdentity(), engine::ToBt(cs.offset));
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    cs.lastPose = frame.pose;
    PutStandaloneIn(cs);
}

bool PhysicsWorld::IsSensor(const ColliderState& cs) const {
    const int layer = cs.collider->gameObject().layer & 31;
    return cs.trigger && !(Physics::LayersMetBy(layer) & (1u << layer));
}

void PhysicsWorld::PutStandaloneIn(ColliderState& cs) {
    if (cs.inWorld) return;
    btCollisionObject& o = *cs.object;
    const int layer = cs.collider->gameObject().layer & 31;
    cs.inWorld = true;
    if (IsSensor(cs)) {
        cs.sensorLayer = layer;
        cs.sensorProxy = btBroadphaseProxy();
        cs.sensorProxy.m_clientObject = &o;
        cs.sensorProxy.m_collisionFilterGroup = LayerGroup(1u << layer);
        cs.sensorProxy.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        cs.sensorProxy.m_aabbMin = lo;
        cs.sensorProxy.m_aabbMax = hi;
        cs.sensorLeaf = sensors_[layer].insert(btDbvtVolume::FromMM(lo, hi), &cs.sensorProxy);
        if (sensorCounts_[layer]++ == 0) sensorLayers_ |= 1u << layer;
        return;
    }
    world_->addCollisionObject(&o, LayerGroup(1u << layer), btBroadphaseProxy::AllFilter);
    // Triggers stay awake so sleeping bodies inside them stay inside; static solids sleep and do
    // not cost an AABB update every step.
    o.forceActivationState(cs.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::TakeStandaloneOut(ColliderState& cs) {
    if (!cs.object || !cs.inWorld) return;
    cs.inWorld = false;
    if (cs.sensorLayer >= 0) {
        const int layer = cs.sensorLayer;
        sensors_[layer].remove(cs.sensorLeaf);
        cs.sensorLeaf = nullptr;
        cs.sensorLayer = -1;
        if (--sensorCounts_[layer] == 0) sensorLayers_ &= ~(1u << layer);
        return;
    }
    world_->removeCollisionObject(cs.object.get());
}

void PhysicsWorld::MoveSensorLeaf(ColliderState& cs) {
    const btCollisionObject& o = *cs.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    cs.sensorProxy.m_aabbMin = lo;
    cs.sensorProxy.m_aabbMax = hi;
    // The leaf is kept a tenth of the sensor's size larger than it, so a sensor carried along
    // re-sorts the tree only now and then.
    btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
    sensors_[cs.sensorLayer].update(cs.sensorLeaf, v, 0.01f + 0.1f * (hi - lo).length());
}

void PhysicsWorld::RebuildBody(BodyState* bs) {
    Rigidbody& rb = *bs->rb;
    const WorldFrame bf = FrameOf(*bs, false);
    const Pose bodyPose{bf.pose.position, glm::normalize(bf.pose.rotation)};
    const Quaternion inv = Inverse(bodyPose.rotation);

    // Each part's frame in the body object's frame, and the volume-weighted centre of them all.
    std::vector<Pose> frames;
    frames.reserve(bs->parts.size());
    Vector3 weighted(0);
    float total = 0;
    bs->partsOnOtherObjects = false;
    for (ColliderState* cs : bs->parts) {
        const Transform& ct = cs->collider->transform();
        const bool own = &ct == &rb.transform();
        bs->partsOnOtherObjects |= !own;
        const WorldFrame cf = own ? bf : WorldFrameOf(ct);
        cs->inBodyObject = {inv * (cf.pose.position - bodyPose.position), glm::normalize(inv * cf.pose.rotation)};
        const Pose f{cs->inBodyObject.position + cs->inBodyObject.rotation * cs->offset, cs->inBodyObject.rotation};
        frames.push_back(f);
        weighted += (f.position + f.rotation * cs->centroid) * cs->volume;
        total += cs->volume;
    }
    bs->com = total > 0 ? weighted / total : Vector3(0);

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> old = std::move(bs->compound);
    const bool single = bs->parts.size() == 1 && !bs->parts[0]->isMesh && !bs->partsOnOtherObjects &&
                        math::Angle(frames[0].rotation, math::Identity()) < 1e-3f;
    if (bs->parts.empty()) {
        shape = bs->empty.get();
    } else if (single) {
        shape = bs->parts[0]->shape;
        bs->com = frames[0].position;
        bs->parts[0]->inBody = btTransform::getIdentity();
        bs->parts[0]->childIndex = 0;
    } else {
        bs->compound = std::make_unique<btCompoundShape>(bs->parts.size() > 8);
        for (size_t i = 0; i < bs->parts.size(); ++i) {
            const btTransform local(engine::ToBt(frames[i].rotation), engine::ToBt(frames[i].position - bs->com));
            bs->compound->addChildShape(local, bs->parts[i]->shape);
            bs->parts[i]->inBody = local;
            bs->parts[i]->childIndex = static_cast<int>(i);
        }
        shape = bs->compound.get();
    }
    btRigidBody& b = *bs->body;
    b.setCollisionShape(shape);
    ApplySettings(*bs, true);

    const btTransform t(engine::ToBt(bodyPose.rotation), engine::ToBt(bodyPose.position + bodyPose.rotation * bs->com));
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    // Fast small bodies (grenades) would pass through thin walls in one 0.02 s step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    const float smallest = std::max(kMinExtent, std::min({ext.x(), ext.y(), ext.z()}));
    b.setCcdMotionThreshold(bs->parts.empty() ? 0 : smallest * 0.5f);
    b.setCcdSweptSphereRadius(smallest * 0.4f);

    bs->lastPose = bf.pose;
    bs->syncFrame = bf;
    bs->previous = bs->current = bf.pose;
    writeOrderDirty_ = true;
    PutIn(bs);
}

void PhysicsWorld::SortWriteOrder() {
    writeOrderDirty_ = false;
    std::unordered_map<const Transform*, BodyState*> byTransform;
    for (BodyState* bs : writeOrder_) {
        bs->depth = DepthOf(bs->rb->transform());
        byTransform[&bs->rb->transform()] = bs;
    }
    for (BodyState* bs : writeOrder_) {
        auto it = byTransform.find(bs->rb->transform().parent());
        bs->parentBody = it == byTransform.end() ? nullptr : it->second;
    }
    // Parents first, so a child's world pose is written after the parent it hangs from moved.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
}

// ---- settings ------------------------------------------------------------------------------

float PhysicsWorld::Damping(float drag, float dt) const {
    // Bullet scales velocity by (1 - d)^dt per step; we want 1 / (1 + drag dt).
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

void PhysicsWorld::ApplySettings(BodyState& bs, bool force) {
    const Rigidbody& rb = *bs.rb;
    BodySettings want;
    want.kinematic = rb.isKinematic;
    want.gravity = rb.useGravity;
    want.mass = std::max(rb.mass, 1e-6f);
    want.drag = std::max(rb.drag, 0.f);
    want.angularDrag = std::max(rb.angularDrag, 0.f);
    want.freeze = {rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ,
                   rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    want.dt = fixedDt_;
    if (!force && bs.settingsApplied && want == bs.applied) return;
    const bool modeChange = force || !bs.settingsApplied || want.kinematic != bs.applied.kinematic;
    const bool wasIn = bs.inWorld;
    // Bullet sorts bodies into kinematic and dynamic when they are added.
    if (modeChange && wasIn) TakeOut(&bs);

    btRigidBody& b = *bs.body;
    int flags = b.getCollisionFlags();
    if (want.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        b.setCollisionFlags(flags);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Without solid parts it touches nothing: Bullet need not look at it every step (a
        // living zombie's bones, whose colliders are triggers, are such bodies).
        b.forceActivationState(bs.parts.empty() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = b.getCollisionShape();
        if (bs.parts.empty()) {
            const float i = 0.4f * want.mass * 0.1f * 0.1f;  // a 10 cm ball, so a bare body still turns
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(want.mass, inertia);
        }
        b.setMassProps(want.mass, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b.setCollisionFlags(flags);
        if (modeChange) {
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
            b.setInterpolationWorldTransform(b.getWorldTransform());
        }
    }
    b.updateInertiaTensor();
    int bflags = b.getFlags();
    bflags = want.gravity ? (bflags & ~BT_DISABLE_WORLD_GRAVITY) : (bflags | BT_DISABLE_WORLD_GRAVITY);
    b.setFlags(bflags);
    b.setGravity(want.gravity ? engine::ToBt(gravity_) : btVector3(0, 0, 0));
    const auto& f = want.freeze;
    b.setLinearFactor(btVector3(f[0] ? 0.f : 1.f, f[1] ? 0.f : 1.f, f[2] ? 0.f : 1.f));
    b.setAngularFactor(btVector3(f[3] ? 0.f : 1.f, f[4] ? 0.f : 1.f, f[5] ? 0.f : 1.f));
    b.setDamping(Damping(want.drag, want.dt), Damping(want.angularDrag, want.dt));
    if (!want.kinematic && !modeChange) b.activate(true);
    bs.applied = want;
    bs.settingsApplied = true;
    b.setUserIndex2(FlagsOf(bs));
    if (modeChange && wasIn) PutIn(&bs);
}

int PhysicsWorld::FlagsOf(const ColliderState& cs) {
    return (cs.trigger ? kFlagTrigger : 0) | (cs.body ? kFlagOnBody : 0) |
           (cs.collider->gameObject().hearsTriggers() ? kFlagHears : 0);
}

int PhysicsWorld::FlagsOf(const BodyState& bs) {
    int flags = kFlagOnBody | (bs.applied.kinematic ? 0 : kFlagDynamic);
    for (const ColliderState* cs : bs.parts)
        if (cs->collider->gameObject().hearsTriggers()) return flags | kFlagHears;
    return flags;
}

void PhysicsWorld::RefreshHearing() {
    hearersSeen_ = GameObject::triggerHearersAdded();
    // Bullet asks the filter only when two bounds start to overlap: an object whose answer
    // changed gets a new broadphase entry, which finds its pairs again.
    const auto refresh = [&](btCollisionObject& o, int flags) {
        if (o.getUserIndex2() == flags) return;
        o.setUserIndex2(flags);
        if (o.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&o);
    };
    for (auto& cs : colliders_)
        if (cs->object && cs->inWorld) refresh(*cs->object, FlagsOf(*cs));
    for (auto& bs : bodies_)
        if (bs->inWorld && bs->settingsApplied) refresh(*bs->body, FlagsOf(*bs));
}

BodyState* PhysicsWorld::Ready(const Rigidbody& rb) {
    Flush();
    BodyState* bs = rb.state_;
    if (!bs || !bs->inWorld) return nullptr;
    ApplySettings(*bs, false);
    return bs;
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::Sync(float dt, bool applyMoves) {
    if (dt > 0) fixedDt_ = dt;
    if (hearersSeen_ != GameObject::triggerHearersAdded()) RefreshHearing();
    if (layerMatrixSeen_ != Physics::LayerMatrixVersion()) {
        // A trigger's layer may have become a sensor layer, or stopped being one.
        layerMatrixSeen_ = Physics::LayerMatrixVersion();
        for (auto& cs : colliders_)
            if (cs->object && cs->inWorld && cs->trigger && IsSensor(*cs) != (cs->sensorLayer >= 0)) {
                TakeStandaloneOut(*cs);
                PutStandaloneIn(*cs);
            }
    }
    // Static colliders and triggers: rebuilt when their shape, size, scale or trigger flag changed,
    // else moved along with their objects. (A body's solid parts are looked at with the body.)
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderState& cs = *colliders_[i];
        // A body's solid parts, and triggers on a body's own object, are looked at with the body.
        if (!cs.attached || (cs.body && (!cs.trigger || &cs.collider->transform() == &cs.body->rb->transform()))) continue;
        SyncStandalone(cs, WorldFrameOf(cs.collider->transform()), !applyMoves);
    }
    // Bodies, parents first so each bone's frame builds on its parent bone's; then their parts.
    if (writeOrderDirty_) SortWriteOrder();
    for (BodyState* b : writeOrder_) {
        BodyState& bs = *b;
        bs.syncFrame = FrameOf(bs, true);
        if (!bs.inWorld) continue;
        for (ColliderState* cs : bs.parts) {
            const Collider& c = *cs->collider;
            const bool own = &c.transform() == &bs.rb->transform();
            const WorldFrame cf = own ? bs.syncFrame : WorldFrameOf(c.transform());
            cs->syncPose = cf.pose;
            if (c.isTrigger != cs->trigger || NeedsBuild(*cs, c.shape(), cf.scale, false)) MarkAttach(cs);
        }
        for (ColliderState* cs : bs.triggers)
            if (&cs->collider->transform() == &bs.rb->transform()) SyncStandalone(*cs, bs.syncFrame, !applyMoves);
    }
    Flush();

    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& bs = *bodies_[i];
        if (!bs.inWorld) continue;
        Rigidbody& rb = *bs.rb;
        ApplySettings(bs, false);
        // Active bodies get their bounds refreshed by the step itself.
        if (!(bs.syncFrame.pose == bs.lastPose) && Usable(bs.syncFrame.pose, rb.gameObject())) Teleport(bs, bs.syncFrame.pose, !applyMoves);
        if (bs.partsOnOtherObjects) {
            // Parts on child objects that an animation moves relative to the body.
            const Quaternion inv = Inverse(bs.lastPose.rotation);
            for (ColliderState* cs : bs.parts) {
                if (&cs->collider->transform() == &rb.transform()) continue;
                const Pose& cf = cs->syncPose;
                const Pose in{inv * (cf.position - bs.lastPose.position), glm::normalize(inv * cf.rotation)};
                if (in == cs->inBodyObject) continue;
                cs->inBodyObject = in;
                cs->inBody = btTransform(engine::ToBt(in.rotation), engine::ToBt(in.position + in.rotation * cs->offset - bs.com));
                bs.compound->updateChildTransform(cs->childIndex, cs->inBody, true);
            }
        }
        if (!applyMoves || !(rb.hasMovePosition_ || rb.hasMoveRotation_)) continue;
        Pose to = bs.lastPose;
        if (rb.hasMoveRotation_) to.rotation = glm::normalize(rb.moveRotation_);
        if (rb.hasMovePosition_) to.position = SweptMove(bs, {bs.lastPose.position, to.rotation}, rb.movePosition_ - bs.lastPose.position);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        const btTransform t(engine::ToBt(to.rotation), engine::ToBt(to.position + to.rotation * bs.com));
        btRigidBody& b = *bs.body;
        b.setWorldTransform(t);
        if (bs.dynamic()) {
            // A dynamic body is placed there and keeps its velocity; a kinematic one keeps its
            // old pose as the start of the step, so Bullet gives it the velocity of the move.
            b.setInterpolationWorldTransform(t);
            b.activate(true);
        }
        bs.movedByMove = true;
    }

    for (auto& js : joints_) SyncJoint(*js);
}

// A static collider or trigger: rebuilt when its shape, size, scale or trigger flag changed, else
// moved along with its object.
void PhysicsWorld::SyncStandalone(ColliderState& cs, const WorldFrame& frame, bool refreshBounds) {
    const Collider& c = *cs.collider;
    const ColliderShape shape = c.shape();
    const bool asTriangles = !cs.body && !c.isTrigger && shape.kind == ColliderShape::Kind::Mesh;
    if (c.isTrigger != cs.trigger || NeedsBuild(cs, shape, frame.scale, asTriangles)) {
        MarkAttach(&cs);
        return;
    }
    if (!cs.object || !cs.inWorld || frame.pose == cs.lastPose || !Usable(frame.pose, c.gameObject())) return;
    // Sleeping bodies on it, or in its new place, wake (static solids do not wake them).
    if (!cs.trigger) WakeAround(*cs.object);
    const btTransform t = frame.pose.ToBt() * btTransform(btQuaternion::getIdentity(), engine::ToBt(cs.offset));
    cs.object->setWorldTransform(t);
    cs.object->setInterpolationWorldTransform(t);
    // Triggers are always awake, so the step refreshes their bounds; static solids sleep.
    if (cs.sensorLayer >= 0)
        MoveSensorLeaf(cs);
    else if (refreshBounds || !cs.trigger)
        world_->updateSingleAabb(cs.object.get());
    if (!cs.trigger) WakeAround(*cs.object);
    cs.lastPose = frame.pose;
}

void PhysicsWorld::Teleport(BodyState& bs, const Pose& pose, bool refreshBounds) {
    const btTransform t(engine::ToBt(pose.rotation), engine::ToBt(pose.position + pose.rotation * bs.com));
    btRigidBody& b = *bs.body;
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    if (bs.dynamic()) b.activate(true);
    if (refreshBounds) world_->updateSingleAabb(&b);
    bs.lastPose = pose;
    bs.previous = bs.current = pose;
}

namespace {
// What stops a swept move: solid static colliders and kinematic bodies other than the mover,
// met from the front. Triggers never stop it and dynamic bodies are pushed instead.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const BodyState* self;
    Vector3 dir;
    Vector3 normal{0, 0, 0};
    SweepCallback(const BodyState* s, const Vector3& d) : self(s), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderState* cs = PhysicsWorld::StandaloneOf(o)) return !cs->trigger;
        if (const BodyState* bs = PhysicsWorld::BodyOf(o)) return bs != self && !bs->dynamic();
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vector3 nn = FromBt(n);
        const float len = glm::length(nn);
        if (len < 1e-6f) return m_closestHitFraction;
        nn /= len;
        // Touching a surface while moving along it or away from it (the ground underfoot) is no
        // obstacle.
        if (glm::dot(nn, dir) >= -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = nn;
        }
        return m_closestHitFraction;
    }
};
}  // namespace

Vector3 PhysicsWorld::SweptMove(BodyState& bs, const Pose& from, const Vector3& move) {
    Vector3 pos = from.position;
    Vector3 remaining = move;
    if (bs.parts.empty()) return pos + move;
    for (int iter = 0; iter < kSlideIterations; ++iter) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const Vector3 dir = remaining / len;
        const btTransform bodyFrom(engine::ToBt(from.rotation), engine::ToBt(pos + from.rotation * bs.com));
        const btTransform bodyTo(engine::ToBt(from.rotation), engine::ToBt(pos + remaining + from.rotation * bs.com));
        float best = 1;
        Vector3 normal(0);
        bool hit = false;
        for (ColliderState* cs : bs.parts) {
            if (!cs->shape || !cs->shape->isConvex()) continue;
            SweepCallback cb(&bs, dir);
            world_->convexSweepTest(static_cast<const btConvexShape*>(cs->shape), bodyFrom * cs->inBody, bodyTo * cs->inBody, cb, 0);
            if (cb.m_closestHitFraction < best) {
                best = cb.m_closestHitFraction;
                normal = cb.normal;
                hit = true;
            }
        }
        if (!hit) {
            pos += remaining;
            break;
        }
        const float travel = std::max(0.f, best * len - kSkin);
        pos += dir * travel;
        // The rest of the move slides along the surface that stopped it.
        Vector3 rest = dir * (len - travel);
        rest -= normal * glm::dot(rest, normal);
        remaining = rest;
    }
    return pos;
}

void PhysicsWorld::Step(float dt) {
    Sync(dt, true);
    // With the poses Bullet's own contacts are about to be found from.
    FindSensorPairs();
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    for (BodyState* bs : writeOrder_) {
        if (!bs->inWorld) continue;
        const bool moved = bs->movedByMove;
        bs->movedByMove = false;
        if (!bs->dynamic() && !moved) continue;
        if (bs->dynamic() && !bs->body->isActive() && (bs->syncFrame = FrameOf(*bs, true)).pose == bs->lastPose) {
            bs->previous = bs->current;
            continue;  // asleep where we left it
        }
        WriteBack(*bs, bs->PhysicsPose());
    }
    DeliverTriggers();
}

void PhysicsWorld::WriteBack(BodyState& bs, const Pose& pose) {
    PlaceBodyObject(bs, pose, true);
    bs.syncFrame = FrameOf(bs, true);
    bs.lastPose = bs.syncFrame.pose;
    bs.previous = bs.current;
    bs.current = pose;
    if (bs.shownBlended) --blendedCount_;
    bs.shownBlended = false;
}

void PhysicsWorld::BlendPoses(float alpha) {
    for (BodyState* bs : writeOrder_) {
        if (!bs->inWorld || !bs->rb->interpolate) continue;
        // Moved by someone since the step: theirs to keep.
        if (!(FrameOf(*bs, false).pose == bs->lastPose)) continue;
        if (bs->previous == bs->current) continue;
        PlaceBodyObject(*bs, {glm::mix(bs->previous.position, bs->current.position, alpha),
                              glm::slerp(bs->previous.rotation, bs->current.rotation, alpha)}, false);
        bs->lastPose = FrameOf(*bs, false).pose;
        if (!bs->shownBlended) ++blendedCount_;
        bs->shownBlended = true;
    }
}

void PhysicsWorld::RestoreBlendedPoses() {
    if (blendedCount_ == 0) return;
    for (BodyState* bs : writeOrder_) {
        if (!bs->shownBlended) continue;
        bs->shownBlended = false;
        --blendedCount_;
        if (!(FrameOf(*bs, false).pose == bs->lastPose)) continue;
        PlaceBodyObject(*bs, bs->current, false);
        bs->lastPose = FrameOf(*bs, false).pose;
    }
}

// ---- joints --------------------------------------------------------------------------------

void PhysicsWorld::RemoveJointsOf(BodyState* bs) {
    for (auto& js : joints_)
        if (js->constraint && (js->a == bs || js->b == bs)) DropConstraint(*js);
}

void PhysicsWorld::DropConstraint(JointState& js) {
    if (js.constraint) world_->removeConstraint(js.constraint.get());
    js.constraint.reset();
    js.a = js.b = nullptr;
}

void PhysicsWorld::KeepApart(JointState& js, BodyState* a, BodyState* b) {
    if (js.apartA && js.apartB) {
        js.apartA->body->setIgnoreCollisionCheck(js.apartB->body.get(), false);
        js.apartB->body->setIgnoreCollisionCheck(js.apartA->body.get(), false);
    }
    js.apartA = a;
    js.apartB = b;
    if (!a || !b) return;
    a->body->setIgnoreCollisionCheck(b->body.get(), true);
    b->body->setIgnoreCollisionCheck(a->body.get(), true);
    // Contacts they already had would otherwise linger in the pair's manifold.
    if (btBroadphaseProxy* proxy = a->body->getBroadphaseHandle()) world_->getPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
}

void PhysicsWorld::SyncJoint(JointState& js) {
    CharacterJoint& j = *js.joint;
    if (js.bodiesSeen != bodiesAddedOrRemoved_) {
        js.bodiesSeen = bodiesAddedOrRemoved_;
        js.own = j.GetComponent<Rigidbody>();
    }
    Rigidbody* ra = js.own;
    BodyState* a = ra ? ra->state_ : nullptr;
    const bool wantsBody = j.connectedBody.id().index != 0;  // authored, even if it is gone now
    Rigidbody* rbB = j.connectedBody.get();
    BodyState* b = rbB ? rbB->state_ : nullptr;
    const bool present = a && a->inWorld && (!wantsBody || (b && b->inWorld && b != a));
    const bool authoredChanged = j.anchor != js.builtAnchor || j.axis != js.builtAxis || j.swingAxis != js.builtSwingAxis;
    if (present && (!j.bound_ || !(j.boundTo_.id() == j.connectedBody.id()) || authoredChanged)) {
        // The rest pose: the relative pose the two bodies have now.
        const WorldFrame af = WorldFrameOf(ra->transform());
        const Pose f = JointFrame(j, af.scale);
        const Vector3 wp = af.pose.position + af.pose.rotation * f.position;
        const Quaternion wr = glm::normalize(af.pose.rotation * f.rotation);
        if (b) {
            const Pose bp = WorldFrameOf(rbB->transform()).pose;
            const Quaternion inv = Inverse(bp.rotation);
            j.boundPosition_ = inv * (wp - bp.position);
            j.boundRotation_ = glm::normalize(inv * wr);
        } else {
            j.boundPosition_ = wp;
            j.boundRotation_ = wr;
        }
        j.bound_ = true;
        j.boundTo_ = j.connectedBody;
        DropConstraint(js);
        js.builtAnchor = j.anchor;
        js.builtAxis = j.axis;
        js.builtSwingAxis = j.swingAxis;
    }
    if (js.constraint && (j.swingLimit != js.builtSwing || j.twistLimit != js.builtTwist || j.enableCollision != js.builtCollision))
        DropConstraint(js);
    // Jointed bodies never meet, triggers included, unless the joint asks for it: also while the
    // joint does not act (both bones kinematic, as on a living zombie).
    BodyState* keepA = present && b && !j.enableCollision ? a : nullptr;
    BodyState* keepB = keepA ? b : nullptr;
    if (js.apartA != keepA || js.apartB != keepB) {
        KeepApart(js, nullptr, nullptr);
        KeepApart(js, keepA, keepB);
    }
    const bool active = present && j.bound_ && (a->dynamic() || (b && b->dynamic()));
    if (js.constraint && (!active || js.a != a || js.b != b)) DropConstraint(js);
    if (!active || js.constraint) return;

    const Pose f = JointFrame(j, WorldFrameOf(ra->transform()).scale);
    const btTransform frameA(engine::ToBt(f.rotation), engine::ToBt(f.position - a->com));
    const btTransform frameB(engine::ToBt(j.boundRotation_), engine::ToBt(j.boundPosition_ - (b ? b->com : Vector3(0))));
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    js.constraint = std::make_unique<btConeTwistConstraint>(*a->body, other, frameA, frameB);
    const float swing = std::clamp(j.swingLimit, 0.f, 180.f) * math::kDeg2Rad;
    const float twist = std::clamp(j.twistLimit, 0.f, 180.f) * math::kDeg2Rad;
    js.constraint->setLimit(swing, swing, twist);
    // Pull a stretched joint back harder than the solver's default (0.2 of the error per step):
    // a ragdoll's limbs stay on when it lands.
    for (int axis = 0; axis < 3; ++axis) js.constraint->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    world_->addConstraint(js.constraint.get(), false);  // KeepApart does that, joint or not
    js.a = a;
    js.b = b;
    js.builtSwing = j.swingLimit;
    js.builtTwist = j.twistLimit;
    js.builtCollision = j.enableCollision;
}

// ---- triggers ------------------------------------------------------------------------------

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

// Whether a sphere (world centre) touches a collider placed at `t` (its collider frame).
bool SphereTouches(const ColliderState& cs, const btTransform& t, const Vector3& centre, float radius) {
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

template <class F>
struct LeafWalk : btDbvt::ICollide {
    F f;
    explicit LeafWalk(F fn) : f(std::move(fn)) {}
    void Process(const btDbvtNode* leaf) override { f(static_cast<btBroadphaseProxy*>(leaf->data)); }
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        f(static_cast<btBroadphaseProxy*>(a->data), static_cast<btBroadphaseProxy*>(b->data));
    }
};
}  // namespace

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
                auto* sensor = static_cast<ColliderState*>(static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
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
                if (!q || !TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax) || !WantPair(p, q))
                    return;
                auto* sensor = static_cast<ColliderState*>(static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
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
        if (c && c->state_ && Touch(sensor, ts, *c->state_, ColliderTransform(*c->state_)) < 0) AddFound(sensorFound_, sensor.collider, c);
    }
}

Collider* PhysicsWorld::ColliderOfContact(const btCollisionObject* o, int index) const {
    if (const ColliderState* cs = StandaloneOf(o)) return cs->collider;
    const BodyState* bs = BodyOf(o);
    if (!bs || bs->parts.empty()) return nullptr;
    if (bs->parts.size() == 1) return bs->parts[0]->collider;
    // On a compound, Bullet names the child in the contact's index.
    return index >= 0 && static_cast<size_t>(index) < bs->parts.size() ? bs->parts[static_cast<size_t>(index)]->collider : nullptr;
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
    if (c1->id().index < c0->id().index || (c1->id().index == c0->id().index && c1->id().generation < c0->id().generation))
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
    found.erase(std::unique(found.begin(), found.end(), [&](const auto& x, const auto& y) { return !less(x, y) && !less(y, x); }),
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
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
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

// ---- queries -------------------------------------------------------------------------------

namespace {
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
        ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](ColliderState& cs) { Test(cs); });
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

    bool Touches(const ColliderState& cs) const { return SphereTouches(cs, world.ColliderTransform(cs), centre, radius); }
};
}  // namespace

namespace {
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
    if (!(len > 1e-12f) || !(maxDistance >= 0) || !Finite(origin) || !Finite(direction)) return false;  // refuses NaN too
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
    const btDbvtVolume box = btDbvtVolume::FromMM(engine::ToBt(centre - Vector3(radius)), engine::ToBt(centre + Vector3(radius)));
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
