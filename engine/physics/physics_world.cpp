#include "engine/physics/physics_world.h"

#include <memory>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

// The world is written in five parts (the list is in physics_world_impl.h). This one:
//   frames and the overlap filter
//   the world: construction, gravity
//   registration (components enabled and disabled)

namespace engine {
using namespace phys;
namespace {
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return WantPair(p0, p1);
    }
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

// Removes a state from its list by moving the last one into its place: each state keeps its own
// index in the list, which the one moved is told.
template <class T>
void SwapAndPop(std::vector<std::unique_ptr<T>>& list, size_t index) {
    list[index] = std::move(list.back());
    list[index]->index = index;
    list.pop_back();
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
    t.SetLocalPositionAndRotation(
        {s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y, s.z != 0 ? local.z / s.z : local.z},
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
    SwapAndPop(colliders_, cs->index);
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
    SwapAndPop(bodies_, bs->index);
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
    SwapAndPop(joints_, js->index);
}

}  // namespace engine
