#pragma once
// Private to engine/physics: the Bullet world behind the physics components. Nothing outside
// this folder includes it, so no Bullet type reaches game code.
//
// Layout of the world:
//  - every Rigidbody is one btRigidBody whose shape is its solid colliders (the collider's own shape
//    when it is the only one and sits unrotated on the body, else a compound of them); its frame is
//    the centre of mass, offset from the object's origin by `com`;
//  - static colliders and all triggers are collision objects of their own (a trigger on a body is
//    carried along with its object's transform);
//  - sensors, triggers on a layer that does not meet itself (a zombie's sight, hearing and fists,
//    the player's aim volume), stay out of Bullet's world: Bullet's broadphase would pair them with
//    every moving thing near only for the layer filter to drop nearly all (a zombie's 30 m hearing
//    sphere overlaps every other zombie, so the cost grew with the square of the crowd). They live
//    in a tree per layer, and before each step every object on a layer they meet looks for them
//    there; pairs, enter/exit and queries behave as for any trigger;
//  - ray casts and sphere overlaps use Bullet's broadphase to find candidates and exact tests of our
//    own (solid_shape.h) on them; contacts, sweeps and joints are Bullet's.
//
// Structure changes (components enabled or disabled) are queued and built by Flush, which the
// fixed step and every query call first.
//
// The class is written in parts, physics_world*.cpp, listed in physics_world_impl.h with what
// they share.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/solid_shape.h"

namespace engine {

class Rigidbody;
class CharacterJoint;
class Transform;
struct RaycastHit;
struct BodyState;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// A position and rotation in the world, without scale: how Bullet sees an object.
struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
    btTransform ToBt() const { return btTransform(engine::ToBt(rotation), engine::ToBt(position)); }
};

// An object's world pose and lossy scale, walked up its parents once.
struct WorldFrame {
    Pose pose;
    Vector3 scale{1, 1, 1};
};
WorldFrame WorldFrameOf(const Transform& t);
// The frame of `t` on top of its parent's frame.
WorldFrame Compose(const WorldFrame& parent, const Transform& t);
// Places an object at a world pose, given its parent's frame (walked up when null), without
// building matrices.
void SetWorldPose(Transform& t, const Pose& pose, const WorldFrame* parentFrame);

// What kind of thing a Bullet collision object stands for (its user index).
enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };
// What the overlap filter needs to know of an object (its user index 2); user index 3 holds the
// serial number of the body it belongs to, 0 for none. kFlagHears: some component on the
// collider's object (on a body: on one of its parts' objects) may answer trigger callbacks.
enum ObjectFlags : int { kFlagTrigger = 1, kFlagDynamic = 2, kFlagOnBody = 4, kFlagHears = 8 };

struct ColliderState {
    Collider* collider = nullptr;
    size_t index = 0;           // in PhysicsWorld::colliders_
    BodyState* body = nullptr;  // the body it moves with; null for a static collider
    bool trigger = false;
    bool pendingAttach = false;  // waiting in the flush queue
    bool attached = false;       // built and placed in the world

    // What the Bullet side was built from, to notice changes.
    bool built = false;
    ColliderShape builtShape;
    MeshSpec builtMesh;
    Vector3 builtScale{1, 1, 1};
    bool builtAsTriangles = false;

    // Geometry, in the collider's frame (its object's frame moved by `offset`).
    bool isMesh = false;
    SolidShape solid;
    Vector3 offset{0, 0, 0};    // object frame, scaled: where the collider's frame sits
    Vector3 centroid{0, 0, 0};  // collider frame
    float volume = 0;
    std::unique_ptr<btCollisionShape> ownShape;       // primitive or convex hull
    std::unique_ptr<btTriangleMesh> triangles;        // meshes
    std::unique_ptr<btBvhTriangleMeshShape> surface;  // meshes: what queries walk
    btCollisionShape* shape = nullptr;                // the shape that collides

