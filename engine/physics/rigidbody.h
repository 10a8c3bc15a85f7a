#pragma once
// A physics body. Its colliders are those on its object and on children without a body of their
// own. Dynamic bodies are moved by the physics step and write their pose to the transform after
// each step; kinematic bodies follow their transform (a teleport, carrying no velocity) or move by
// MovePosition / MoveRotation (carrying the velocity of the move, and stopped by solid static and
// kinematic colliders in the way). The authored fields may be changed at any time; the next
// physics step, or the next call below, applies them. Switching the component off takes the body
// out of the world (its colliders turn static) until it is switched on again.
//
// The centre of mass is the volume-weighted centre of the solid colliders; bodies fall asleep
// after a second at rest and wake when touched, pushed or moved. Fast small bodies are swept
// between steps so they do not pass through thin walls.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

struct BodyState;

enum class ForceMode {
    Force,           // newtons, acting through the next physics step
    Acceleration,    // metres per second squared through the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1;            // kilograms, > 0
    bool isKinematic = false;  // moved by its transform or MovePosition, never by forces
    bool useGravity = true;
    bool freezePositionX = false;  // freezes are about world axes
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    float drag = 0;             // 1/s, >= 0: each step the velocity is divided by (1 + drag x dt)
    float angularDrag = 0.05f;  // 1/s, >= 0: the same for the spin
    bool interpolate = false;   // show the pose blended between the last two steps in frames

    static void Describe(Schema<Rigidbody>& s);
    void OnEnable() override;
    void OnDisable() override;

    // Sets or clears all six freeze flags.
    void FreezeAll(bool frozen);

    Vector3 velocity() const;  // metres per second
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // degrees per second about world axes
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    // The body's pose in the physics world (for a dynamic body, the pose of the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    // Moves the body to `position` during the next physics step. The move is swept: solid static
    // and kinematic colliders in the way stop it at their surface and the rest of the move slides
    // along it. A kinematic body pushes dynamic bodies it moves into.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces act on dynamic bodies only and wake them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);  // VelocityChange: degrees/s
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // A body whose centre of mass lies at distance d < radius from `centre` gets force x (1 - d / radius)
    // along the line from the centre to it, nothing beyond. upwardsModifier lowers the point the
    // direction is taken from by that many metres, so bodies are thrown upwards more.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;
    bool Refuse(bool finite, const char* what);
    BodyState* state_ = nullptr;
    bool warnedNonFinite_ = false;
    // Kept while the body is not in the physics world, handed to it when it enters.
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    // The pending moves of the next step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
};

}  // namespace engine
