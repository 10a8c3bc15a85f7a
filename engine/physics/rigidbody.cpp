/*
 * Passes one component's motion requests on to its Bullet body. Accessors ask ReadyState for the
 * live body: without one, velocities are kept in fields, pose reads fall back to the transform and
 * forces are dropped. Vectors and rotations from callers go through Refuse before they are stored
 * or reach Bullet. Moves are only recorded, as a flag and a target for the physics step. Angular
 * velocity is in degrees here and radians in Bullet, so it is converted on the way through.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Null when there is no physics system or Ready has nothing to give, so callers test the result
// first.
BodyState* ReadyState(const Rigidbody& rb) {
    PhysicsSystem* s = PhysicsSystem::Find(rb.gameObject().engine());
    return s ? s->world().Ready(rb) : nullptr;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

// A NaN or infinity handed to Bullet spreads through everything the body touches; refuse it
// and say so once per body.
bool Rigidbody::Refuse(bool finite, const char* what) {
    // The result reverses the argument: true tells the caller to drop the value and return.
    if (finite) return false;
    // One flag covers every kind of value: after a bad velocity, a bad force is dropped without a
    // message.
    if (!warnedNonFinite_)
        Log::Warning("physics", "'" + gameObject().name + "': ignored a non-finite " + what + " (said once per body)");
    warnedNonFinite_ = true;
    return true;
}

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Each Range limits the field named just before it; mass starts at 1e-6, so zero is out of
    // range.
    s.Field("mass", &Rigidbody::mass)
        .Range(1e-6, kInf)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Field("drag", &Rigidbody::drag)
        .Range(0, kInf)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Range(0, kInf)
        .Field("interpolate", &Rigidbody::interpolate);
}

void Rigidbody::OnEnable() { PhysicsSystem::Of(gameObject().engine()).world().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (!state_) return;
    if (PhysicsSystem* s = PhysicsSystem::Find(gameObject().engine())) s->world().RemoveBody(*this);
}

void Rigidbody::FreezeAll(bool frozen) {
    freezePositionX = freezePositionY = freezePositionZ = frozen;
    freezeRotationX = freezeRotationY = freezeRotationZ = frozen;
}

Vector3 Rigidbody::velocity() const {
    const BodyState* bs = ReadyState(*this);
    return bs ? FromBt(bs->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (Refuse(Finite(v), "velocity")) return;
    BodyState* bs = ReadyState(*this);
    if (!bs) {
        velocity_ = v;
        return;
    }
    if (!bs->dynamic()) return;  // a kinematic body's velocity comes from its moves
    bs->body->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so without this the new velocity would wait until
    // something else woke it.
    bs->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const BodyState* bs = ReadyState(*this);
    // The stored fallback is already in degrees, so only Bullet's value is converted: pi radians
    // per second reads as 180.
    return bs ? FromBt(bs->body->getAngularVelocity()) * math::kRad2Deg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (Refuse(Finite(degreesPerSecond), "angular velocity")) return;
    BodyState* bs = ReadyState(*this);
    if (!bs) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    // On a live body that is not dynamic the value is dropped, not kept for later.
    if (!bs->dynamic()) return;
    bs->body->setAngularVelocity(ToBt(degreesPerSecond * math::kDeg2Rad));
    bs->body->activate(true);
}

Vector3 Rigidbody::position() const {
    const BodyState* bs = ReadyState(*this);
    return bs ? bs->PhysicsPose().position : transform().position();
}

Quaternion Rigidbody::rotation() const {
    const BodyState* bs = ReadyState(*this);
    return bs ? bs->PhysicsPose().rotation : transform().rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const BodyState* bs = ReadyState(*this);
    return bs ? FromBt(bs->body->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (Refuse(Finite(p), "position")) return;
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    // A quaternion of nearly zero length cannot be normalised into a rotation, so it is refused
    // too. Other lengths are stored as given.
    if (Refuse(Finite(q) && glm::length(q) > 1e-6f, "rotation")) return;
    hasMoveRotation_ = true;
    moveRotation_ = q;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refuse(Finite(force), "force")) return;
    BodyState* bs = ReadyState(*this);
    if (!bs || !bs->dynamic()) return;
    btRigidBody& b = *bs->body;
    const float m = bs->applied.mass;
    // Bullet divides by mass, so multiplying by it first cancels it out: an acceleration of 3 on a
    // body of mass 2 becomes a force of 6 and still yields 3.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * m)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * m)); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refuse(Finite(torque), "torque")) return;
    BodyState* bs = ReadyState(*this);
    if (!bs || !bs->dynamic()) return;
    btRigidBody& b = *bs->body;
    switch (mode) {
        case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
        // These two ignore the body's inertia: the spin changes by the amount given.
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin at once: 90 degrees per second squared over a
            // 0.02 s step adds 1.8 degrees per second. setAngularVelocity does not apply the
            // angular factor itself, so it is multiplied in here; an axis with factor 0 gains no
            // spin.
            b.setAngularVelocity(b.getAngularVelocity() +
                                 ToBt(torque * (math::kDeg2Rad * Time::fixedDeltaTime)) * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque * math::kDeg2Rad) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (Refuse(Finite(force) && Finite(worldPoint), "force")) return;
    BodyState* bs = ReadyState(*this);
    if (!bs || !bs->dynamic()) return;
    btRigidBody& b = *bs->body;
    // Bullet wants the point relative to the centre of mass; a point right on it gives a zero arm
    // and no spin.
    const btVector3 arm = ToBt(worldPoint) - b.getCenterOfMassPosition();
    const float m = bs->applied.mass;
    switch (mode) {
        case ForceMode::Force: b.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: b.applyForce(ToBt(force * m), arm); break;
        case ForceMode::Impulse: b.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * m), arm); break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Refuse(std::isfinite(force) && Finite(centre) && std::isfinite(upwardsModifier), "explosion")) return;
    BodyState* bs = ReadyState(*this);
    // Written as a negated test so that a NaN radius, which Refuse was not given, also ends here.
    if (!bs || !bs->dynamic() || !(radius > 0)) return;
    const Vector3 com = FromBt(bs->body->getCenterOfMassPosition());
    // Measured from the true centre, so upwardsModifier alters the direction of the push but not
    // its strength.
    const float d = glm::length(com - centre);
    if (d >= radius) return;
    // The direction is taken from a point lowered by upwardsModifier: bodies go up more.
    Vector3 dir = com - (centre - math::kUp * upwardsModifier);
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : math::kUp;  // a body right on the centre goes straight up
    // Linear falloff: force 100 with radius 10 at distance 4 gives 60. AddForce then applies the
    // mode and wakes the body.
    AddForce(dir * (force * (1 - d / radius)), mode);
}

void Rigidbody::Sleep() {
    BodyState* bs = ReadyState(*this);
    if (!bs || !bs->dynamic()) return;
    bs->body->setLinearVelocity(btVector3(0, 0, 0));
    bs->body->setAngularVelocity(btVector3(0, 0, 0));
    bs->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    BodyState* bs = ReadyState(*this);
    if (bs && bs->dynamic()) bs->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const BodyState* bs = ReadyState(*this);
    // Also false for kinematic bodies and for those without a live state, so false does not prove
    // that the body is being simulated.
    return bs && bs->dynamic() && !bs->body->isActive();
}

}  // namespace engine
