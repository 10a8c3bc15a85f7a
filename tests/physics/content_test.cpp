// The physics components as scenes and templates author them.
#include "engine/data/object_builder.h"
#include "engine/physics/character_joint.h"
#include "physics_fixture.h"

using namespace engine;
using test::PhysicsTest;

namespace {

// Checks the authored values twice: first as component fields right after loading, then by their
// effect on ray casts and on a run of the simulation.
TEST_F(PhysicsTest, EveryAuthoredFieldReadsFromAScene) {
    world.WriteScene("Yard", R"({"objects": [
        {"name": "Ground", "layer": 8, "components": [
            {"type": "MeshCollider", "mesh": {"shape": "plane", "size": [30, 0, 30]}}]},
        {"name": "Zombie", "position": [0, 2, 0], "components": [
            {"type": "Rigidbody", "mass": 60, "isKinematic": true, "useGravity": false, "drag": 0.5,
             "angularDrag": 2, "interpolate": true, "freezePositionX": true, "freezePositionY": true,
             "freezePositionZ": true, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "direction": 1}],
         "children": [
            {"name": "Sense", "components": [{"type": "SphereCollider", "radius": 8, "isTrigger": true}]},
            {"name": "Hips", "position": [0, 1, 0], "components": [
                {"type": "Rigidbody", "mass": 10},
                {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [0.3, 0.2, 0.2], "enabled": false}],
             "children": [
                {"name": "Leg", "position": [0, -0.1, 0], "components": [
                    {"type": "Rigidbody", "mass": 5},
                    {"type": "CapsuleCollider", "radius": 0.07, "height": 0.8, "direction": 1},
                    {"type": "CharacterJoint", "connectedBody": "Zombie/Hips", "anchor": [0, 0.05, 0],
                     "axis": [0, -1, 0], "swingAxis": [0, 0, 1], "swingLimit": 45, "twistLimit": 10,
                     "enableCollision": true}]}]}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("Yard"));
    // Each line logged during the load fails the test, so a complaint about a field that no
    // expectation below reads is still caught.
    for (const auto& l : world.logLines()) ADD_FAILURE() << l;
    GameObject* z = world.engine().Find("Zombie");
    auto* rb = z->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 60);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->angularDrag, 2);
    EXPECT_TRUE(rb->interpolate);
    EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && rb->freezePositionZ && rb->freezeRotationX &&
                rb->freezeRotationY && rb->freezeRotationZ);
    auto* cap = z->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap->center, Vector3(0, 0.9f, 0));
    EXPECT_EQ(cap->radius, 0.3f);
    EXPECT_EQ(cap->height, 1.8f);
    auto* sense = world.engine().Find("Zombie/Sense")->GetComponent<SphereCollider>();
    EXPECT_TRUE(sense->isTrigger);
    // Sense has a collider but no Rigidbody of its own, so its collider belongs to the body on its
    // parent, Zombie.
    EXPECT_EQ(sense->attachedRigidbody(), rb);
    EXPECT_FALSE(world.engine().Find("Zombie/Hips")->GetComponent<BoxCollider>()->enabled());
    auto* joint = world.engine().Find("Zombie/Hips/Leg")->GetComponent<CharacterJoint>();
    // The scene gives connectedBody as the object path "Zombie/Hips"; loading resolves it to the
    // Rigidbody on that object.
    EXPECT_EQ(joint->connectedBody.get(), world.engine().Find("Zombie/Hips")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->swingLimit, 45);
    EXPECT_TRUE(joint->enableCollision);

    // The level mesh is hit by rays on its layer; the disabled box is not there at all.
    RaycastHit hit;
    // The mask matters here: the ray passes sqrt(50), about 7.07, from the centre of the radius 8
    // Sense trigger, and would meet that first. With layer 8 alone it runs from y = 10 down to the
    // plane at y = 0, a distance of 10.
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, {0, -1, 0}, 100, 1 << 8, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    // The Hips box is centred at y = 2 + 1 + 0.1 = 3.1, so this ray would go straight through it
    // if it were enabled.
    for (const RaycastHit& h : Physics::RaycastAll({0, 3.1f, 5}, {0, 0, -1}, 100))
        EXPECT_NE(h.collider->gameObject().name, "Hips");
    world.Step(120);
    // The zombie's body is kinematic and frozen; the leg, hanging from its hips, falls to the ground.
    EXPECT_EQ(z->transform().position(), Vector3(0, 2, 0));
    // The leg starts at y = 2 + 1 - 0.1 = 2.9. On the ground its capsule centre is about 0.07 up
    // when lying and 0.4 when standing, so 0.5 accepts either pose.
    EXPECT_LT(world.engine().Find("Zombie/Hips/Leg")->transform().position().y, 0.5f);
}

