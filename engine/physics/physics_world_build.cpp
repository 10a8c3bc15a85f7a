// PhysicsWorld, its structure (the list of parts is in physics_world_impl.h):
//   flush: building colliders and bodies
//   settings of bodies
#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
using namespace phys;
namespace {
// The mesh is left out on purpose: BuildShape clears the pointer in builtShape, so NeedsBuild
// compares mesh contents with builtMesh instead. Numbers are compared exactly, so the smallest
// change to a size counts as a new shape.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

// A root object has depth 0, its child 1, and so on; SortWriteOrder sorts by this number.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

// True when the Bullet shapes no longer match what the collider asks for. Scale counts because it
// is baked into the shapes, and asTriangles because a mesh collides as triangles or as a hull,
// depending on what it is attached to.
bool phys::NeedsBuild(const ColliderState& cs, const ColliderShape& shape, const Vector3& scale, bool asTriangles) {
    if (!cs.built || !SameShape(shape, cs.builtShape) || scale != cs.builtScale || asTriangles != cs.builtAsTriangles)
        return true;
    return shape.kind == ColliderShape::Kind::Mesh && shape.mesh && !(*shape.mesh == cs.builtMesh);
}

// ---- flush ---------------------------------------------------------------------------------

void PhysicsWorld::MarkAttach(ColliderState* cs) {
    // The flag keeps a collider in the queue once, however often it is marked before the next
    // flush.
    if (!cs->pendingAttach) {
        cs->pendingAttach = true;
        toAttach_.push_back(cs);
    }
    dirty_ = true;
}

// A body whose parts change leaves the world until the next flush rebuilds it, so nothing in
// Bullet refers to a part that is gone.
void PhysicsWorld::MarkBuild(BodyState* bs) {
    // This comes before the queue check and does nothing for a body that is already out, so
    // repeated marks before a flush are harmless.
    TakeOut(bs);
    if (!bs->pendingBuild) {
        bs->pendingBuild = true;
        toBuild_.push_back(bs);
    }
    dirty_ = true;
}

// Joints go first, because a Bullet constraint refers to the bodies it joins. The btRigidBody
// itself is kept, so PutIn can add the same one again.
void PhysicsWorld::TakeOut(BodyState* bs) {
    if (!bs->inWorld) return;
    RemoveJointsOf(bs);
    world_->removeRigidBody(bs->body.get());
    bs->inWorld = false;
}

void PhysicsWorld::PutIn(BodyState* bs) {
    if (bs->inWorld) return;
    // A body answers for the layers of all its solid parts: parts on layers 3 and 5 give bits 8 +
    // 32 = 40. A body without parts falls back on the layer of its own object.
    uint32_t layers = 0;
    for (const ColliderState* cs : bs->parts) layers |= 1u << (cs->collider->gameObject().layer & 31);
    if (layers == 0) layers = 1u << (bs->rb->gameObject().layer & 31);
    world_->addRigidBody(bs->body.get(), LayerGroup(layers), btBroadphaseProxy::AllFilter);
    if (!bs->applied.gravity) bs->body->setGravity(btVector3(0, 0, 0));
    bs->inWorld = true;
}

// The bounds come from the broadphase entry, so this has to run while the object is still in
// Bullet's world. An object without an entry, such as a sensor, wakes nothing.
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

// Cuts the collider loose from the world and from its body but keeps its built shapes, so Attach
// can place it elsewhere without building them again. Losing a solid part sends the body through
// MarkBuild; losing a trigger does not, since triggers are no part of the body's shape.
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
    // Cleared before the work starts, so a mark made while flushing is still seen by a later
    // flush.
    dirty_ = false;
    // Attaching comes before building because Attach queues the bodies whose parts changed; a body
    // that gains five colliders is then rebuilt once. Each round works on a swapped-out list, so
    // the queue may grow meanwhile.
    while (!toAttach_.empty()) {
        std::vector<ColliderState*> list;
        list.swap(toAttach_);
        for (ColliderState* cs : list) {
            // Cleared before the call, so the collider could be queued again from within it.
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

void PhysicsWorld::Attach(ColliderState* cs) {
    Collider& c = *cs->collider;
    // The collider belongs to the nearest Rigidbody on its own object or above it. One without
    // state_ is passed over and the search goes on upwards.
    Rigidbody* rb = nullptr;
    for (Transform* t = &c.transform(); t && !rb; t = t->parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->state_) rb = r;
    BodyState* bs = rb ? rb->state_ : nullptr;
    const bool trigger = c.isTrigger;
    const ColliderShape shape = c.shape();
    const WorldFrame frame = WorldFrameOf(c.transform());
    // Only a solid mesh with no body above it collides as its real triangles. Bullet's
    // triangle-mesh shape is meant for things that do not move, so meshes on bodies, and mesh
    // triggers, get a convex hull.
    const bool asTriangles = !bs && !trigger && shape.kind == ColliderShape::Kind::Mesh;
    const bool rebuild = NeedsBuild(*cs, shape, frame.scale, asTriangles);
    // Looked at again because a body came or went above it, but still where it belongs.
    if (cs->attached && !rebuild && cs->body == bs && cs->trigger == trigger) return;
    // Must come before BuildShape, which frees the old shapes: by then neither a standalone object
    // nor a body in the world still uses them.
    Detach(cs);
    if (rebuild) BuildShape(*cs, shape, frame.scale, asTriangles);
    cs->trigger = trigger;
    cs->body = bs;
    // A solid part gets no object in the world; the body queued here takes its shape in when the
    // same flush reaches RebuildBody. A static collider or a trigger is placed at once.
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
    // The surface goes before the triangles because it refers to them.
    cs.ownShape.reset();
    cs.surface.reset();
    cs.triangles.reset();
    cs.shape = nullptr;
    // Sizes use the scale without its sign, the offset keeps it. With scale.x = -2, a box of size
    // 1 centred at x = 1 gets a half extent of 1 and sits at x = -2.
    const Vector3 s = glm::abs(scale);
    cs.offset = shape.center * scale;
    cs.centroid = Vector3(0);
    cs.isMesh = false;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(shape.size * s * 0.5f, Vector3(kMinExtent));
            cs.solid = {SolidShape::Kind::Box, half, 0, 0, 1};
            // The margin is a 0.04 cap or half the smallest half extent: a box 0.1 thick has a
            // half extent of 0.05 and gets 0.025, one 1 thick gets 0.04.
            auto box = std::make_unique<btBoxShape>(engine::ToBt(half));
            // Bullet keeps its margin inside a box; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            cs.ownShape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 2, 1) becomes 1.
            const float r = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinExtent);
            cs.solid = {SolidShape::Kind::Sphere, Vector3(r), r, 0, 1};
            cs.ownShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int k = std::clamp(shape.direction, 0, 2);
            // The axis k sets the length, and the larger scale of the other two sets the radius.
            const float radial = std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
            const float r = std::max(shape.radius * radial, kMinExtent);
            // Half the straight part between the caps, which is what Bullet's capsule height
            // measures. Height 2 with radius 0.5 gives half = 0.5 and a Bullet height of 1; a
            // height below twice the radius gives 0, leaving a sphere.
            const float half = std::max(0.f, shape.height * s[k] * 0.5f - r);
            cs.solid = {SolidShape::Kind::Capsule, Vector3(r), r, half, k};
            if (k == 0) cs.ownShape = std::make_unique<btCapsuleShapeX>(r, 2 * half);
            else if (k == 1) cs.ownShape = std::make_unique<btCapsuleShape>(r, 2 * half);
            else cs.ownShape = std::make_unique<btCapsuleShapeZ>(r, 2 * half);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            // The vertices below are scaled one by one in the object's frame, so a mesh has no
            // offset and its shape.center is not used.
            cs.offset = Vector3(0);
            MeshData m = shape.mesh ? BuildMesh(*shape.mesh) : MeshData{};
            // Only an odd number of mirrored axes turns the faces: (-1, 1, 1) flips, (-1, -1, 1)
            // does not. Swapping two corners of each triangle turns them back.
            const bool flip = scale.x * scale.y * scale.z < 0;  // a mirror turns the faces inside out
            cs.triangles = std::make_unique<btTriangleMesh>(true, false);
            std::vector<Vector3> points;
            // Indices left over after the last full triangle are ignored.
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
            // Set only once there are triangles, so isMesh implies that surface exists. The
            // surface is built even when the hull is what collides.
            cs.isMesh = true;
            cs.surface = std::make_unique<btBvhTriangleMeshShape>(cs.triangles.get(), true);
            cs.centroid = b.center();
            // Centre and volume are those of the bounding box, a rough weight for the body's
            // centre of mass. The minimum thickness gives a flat 2 by 3 sheet a volume of 6 *
            // kMinExtent instead of 0.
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
                // Passing false puts off the bounds update, so recalcLocalAabb does it once for
                // all points.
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
    // The floor keeps the weight above zero, so a body with parts has a total to divide by in
    // RebuildBody.
    if (!cs.isMesh) cs.volume = std::max(cs.solid.Volume(), 1e-9f);
    cs.built = true;
    cs.builtShape = shape;
    // The pointer is not kept; the copy in builtMesh is what later meshes are compared with.
    cs.builtShape.mesh = nullptr;
    if (shape.kind == ColliderShape::Kind::Mesh && shape.mesh) cs.builtMesh = *shape.mesh;
    cs.builtScale = scale;
    cs.builtAsTriangles = asTriangles;
}

// Expects the collider to be out of the world, as Detach leaves it. The object is made once and
// reused. Shape, flags and transform are set before PutStandaloneIn, which takes the bounds and
// the filter's answers from them.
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
    // The offset is already scaled, so only the pose is applied to it. An object at (10, 0, 0)
    // turned 90 degrees about Y, with offset (1, 0, 0), puts the collider at (10, 0, -1).
    const btTransform t = frame.pose.ToBt() * btTransform(btQuaternion::getIdentity(), engine::ToBt(cs.offset));
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    cs.lastPose = frame.pose;
    PutStandaloneIn(cs);
}

// Depends on the layer matrix as well as on the collider: a trigger on layer 9 is a sensor while
// the mask of layers met by 9 lacks bit 9. Solid colliders never are.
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
        // Remembered because the object's layer or the matrix may change while the leaf is in the
        // tree; a value of 0 or more is also how TakeStandaloneOut tells a sensor from an object
        // in Bullet's world.
        cs.sensorLayer = layer;
        cs.sensorProxy = btBroadphaseProxy();
        cs.sensorProxy.m_clientObject = &o;
        cs.sensorProxy.m_collisionFilterGroup = LayerGroup(1u << layer);
        cs.sensorProxy.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        cs.sensorProxy.m_aabbMin = lo;
        cs.sensorProxy.m_aabbMax = hi;
        // The leaf points at the proxy inside cs, so cs must stay at its address until the leaf is
        // removed.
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
        // The layer it was put in under, not the object's present one: the leaf and the count
        // belong to that tree. When the count falls to 0 the layer's bit goes too.
        const int layer = cs.sensorLayer;
        sensors_[layer].remove(cs.sensorLeaf);
        cs.sensorLeaf = nullptr;
        cs.sensorLayer = -1;
        if (--sensorCounts_[layer] == 0) sensorLayers_ &= ~(1u << layer);
        return;
    }
    world_->removeCollisionObject(cs.object.get());
}

