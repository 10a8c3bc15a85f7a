#pragma once
// An 11-bone ragdoll figure in code, 1.86 m tall, standing in a T-pose with its feet at `at`:
// hips, spine, head, upper and lower arms and legs, each with a box, sphere or capsule collider and
// a body, joined to its parent bone by a CharacterJoint at the bone object's origin. The bones do
// not touch unless jointed, as a well-made zombie rig. Used by the physics tests and benchmarks.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace test {

struct Figure {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> bones;  // hips first
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Collider*> colliders;
    std::vector<engine::CharacterJoint*> joints;
};

inline Figure BuildFigure(engine::Engine& e, const engine::Vector3& at, bool kinematic,
                          const std::string& name = "Figure") {
    using namespace engine;
    Figure f;
    f.root = e.CreateObject(name);
    f.root->transform().SetLocalPosition(at);
    struct Bone {
        const char* name;
        int parent;     // index into the bones made so far, -1: the figure's root
        Vector3 joint;  // world offset of the bone object from the feet
        float mass;
        int shape;           // 0 box, 1 sphere, 2 capsule
        Vector3 centre;      // collider centre in the bone's frame
        Vector3 size;        // box size, or (radius, height, direction) for capsules, (radius) spheres
        Vector3 axis;        // twist axis
        float swing, twist;  // degrees
    };
    static const Bone kBones[] = {
        {"Hips", -1, {0, 1.00f, 0}, 10, 0, {0, 0, 0}, {0.32f, 0.20f, 0.20f}, {0, 1, 0}, 0, 0},
        {"Spine", 0, {0, 1.12f, 0}, 12, 0, {0, 0.23f, 0}, {0.36f, 0.44f, 0.22f}, {0, 1, 0}, 20, 15},
        {"Head", 1, {0, 1.60f, 0}, 4, 1, {0, 0.14f, 0}, {0.12f, 0, 0}, {0, 1, 0}, 30, 30},
        {"UpperArmL", 1, {-0.22f, 1.50f, 0}, 2.5f, 2, {-0.16f, 0, 0}, {0.06f, 0.30f, 0}, {-1, 0, 0}, 70, 30},
        {"LowerArmL", 3, {-0.55f, 1.50f, 0}, 1.5f, 2, {-0.16f, 0, 0}, {0.05f, 0.30f, 0}, {-1, 0, 0}, 60, 10},
        {"UpperArmR", 1, {0.22f, 1.50f, 0}, 2.5f, 2, {0.16f, 0, 0}, {0.06f, 0.30f, 0}, {1, 0, 0}, 70, 30},
        {"LowerArmR", 5, {0.55f, 1.50f, 0}, 1.5f, 2, {0.16f, 0, 0}, {0.05f, 0.30f, 0}, {1, 0, 0}, 60, 10},
        {"UpperLegL", 0, {-0.10f, 0.88f, 0}, 7, 2, {0, -0.22f, 0}, {0.07f, 0.42f, 1}, {0, -1, 0}, 50, 15},
        {"LowerLegL", 7, {-0.10f, 0.43f, 0}, 4, 2, {0, -0.22f, 0}, {0.06f, 0.42f, 1}, {0, -1, 0}, 60, 5},
        {"UpperLegR", 0, {0.10f, 0.88f, 0}, 7, 2, {0, -0.22f, 0}, {0.07f, 0.42f, 1}, {0, -1, 0}, 50, 15},
        {"LowerLegR", 9, {0.10f, 0.43f, 0}, 4, 2, {0, -0.22f, 0}, {0.06f, 0.42f, 1}, {0, -1, 0}, 60, 5},
    };
    // Build the tree first, then the components, as the scene loader does.
    for (const Bone& b : kBones) {
        Transform* parent = b.parent < 0 ? &f.root->transform() : &f.bones[static_cast<size_t>(b.parent)]->transform();
        GameObject* o = e.CreateObject(b.name, parent);
        const Vector3 parentJoint = b.parent < 0 ? Vector3(0) : kBones[b.parent].joint;
        o->transform().SetLocalPosition(b.joint - parentJoint);
        o->tag = "EnemyPart";
        f.bones.push_back(o);
    }
    for (size_t i = 0; i < f.bones.size(); ++i) {
        const Bone& b = kBones[i];
        GameObject* o = f.bones[i];
        Collider* c = nullptr;
        if (b.shape == 0) {
            auto* box = o->AddComponent<BoxCollider>();
            box->center = b.centre;
            box->size = b.size;
            c = box;
        } else if (b.shape == 1) {
            auto* s = o->AddComponent<SphereCollider>();
            s->center = b.centre;
            s->radius = b.size.x;
            c = s;
        } else {
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->center = b.centre;
            cap->radius = b.size.x;
            cap->height = b.size.y;
            cap->direction = static_cast<int>(b.size.z);
            c = cap;
        }
        f.colliders.push_back(c);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = b.mass;
        rb->isKinematic = kinematic;
        rb->drag = 0.05f;
        rb->angularDrag = 0.5f;
        f.bodies.push_back(rb);
    }
    for (size_t i = 1; i < f.bones.size(); ++i) {
        const Bone& b = kBones[i];
        auto* j = f.bones[i]->AddComponent<CharacterJoint>();
        j->connectedBody = f.bodies[static_cast<size_t>(b.parent)];
        j->axis = b.axis;
        j->swingAxis = std::abs(b.axis.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        j->swingLimit = b.swing;
        j->twistLimit = b.twist;
        f.joints.push_back(j);
    }
    return f;
}

}  // namespace test