// One load has to report all the bad values, not stop at the first. The path in a message is the
// position in the JSON, so components/1/size/1 is the y of the second component's size.
TEST_F(PhysicsTest, BadValuesAreContentErrorsWithFileAndPath) {
    world.WriteScene("Bad", R"({"objects": [{"name": "X", "components": [
        {"type": "CapsuleCollider", "direction": 3, "radius": -1},
        {"type": "BoxCollider", "size": [1, -1, 1]},
        {"type": "Rigidbody", "mass": 0},
        {"type": "CharacterJoint", "swingLimit": 200, "connectedBody": "Nowhere"},
        {"type": "MeshCollider", "mesh": {"shape": "donut"}}
    ]}]})");
    // Bad fields do not keep the object from being built; the lookup of X below depends on that.
    world.LoadScene("Bad");
    for (const char* expected :
         {"scenes/Bad.json: /objects/0/components/0/direction: value 3 is out of range: expected 0 to 2",
          "scenes/Bad.json: /objects/0/components/0/radius: value -1 is out of range: expected at least 0",
          "scenes/Bad.json: /objects/0/components/1/size/1: value -1 is out of range",
          "scenes/Bad.json: /objects/0/components/2/mass: value 0 is out of range",
          "scenes/Bad.json: /objects/0/components/3/swingLimit: value 200 is out of range: expected 0 to 180",
          "scenes/Bad.json: /objects/0/components/3/connectedBody: reference 'Nowhere' does not name an object",
          "scenes/Bad.json: /objects/0/components/4/mesh/shape: unknown value 'donut'"})
        EXPECT_TRUE(world.LogContains(expected)) << expected;
    // What loaded still works: the capsule kept its defaults.
    auto* cap = world.engine().Find("X")->GetComponent<CapsuleCollider>();
    // Rejected values are dropped, not clamped: clamping would have given direction 2 and radius
    // 0.
    EXPECT_EQ(cap->direction, 1);
    EXPECT_EQ(cap->radius, 0.5f);
    // Nothing is checked after these steps; they only have to get through with a joint whose
    // reference did not resolve and a mesh whose shape is unknown.
    world.Step(3);
}

TEST_F(PhysicsTest, ATemplateInstantiatedWithABodyFliesFromItsSpawnPoint) {
    world.WriteTemplate("grenade", R"({"name": "Grenade", "components": [
        {"type": "SphereCollider", "radius": 0.05}, {"type": "Rigidbody", "mass": 0.4}]})");
    GameObject* g = Instantiate("grenade", {0, 1.5f, 0}, math::Identity());
    ASSERT_NE(g, nullptr);
    // A force for one step, given right after the spawn, before any step ran.
    g->GetComponent<Rigidbody>()->AddForce({0, 0, 200});
    world.Step(1, 0.02);
    // Velocity gained is force / mass * time: 200 / 0.4 * 0.02 = 10 m/s. Gravity acts along y and
    // leaves z alone.
    EXPECT_NEAR(g->GetComponent<Rigidbody>()->velocity().z, 200 / 0.4f * 0.02f, 1e-3f);
    // Fast and small, it still does not pass through a thin wall ahead.
    Box("Wall", {0, 1.5f, 3}, {4, 4, 0.05f});
    // At 10 m/s the ball covers 0.2 m in a 0.02 s step, more than the wall's 0.05 plus the ball's
    // own 0.1 diameter, so testing end positions alone could miss the contact.
    world.Step(60);
    EXPECT_LT(g->transform().position().z, 3);
}

}  // namespace
