/*
 * Drops a box from y = 3 onto a static ground, steps the world 180 times while printing its height
 * and speed, then checks where it rests and that a downward ray hits something.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/world.h"

using namespace engine;

TEST(Smoke, BoxFallsOntoGround) {
    test::World world;
    GameObject* ground = world.engine().CreateObject("ground");
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    // Half the ground's height of 1, so its top face lies at y = 0.
    ground->transform().localPosition = {0, -0.5f, 0};
    GameObject* box = world.engine().CreateObject("box");
    box->transform().localPosition = {0, 3, 0};
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    for (int i = 0; i < 180; ++i) {
        world.Step();
        if (i % 20 == 0) printf("%d y=%f v=%f\n", i, box->transform().position().y, rb->velocity().y);
    }
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, ~0, hit));
    printf("hit %f %s\n", hit.distance, hit.collider->gameObject().name.c_str());
}