    // Static colliders and triggers: their own object and the object pose last given to it.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;  // placed: in Bullet's world, or a sensor in its layer's tree
    int sensorLayer = -1;  // a sensor: the layer whose tree holds it
    btDbvtNode* sensorLeaf = nullptr;
    btBroadphaseProxy sensorProxy;  // what the tree and the queries see of a sensor
    Pose lastPose;

    Pose syncPose;  // the object's pose read at the start of this step

    // Solid parts of a body: the collider frame in the body's centre-of-mass frame.
    btTransform inBody = btTransform::getIdentity();
    Pose inBodyObject;  // the same in the body object's frame, to notice animated parts
    int childIndex = -1;
};

struct BodySettings {
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    std::array<bool, 6> freeze{};
    float dt = 0;
    bool operator==(const BodySettings&) const = default;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    size_t index = 0;
    int serial = 0;  // unique while the world lasts; never 0
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderState*> parts;     // solid colliders, in compound child order
    std::vector<ColliderState*> triggers;  // triggers carried along
    bool partsOnOtherObjects = false;
    Vector3 com{0, 0, 0};  // centre of mass in the object's frame
    bool inWorld = false;
    bool pendingBuild = false;
    BodySettings applied;
    bool settingsApplied = false;
    int depth = 0;
    BodyState* parentBody = nullptr;  // the body on this object's parent, if any

    WorldFrame syncFrame;    // the object's frame read at the start of this step
    Pose lastPose;           // the transform's pose as last read or written
    Pose previous, current;  // the two latest physics poses, for interpolation
    bool shownBlended = false;
    bool movedByMove = false;

    bool dynamic() const { return !applied.kinematic; }
    Pose PhysicsPose() const;  // the object's pose from the Bullet body
};

struct JointState {
    CharacterJoint* joint = nullptr;
    size_t index = 0;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    // Authored values the constraint was built from.
    Vector3 builtAnchor{0}, builtAxis{0}, builtSwingAxis{0};
    float builtSwing = -1, builtTwist = -1;
    bool builtCollision = false;
    // The two bodies kept from meeting each other because of this joint.
    BodyState* apartA = nullptr;
    BodyState* apartB = nullptr;
    // The body on the joint's own object, looked up again whenever bodies come or go.
    Rigidbody* own = nullptr;
    uint64_t bodiesSeen = ~uint64_t(0);
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderDestroyed(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);

    // Builds what was queued; cheap when nothing was.
    void Flush();
    // Brings colliders, bodies and joints up to their components and transforms.
    void Sync(float dt, bool applyMoves);
    void Step(float dt);
    void RestoreBlendedPoses();
    void BlendPoses(float alpha);
    bool anyBlended() const { return blendedCount_ > 0; }

    // Body operations for Rigidbody (each flushes and applies the body's settings first).
    BodyState* Ready(const Rigidbody& rb);
    void ApplySettings(BodyState& bs, bool force);

    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask, RaycastHit* nearest,
                 std::vector<RaycastHit>* all);
    void OverlapSphere(const Vector3& centre, float radius, int layerMask, std::vector<Collider*>& out);
    Bounds BoundsOf(const Collider& c);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    float fixedDt() const { return fixedDt_; }
    int stepCount() const { return steps_; }

    // For the overlap filter and sweeps.
    static BodyState* BodyOf(const btCollisionObject* o);
    static ColliderState* StandaloneOf(const btCollisionObject* o);
    btTransform ColliderTransform(const ColliderState& cs) const;

