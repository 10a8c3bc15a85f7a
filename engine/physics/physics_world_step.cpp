// PhysicsWorld, its motion (the list of parts is in physics_world_impl.h):
//   the step: sync, moves, stepping, write-back, interpolation
//   joints
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
using namespace phys;
namespace {
// The joint frame on the body's own object: origin at the anchor, x along the twist axis.
Pose JointFrame(const CharacterJoint& j, const Vector3& scale) {
    Vector3 x = glm::length(j.axis) > 1e-6f ? glm::normalize(j.axis) : Vector3(1, 0, 0);
    Vector3 y = j.swingAxis - x * glm::dot(x, j.swingAxis);
    if (glm::length(y) < 1e-6f) y = glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    y = glm::normalize(y);
    const Vector3 z = glm::cross(x, y);
    return {j.anchor * scale, glm::normalize(glm::quat_cast(glm::mat3(x, y, z)))};
}

// A transform gone NaN or infinite is not handed to Bullet, where it would spread to everything
// near; the object stays where the physics world last had it, and the log says so once.
bool Usable(const Pose& p, const GameObject& o) {
    const Quaternion& q = p.rotation;
    if (Finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        return true;
    static thread_local const GameObject* lastWarned = nullptr;
    if (lastWarned != &o)
        Log::Warning("physics",
                     "'" + o.name + "': its transform is not a finite pose; the physics world keeps its last one");
    lastWarned = &o;
    return false;
}

}  // namespace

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
        if (!cs.attached || (cs.body && (!cs.trigger || &cs.collider->transform() == &cs.body->rb->transform())))
            continue;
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
        if (!(bs.syncFrame.pose == bs.lastPose) && Usable(bs.syncFrame.pose, rb.gameObject()))
            Teleport(bs, bs.syncFrame.pose, !applyMoves);
        if (bs.partsOnOtherObjects) {
            // Parts on child objects that an animation moves relative to the body.
            const Quaternion inv = Inverse(bs.lastPose.rotation);
            for (ColliderState* cs : bs.parts) {
                if (&cs->collider->transform() == &rb.transform()) continue;
                const Pose& cf = cs->syncPose;
                const Pose in{inv * (cf.position - bs.lastPose.position), glm::normalize(inv * cf.rotation)};
                if (in == cs->inBodyObject) continue;
                cs->inBodyObject = in;
                cs->inBody = btTransform(engine::ToBt(in.rotation),
                                         engine::ToBt(in.position + in.rotation * cs->offset - bs.com));
                bs.compound->updateChildTransform(cs->childIndex, cs->inBody, true);
            }
        }
        if (!applyMoves || !(rb.hasMovePosition_ || rb.hasMoveRotation_)) continue;
        Pose to = bs.lastPose;
        if (rb.hasMoveRotation_) to.rotation = glm::normalize(rb.moveRotation_);
        if (rb.hasMovePosition_)
            to.position = SweptMove(bs, {bs.lastPose.position, to.rotation}, rb.movePosition_ - bs.lastPose.position);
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
    if (cs.sensorLayer >= 0) MoveSensorLeaf(cs);
    else if (refreshBounds || !cs.trigger) world_->updateSingleAabb(cs.object.get());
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
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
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
            world_->convexSweepTest(static_cast<const btConvexShape*>(cs->shape), bodyFrom * cs->inBody,
                                    bodyTo * cs->inBody, cb, 0);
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
        PlaceBodyObject(*bs,
                        {glm::mix(bs->previous.position, bs->current.position, alpha),
                         glm::slerp(bs->previous.rotation, bs->current.rotation, alpha)},
                        false);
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
    if (btBroadphaseProxy* proxy = a->body->getBroadphaseHandle())
        world_->getPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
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
    const bool authoredChanged = j.anchor != js.builtAnchor || j.axis != js.builtAxis ||
                                 j.swingAxis != js.builtSwingAxis;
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
    if (js.constraint &&
        (j.swingLimit != js.builtSwing || j.twistLimit != js.builtTwist || j.enableCollision != js.builtCollision))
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
    const btTransform frameB(engine::ToBt(j.boundRotation_),
                             engine::ToBt(j.boundPosition_ - (b ? b->com : Vector3(0))));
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

}  // namespace engine
