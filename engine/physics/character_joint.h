#pragma once
// A ragdoll joint: ties the body on this object to `connectedBody` (or to its place in the world
// when none is named) at `anchor`, letting it swing in a cone about `axis` and twist about it.
// The rest pose is the two bodies' relative pose when the joint first sees them both, normally the
// template's bind pose; the joint acts while at least one of the two bodies is dynamic.
// {"type": "CharacterJoint", "connectedBody": "Hips/Spine", "anchor": [0, 0, 0], "axis": [0, -1, 0],
//  "swingAxis": [1, 0, 0], "swingLimit": 40, "twistLimit": 20}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class Rigidbody;
struct JointState;

class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};       // metres, in this object's frame
    Vector3 axis{1, 0, 0};         // twist axis, in this object's frame
    Vector3 swingAxis{0, 1, 0};    // in this object's frame; made square to `axis`
    float swingLimit = 40;         // degrees, 0..180: half-angle of the cone `axis` may swing in
    float twistLimit = 20;         // degrees, 0..180: twist either way about `axis`
    bool enableCollision = false;  // whether the two joined bodies collide with each other

    static void Describe(Schema<CharacterJoint>& s);
    void OnEnable() override;
    void OnDisable() override;

    // World position of the anchor on each side (equal while the joint holds).
    Vector3 anchorWorld() const;
    Vector3 connectedAnchorWorld() const;

private:
    friend class PhysicsWorld;
    JointState* state_ = nullptr;
    // The rest pose of the joint frame in the connected body's object frame (or the world), kept
    // across deactivation so a ragdoll keeps its bind pose.
    bool bound_ = false;
    Ref<Rigidbody> boundTo_;
    Vector3 boundPosition_{0, 0, 0};
    Quaternion boundRotation_{1, 0, 0, 0};
};

}  // namespace engine