private:
    struct PairKey {
        ObjectId a, b;  // ordered
        bool operator<(const PairKey& o) const;
    };
    struct PairState {
        Ref<Collider> a, b;
        bool entered = false;
    };
    struct TriggerEvent {
        Ref<Collider> a, b;
        bool enter;
    };

    void MarkAttach(ColliderState* cs);
    void MarkBuild(BodyState* bs);
    void TakeOut(BodyState* bs);
    void PutIn(BodyState* bs);
    void Detach(ColliderState* cs);
    void Attach(ColliderState* cs);
    void BuildShape(ColliderState& cs, const ColliderShape& shape, const Vector3& scale, bool asTriangles);
    void PlaceStandalone(ColliderState& cs, const WorldFrame& frame);
    void RebuildBody(BodyState* bs);
    void RemoveJointsOf(BodyState* bs);
    void SyncJoint(JointState& js);
    void KeepApart(JointState& js, BodyState* a, BodyState* b);
    void DropConstraint(JointState& js);
    void DeleteCollider(ColliderState* cs);
    void SyncStandalone(ColliderState& cs, const WorldFrame& frame, bool refreshBounds);
    // Standalone objects go into Bullet's world, or into a sensor tree (see the top of this file).
    bool IsSensor(const ColliderState& cs) const;
    void PutStandaloneIn(ColliderState& cs);
    void TakeStandaloneOut(ColliderState& cs);
    void MoveSensorLeaf(ColliderState& cs);
    // Every touching pair with a sensor in it, for this step's trigger delivery.
    void FindSensorPairs();
    void SensorMeets(ColliderState& sensor, const btCollisionObject& other);
    static int FlagsOf(const ColliderState& cs);
    static int FlagsOf(const BodyState& bs);
    // Brings the hearing flags up to date after trigger-hearing components were added somewhere.
    void RefreshHearing();
    void Teleport(BodyState& bs, const Pose& pose, bool refreshBounds);
    void WakeAround(const btCollisionObject& o);  // wakes sleeping bodies within its bounds
    Vector3 SweptMove(BodyState& bs, const Pose& from, const Vector3& move);
    void WriteBack(BodyState& bs, const Pose& pose);
    // The body object's frame, built on its parent body's frame when it hangs right under one
    // (from that body's frame of this step when parentFresh). Every comparison of a body's pose
    // with the pose last seen goes through here, so the numbers always agree.
    static WorldFrame FrameOf(const BodyState& bs, bool parentFresh);
    static void PlaceBodyObject(BodyState& bs, const Pose& pose, bool parentFresh);
    void SortWriteOrder();
    // Every touching pair with a trigger in it, as seen in the contacts (unsorted, repeats kept).
    void FindTriggerPairs(std::vector<std::pair<PairKey, PairState>>& found);
    void DeliverTriggers();
    void Deliver(const TriggerEvent& e);
    void DropPairsOf(Collider& c, bool now);
    Collider* ColliderOfContact(const btCollisionObject* o, int index) const;
    float Damping(float drag, float dt) const;

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<ColliderState*> toAttach_;
    std::vector<BodyState*> toBuild_;
    std::vector<BodyState*> writeOrder_;
    bool writeOrderDirty_ = false;
    bool dirty_ = false;

    std::map<PairKey, PairState> pairs_;
    std::vector<TriggerEvent> pendingExits_;
    static void AddFound(std::vector<std::pair<PairKey, PairState>>& found, Collider* c0, Collider* c1);

    std::array<btDbvt, 32> sensors_;  // sensors, by layer
    std::array<int, 32> sensorCounts_{};
    uint32_t sensorLayers_ = 0;                               // bit n: layer n's tree holds sensors
    std::vector<std::pair<PairKey, PairState>> sensorFound_;  // found before the step
    uint64_t layerMatrixSeen_ = 0;

    Vector3 gravity_{0, -9.81f, 0};
    float fixedDt_ = 0.02f;
    int steps_ = 0;
    int blendedCount_ = 0;
    uint64_t bodiesAddedOrRemoved_ = 0;
    uint64_t hearersSeen_ = ~uint64_t(0);  // GameObject::triggerHearersAdded() when last looked at
    int bodySerial_ = 0;
};

}  // namespace engine