// Only for a sensor that is in a tree, and after its world transform was set. The proxy gets the
// exact box, while the leaf may be wider.
void PhysicsWorld::MoveSensorLeaf(ColliderState& cs) {
    const btCollisionObject& o = *cs.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    cs.sensorProxy.m_aabbMin = lo;
    cs.sensorProxy.m_aabbMax = hi;
    // The leaf is kept a tenth of the sensor's size larger than it, so a sensor carried along
    // re-sorts the tree only now and then.
    btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
    // The tree is left alone while the new box still fits in the leaf. A sphere of radius 1 has a
    // box diagonal of about 3.46, so a leaf that must move is widened by about 0.36 on each side.
    sensors_[cs.sensorLayer].update(cs.sensorLeaf, v, 0.01f + 0.1f * (hi - lo).length());
}

// Runs with the body out of the world, where MarkBuild put it. It measures the parts, picks the
// centre of mass and the shape, then sets mass, transform and poses, and only then adds the body
// back.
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
        // inBodyObject is the pose of the part's object; f adds the offset and is the collider's
        // own frame.
        const Pose f{cs->inBodyObject.position + cs->inBodyObject.rotation * cs->offset, cs->inBodyObject.rotation};
        frames.push_back(f);
        // Volumes 1 and 3 with centres at x = 0 and x = 4 give a centre of mass at x = 12 / 4 = 3.
        weighted += (f.position + f.rotation * cs->centroid) * cs->volume;
        total += cs->volume;
    }
    bs->com = total > 0 ? weighted / total : Vector3(0);

    btCollisionShape* shape = nullptr;
    // The old compound lives until the end of the method, so the body never points at a freed
    // shape before setCollisionShape replaces it.
    std::unique_ptr<btCompoundShape> old = std::move(bs->compound);
    // A lone shape can serve directly only if its own origin is the centre of mass and its axes
    // are the body's. A mesh hull fails this because its points are measured from the object's
    // origin, so it goes into a compound.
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
        // With more than 8 children the compound keeps a bounds tree over them.
        bs->compound = std::make_unique<btCompoundShape>(bs->parts.size() > 8);
        for (size_t i = 0; i < bs->parts.size(); ++i) {
            // Bullet takes a body's origin as its centre of mass, so children shift by -com: with
            // com at x = 3, a part at x = 4 sits at x = 1.
            const btTransform local(engine::ToBt(frames[i].rotation), engine::ToBt(frames[i].position - bs->com));
            bs->compound->addChildShape(local, bs->parts[i]->shape);
            bs->parts[i]->inBody = local;
            bs->parts[i]->childIndex = static_cast<int>(i);
        }
        shape = bs->compound.get();
    }
    btRigidBody& b = *bs->body;
    b.setCollisionShape(shape);
    // Needs the new shape in place, since the inertia is computed from it. As the body is out of
    // the world, this call does not add it; PutIn below does, once the transform is right.
    ApplySettings(*bs, true);

    const btTransform t(engine::ToBt(bodyPose.rotation), engine::ToBt(bodyPose.position + bodyPose.rotation * bs->com));
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    // Fast small bodies (grenades) would pass through thin walls in one 0.02 s step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    const float smallest = std::max(kMinExtent, std::min({ext.x(), ext.y(), ext.z()}));
    // Bullet sweeps the body when it moves further than this in one step, and 0 turns that off. A
    // smallest side of 0.1 gives a threshold of 0.05 and a swept sphere of radius 0.04.
    b.setCcdMotionThreshold(bs->parts.empty() ? 0 : smallest * 0.5f);
    b.setCcdSweptSphereRadius(smallest * 0.4f);

    bs->lastPose = bf.pose;
    bs->syncFrame = bf;
    // Both poses start equal, so interpolation does not slide the object from where it was before
    // the rebuild.
    bs->previous = bs->current = bf.pose;
    writeOrderDirty_ = true;
    PutIn(bs);
}

