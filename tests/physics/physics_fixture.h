/*
 * Builds physics scenes in code for tests. Box and Ball place a new object through Make and put a
 * collider on it; Body then adds a rigidbody to that collider's object, so calls nest as
 * Body(Ball(...)). Without Body a collider stays static. The returned pointers are for further
 * setup, and FixedStep moves the simulation on once the scene stands.
 */
#pragma once
// A physics test world with helpers that place colliders and bodies in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/world.h"

namespace test {

// Writes every trigger callback its object receives as "enter Other" / "exit Other".
class TriggerLog : public engine::Component {
public:
    // Kept in order of arrival and not cleared here, so a comparison sees all events so far.
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider& c) override { events.push_back("enter " + c.gameObject().name); }
    void OnTriggerExit(engine::Collider& c) override { events.push_back("exit " + c.gameObject().name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so no objects carry over.
    World world;

    engine::GameObject* Make(const std::string& name, const engine::Vector3& at, int layer = 0) {
        engine::GameObject* o = world.engine().CreateObject(name);
        o->transform().SetLocalPosition(at);
        o->layer = layer;
        return o;
    }
    // The size is in full edge lengths: a box of size 1 at z = 5 has its front face at z = 4.5.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
                             bool trigger = false, int layer = 0) {
        auto* c = Make(name, at, layer)->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    engine::SphereCollider* Ball(const std::string& name, const engine::Vector3& at, float radius, bool trigger = false,
                                 int layer = 0) {
        auto* c = Make(name, at, layer)->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    engine::Rigidbody* Body(engine::Collider* c, float mass = 1, bool kinematic = false, bool gravity = true) {
        auto* rb = c->gameObject().AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    // The box is 1 high, so its centre goes half a unit below top: for top = 0 it spans y from -1
    // to 0.
    engine::BoxCollider* Ground(float top = 0) { return Box("Ground", {0, top - 0.5f, 0}, {40, 1, 40}); }
    // One fixed step of 0.02 s in one frame.
    void FixedStep(int n = 1) { world.Step(n, 0.02); }
};

}  // namespace test