void PhysicsWorld::SortWriteOrder() {
    writeOrderDirty_ = false;
    std::unordered_map<const Transform*, BodyState*> byTransform;
    // Two passes, because a parent's body may stand later in the list than its child's. Only the
    // direct parent counts: a body on a grandparent leaves parentBody null.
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
    // Solving (1 - d)^dt = 1 / (1 + drag dt) for d. Drag 1 at dt 0.02 gives 1 - 1.02^-50, about
    // 0.63, and 0.37^0.02 is about 0.98, which is 1 / 1.02.
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

void PhysicsWorld::ApplySettings(BodyState& bs, bool force) {
    const Rigidbody& rb = *bs.rb;
    BodySettings want;
    want.kinematic = rb.isKinematic;
    want.gravity = rb.useGravity;
    // Bullet reads mass 0 as immovable, so a dynamic body always gets a little.
    want.mass = std::max(rb.mass, 1e-6f);
    want.drag = std::max(rb.drag, 0.f);
    want.angularDrag = std::max(rb.angularDrag, 0.f);
    want.freeze = {rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ,
                   rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    // Damping depends on the step length, so a new fixedDt_ makes the settings differ and be
    // applied again.
    want.dt = fixedDt_;
    if (!force && bs.settingsApplied && want == bs.applied) return;
    // A forced call counts as a mode change too, so it resets activation as a switch between
    // kinematic and dynamic does.
    const bool modeChange = force || !bs.settingsApplied || want.kinematic != bs.applied.kinematic;
    const bool wasIn = bs.inWorld;
    // Bullet sorts bodies into kinematic and dynamic when they are added.
    if (modeChange && wasIn) TakeOut(&bs);

    btRigidBody& b = *bs.body;
    int flags = b.getCollisionFlags();
    if (want.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // Zero mass makes Bullet mark the body static, so that flag is cleared and the flags are
        // written after setMassProps.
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
            // With mass 5 this is 0.4 * 5 * 0.01 = 0.02 about each axis.
            const float i = 0.4f * want.mass * 0.1f * 0.1f;  // a 10 cm ball, so a bare body still turns
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(want.mass, inertia);
        }
        b.setMassProps(want.mass, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b.setCollisionFlags(flags);
        if (modeChange) {
            // Forced, because a kinematic body may be in DISABLE_DEACTIVATION, which Bullet's
            // plain setActivationState does not leave.
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
            b.setInterpolationWorldTransform(b.getWorldTransform());
        }
    }
    b.updateInertiaTensor();
    int bflags = b.getFlags();
    // The flag stops Bullet from giving the body the world's gravity when it is added or when that
    // gravity changes.
    bflags = want.gravity ? (bflags & ~BT_DISABLE_WORLD_GRAVITY) : (bflags | BT_DISABLE_WORLD_GRAVITY);
    b.setFlags(bflags);
    b.setGravity(want.gravity ? engine::ToBt(gravity_) : btVector3(0, 0, 0));
    const auto& f = want.freeze;
    b.setLinearFactor(btVector3(f[0] ? 0.f : 1.f, f[1] ? 0.f : 1.f, f[2] ? 0.f : 1.f));
    b.setAngularFactor(btVector3(f[3] ? 0.f : 1.f, f[4] ? 0.f : 1.f, f[5] ? 0.f : 1.f));
    b.setDamping(Damping(want.drag, want.dt), Damping(want.angularDrag, want.dt));
    // A sleeping body would not react to its new settings; after a mode change it is already
    // awake.
    if (!want.kinematic && !modeChange) b.activate(true);
    // Stored before FlagsOf and PutIn, which both read bs.applied. The flags in turn must be set
    // before PutIn, as Bullet may ask the overlap filter while adding the body.
    bs.applied = want;
    bs.settingsApplied = true;
    b.setUserIndex2(FlagsOf(bs));
    if (modeChange && wasIn) PutIn(&bs);
}

// A trigger carried by a body whose object hears triggers gives 1 + 4 + 8 = 13.
int PhysicsWorld::FlagsOf(const ColliderState& cs) {
    return (cs.trigger ? kFlagTrigger : 0) | (cs.body ? kFlagOnBody : 0) |
           (cs.collider->gameObject().hearsTriggers() ? kFlagHears : 0);
}

int PhysicsWorld::FlagsOf(const BodyState& bs) {
    int flags = kFlagOnBody | (bs.applied.kinematic ? 0 : kFlagDynamic);
    // One hearing part is enough. Carried triggers are not looked at, since they have objects and
    // flags of their own.
    for (const ColliderState* cs : bs.parts)
        if (cs->collider->gameObject().hearsTriggers()) return flags | kFlagHears;
    return flags;
}

void PhysicsWorld::RefreshHearing() {
    hearersSeen_ = GameObject::triggerHearersAdded();
    // Bullet asks the filter only when two bounds start to overlap: an object whose answer
    // changed gets a new broadphase entry, which finds its pairs again.
    const auto refresh = [&](btCollisionObject& o, int flags) {
        // Unchanged objects keep their entry and their pairs. A sensor has no broadphase entry, so
        // for it only the flags change.
        if (o.getUserIndex2() == flags) return;
        o.setUserIndex2(flags);
        if (o.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&o);
    };
    for (auto& cs : colliders_)
        if (cs->object && cs->inWorld) refresh(*cs->object, FlagsOf(*cs));
    for (auto& bs : bodies_)
        if (bs->inWorld && bs->settingsApplied) refresh(*bs->body, FlagsOf(*bs));
}

// Callers must expect null: the Rigidbody may have no state here, or its body may be out of the
// world even after the flush. The unforced ApplySettings picks up component fields changed since
// the last call.
BodyState* PhysicsWorld::Ready(const Rigidbody& rb) {
    Flush();
    BodyState* bs = rb.state_;
    if (!bs || !bs->inWorld) return nullptr;
    ApplySettings(*bs, false);
    return bs;
}

}  // namespace engine
