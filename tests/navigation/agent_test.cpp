// Agents in a small world: walking, stopping, holding still, unreachable targets, crowds, being
// moved from outside, scenes without a mesh, meshes baked by the async loader.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "nav_fixture.h"

namespace {
using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vector3;

// Measures in the ground plane only, so the small height offset an agent may have above the ground
// does not count as distance from its goal.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Googletest builds a new fixture for each test, so each one starts with its own world, a freshly
// loaded yard and no agents left over from another test.
class NavAgent : public ::testing::Test {
protected:
    // EXPECT is used because googletest's fatal ASSERT macros need a void function and a
    // constructor is not one. After a failure here the test body still runs, so look at these
    // lines first when a whole run turns red.
    NavAgent() {
        world.WriteScene("Yard", navtest::YardScene());
        EXPECT_TRUE(world.LoadScene("Yard"));
        EXPECT_TRUE(world.nav().mesh());
    }
    navtest::NavWorld world;
};

TEST_F(NavAgent, WalksToItsDestinationAndStopsWithinTheStoppingDistance) {
    NavMeshAgent* a = world.SpawnAgent({-15, 0, -10});
    a->stoppingDistance = 1.5f;
    const Vector3 goal(-15, 0, 10);
    EXPECT_FALSE(a->hasPath());
    // Without a path the distance reads 0, which by itself looks like "arrived". Code that waits
    // for arrival has to ask hasPath() as well.
    EXPECT_EQ(a->remainingDistance(), 0);
    ASSERT_TRUE(a->SetDestination(goal));
    // SetDestination only files the request. The path is planned during the next step, and until
    // then pathPending() is true.
    EXPECT_TRUE(a->pathPending());
    world.Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // From z -10 to z 10 is 20 m: the distance runs to the goal itself, not to the point 1.5 m
    // short of it where the agent will stop.
    EXPECT_NEAR(a->remainingDistance(), 20, 0.3);

    // Remaining distance shrinks as it walks, never grows.
    float last = a->remainingDistance();
    int frames = 0;
    // An agent starting from rest can also show zero velocity, so the first 30 frames do not count
    // as arrival. The limit of 600 frames (10 s) ends the loop if it never settles.
    while (frames < 600 && !(frames > 30 && a->velocity() == Vector3(0))) {
        world.Step();
        ++frames;
        const float now = a->remainingDistance();
        EXPECT_LE(now, last + 1e-3f) << "frame " << frames;
        last = now;
    }
    // 20 m at 3.5 m/s with braking: well under 10 s.
    EXPECT_LT(frames, 600);
    const Vector3 stop = a->transform().position();
    EXPECT_LE(a->remainingDistance(), 1.5f + 0.05f);
    EXPECT_GE(a->remainingDistance(), 1.5f - 0.2f) << "stops at the stopping distance, not past it";
    // Nothing stands between start and goal here, so the length of the remaining path and the
    // straight distance must agree.
    EXPECT_NEAR(Flat(stop, goal), a->remainingDistance(), 0.05);
    EXPECT_NEAR(stop.y, 0, 0.06) << "stands on the ground";
    EXPECT_EQ(a->velocity(), Vector3(0)) << "exactly zero once arrived";
    world.Step(60);
    EXPECT_LT(glm::distance(a->transform().position(), stop), 1e-3f) << "and stays";
    // Arriving does not drop the path, so hasPath() cannot be used to detect that an agent is
    // still on its way.
    EXPECT_TRUE(a->hasPath());
}

TEST_F(NavAgent, FacesWhereItWalksTurningAtItsAngularSpeed) {
    NavMeshAgent* a = world.SpawnAgent({-15, 0, 0});
    // Degrees per second: at 60 steps a second that is 1.5 degrees a frame. The turn from -z to +x
    // is 90 degrees and takes about 60 frames, half of the 120 watched below.
    a->angularSpeed = 90;
    a->transform().SetRotation(engine::math::Euler(0, 180, 0));  // facing -z
    ASSERT_TRUE(a->SetDestination({-5, 0, 0}));                  // to +x
    float maxTurn = 0;
    engine::Quaternion prev = a->transform().rotation();
    for (int i = 0; i < 120; ++i) {
        world.Step();
        // Keeps the largest turn of a single frame. Checking only the final heading would let an
        // agent pass that snaps round at once.
        maxTurn = std::max(maxTurn, engine::math::Angle(prev, a->transform().rotation()));
        prev = a->transform().rotation();
    }
    EXPECT_LE(maxTurn, 90.f / 60 + 0.01f);
    EXPECT_LT(engine::math::Angle(a->transform().forward(), Vector3(1, 0, 0)), 5);
}

TEST_F(NavAgent, AnUnreachableTargetIsPartialAndTheAgentGetsAsCloseAsItCan) {
    NavMeshAgent* a = world.SpawnAgent({10, 0, 0});
    engine::NavMeshPath path;
    // A partial path still returns true, so the return value says only that some path was found.
    // Whether it reaches the target must be read from the status.
    ASSERT_TRUE(a->CalculatePath({32, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_EQ(a->transform().position(), Vector3(10, 0, 0)) << "a one-off query does not move the agent";

    ASSERT_TRUE(a->SetDestination({32, 0, 0}));
    world.Step();
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // The distance counts to the end of the reachable part, not to the target: it falls to 0 at
    // the yard's edge although the island point is still some 12 m away.
    world.StepUntil([&] { return a->remainingDistance() < 0.05f && a->velocity() == Vector3(0); }, 600);
    // At the yard's edge facing the island: x 20 less the agent radius.
    EXPECT_LT(Flat(a->transform().position(), {19.6f, 0, 0}), 0.3f);
    EXPECT_EQ(a->velocity(), Vector3(0));
}

TEST_F(NavAgent, ATargetFarOffTheMeshIsRefused) {
    NavMeshAgent* a = world.SpawnAgent({-10, 0, 0});
    // A valid destination is set and planned first, so that the refusal below has something it
    // could wrongly overwrite.
    ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
    world.Step();
    engine::NavMeshPath path;
    EXPECT_FALSE(a->CalculatePath({-10, 0, 90}, path));
    // On failure the path object passed in is marked invalid too, so a caller that reads only the
    // status gets the same answer.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a->SetDestination({-10, 0, 90}));
    EXPECT_FALSE(a->pathPending());
    EXPECT_LT(glm::distance(a->destination(), Vector3(-10, 0, 10)), 0.1f) << "the old destination stands";
}

TEST_F(NavAgent, AStoppedAgentHoldsStillKeepsItsPathAndResumes) {
    NavMeshAgent* a = world.SpawnAgent({-15, 0, -10});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    world.Step(30);
    // Makes sure the agent is really walking before it is stopped. Holding still would prove
    // nothing for one that had not set off.
    ASSERT_GT(glm::length(a->velocity()), 1);
    a->isStopped = true;
    // The held position is taken after a step with the flag already set, because from here on it
    // is compared for exact equality.
    world.Step();
    const Vector3 held = a->transform().position();
    const float left = a->remainingDistance();
    // Another agent walks straight through where it stands.
    NavMeshAgent* b = world.SpawnAgent({-15, 0, held.z - 4});
    // The second agent starts 4 m behind and heads 4 m beyond on the same line, so the straight
    // way leads through the stopped one. The 180 frames (3 s) are enough for 8 m at 3.5 m/s.
    ASSERT_TRUE(b->SetDestination({-15, 0, held.z + 4}));
    world.Step(180);
    // Exact on purpose: a passing neighbour must not push a stopped agent even slightly.
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_EQ(a->velocity(), Vector3(0));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), left, 1e-3);
    EXPECT_GT(Flat(b->transform().position(), held), 0.6f) << "the other went round, not through";

    a->isStopped = false;
    world.StepUntil([&] { return a->remainingDistance() < 0.05f; }, 600);
    EXPECT_LT(Flat(a->transform().position(), {-15, 0, 10}), 0.1f);
}

TEST_F(NavAgent, ADisabledAgentHoldsStillAndWalksAgainWhenEnabled) {
    NavMeshAgent* a = world.SpawnAgent({-15, 0, -10});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    world.Step(30);
    a->SetEnabled(false);
    const Vector3 held = a->transform().position();
    world.Step(60);
    EXPECT_EQ(a->transform().position(), held);
    // Unlike isStopped, disabling throws the path away and refuses new destinations. After
    // enabling, the caller has to set the destination again.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_FALSE(a->SetDestination({-15, 0, 10}));
    a->SetEnabled(true);
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    // hasPath() comes first because an agent without a path reports distance 0, which would end
    // the wait before the new path is planned.
    world.StepUntil([&] { return a->hasPath() && a->remainingDistance() < 0.05f; }, 600);
    EXPECT_LT(Flat(a->transform().position(), {-15, 0, 10}), 0.1f);
}

TEST_F(NavAgent, FortyAgentsConvergingOnOnePointDoNotOverlap) {
    std::vector<NavMeshAgent*> agents;
    const Vector3 goal(-8, 0, 0);
    for (int i = 0; i < 40; ++i) {
        const float angle = static_cast<float>(i) * 2 * 3.14159265f / 40;
        // A ring of radius 10 has a circumference of 62.8 m, which leaves 1.57 m between the 40
        // neighbours. They start clear of each other, and any overlap comes from walking.
        NavMeshAgent* a = world.SpawnAgent(goal + Vector3(std::cos(angle), 0, std::sin(angle)) * 10.f, 0.4f, 3);
        a->stoppingDistance = 1;
        ASSERT_TRUE(a->SetDestination(goal));
        agents.push_back(a);
    }
    // Holds the smallest centre distance of any of the 780 pairs (40 * 39 / 2) over the frames
    // after the first 60. Two radii are 0.8 m, and the limit below is 0.8 * 0.85 = 0.68 m.
    float worst = 1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        if (frame < 60) continue;  // they start 1.5 m apart on the ring
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                worst = std::min(worst, Flat(agents[i]->transform().position(), agents[j]->transform().position()));
    }
    // Two radii apart, less a little squeeze in the thick of it.
    EXPECT_GT(worst, 0.8f * 0.85f);
    // And they did converge: the nearest is at the stopping distance, the crowd packed around it.
    float nearest = 1e9f, farthest = 0;
    for (NavMeshAgent* a : agents) {
        nearest = std::min(nearest, Flat(a->transform().position(), goal));
        farthest = std::max(farthest, Flat(a->transform().position(), goal));
    }
    EXPECT_LT(nearest, 1.3f);
    // Forty discs of radius 0.4 cannot all stand within the stopping distance of 1 m. Even packed
    // without gaps they fill a circle of sqrt(40) * 0.4 = 2.5 m, so 5 m allows for a loose crowd.
    EXPECT_LT(farthest, 5.f);
}

TEST_F(NavAgent, ACrowdOutgrowingItsRoomKeepsEveryoneWalking) {
    // The crowd starts with room for 64 and grows: everyone already inside is placed again where
    // they stand and planned again, mid-walk.
    std::vector<NavMeshAgent*> agents;
    // An 8 by 8 grid, 1.5 m apart, fills the crowd's first 64 places exactly. The next agent
    // spawned forces it to grow.
    for (int i = 0; i < 64; ++i) {
        NavMeshAgent* a = world.SpawnAgent(
            {-18.f + static_cast<float>(i % 8) * 1.5f, 0, -18.f + static_cast<float>(i / 8) * 1.5f});
        ASSERT_TRUE(a->SetDestination({a->transform().position().x, 0, 15}));
        agents.push_back(a);
    }
    world.Step(30);
    // No step is taken between this snapshot and the comparison below, so any difference can only
    // come from making room for the newcomers.
    std::vector<Vector3> before;
    for (NavMeshAgent* a : agents) before.push_back(a->transform().position());
    for (int i = 0; i < 10; ++i) {
        NavMeshAgent* a = world.SpawnAgent({0, 0, -18.f + static_cast<float>(i) * 1.5f});
        // Checked at once, without a step: an agent that arrives when the crowd is full must be
        // taken in and accept a destination straight away.
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->SetDestination({0, 0, 15}));
        agents.push_back(a);
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::distance(agents[i]->transform().position(), before[i]), 1e-3f) << "nobody jumps";
    // Passing z 10 is enough, since many agents share a goal at z 15 and cannot all stand on it.
    // The longest way is 28 m from z -18, about 8 s at 3.5 m/s against the 15 s allowed.
    world.StepUntil(
        [&] {
            for (NavMeshAgent* a : agents)
                if (a->transform().position().z < 10) return false;
            return true;
        },
        900);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(a->transform().position().z, 10);
    }
}

TEST_F(NavAgent, MovingTheObjectFromOutsideMovesTheAgent) {
    // A jump: the zombie stops, its root motion carries it forward and up, then it walks on.
    NavMeshAgent* a = world.SpawnAgent({-15, 0, -10});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    world.Step(20);
    a->isStopped = true;
    world.Step();
    const Vector3 takeoff = a->transform().position();
    for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30;
        // The height 4t(1-t) peaks at 1 m for t = 0.5 and is back to 0 at t = 1, when the object
        // is 3 m ahead. Positions are set from the takeoff point, so errors do not add up over the
        // frames.
        a->transform().SetPosition(takeoff + Vector3(0, 4 * t * (1 - t), 3 * t));
        world.Step();
        EXPECT_NEAR(a->transform().position().y, takeoff.y + 4 * t * (1 - t), 1e-4) << "left in the air while stopped";
        EXPECT_LT(Flat(a->nextPosition(), a->transform().position()), 0.01f) << "the agent under it";
    }
    // The remaining distance follows the moved object even while stopped: it is the way from the
    // takeoff point less the 3 m jumped.
    const float left = a->remainingDistance();
    EXPECT_NEAR(left, Flat(takeoff, {-15, 0, 10}) - 3, 0.1);
    a->isStopped = false;
    world.Step();
    EXPECT_LT(Flat(a->transform().position(), takeoff + Vector3(0, 0, 3)), 0.2f) << "walks on from where it landed";
    world.StepUntil([&] { return a->remainingDistance() < 0.05f; }, 600);
    EXPECT_LT(Flat(a->transform().position(), {-15, 0, 10}), 0.1f);

    // A teleport across the wall is followed too, and the destination kept.
    ASSERT_TRUE(a->SetDestination({-15, 0, -10}));
    world.Step();
    // Set from outside between two steps. The next step has to take the new place over and plan
    // again from there, rather than pull the object back to where the agent was.
    a->transform().SetPosition({12, 0, 0});
    world.Step();
    EXPECT_LT(Flat(a->nextPosition(), {12, 0, 0}), 0.1f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 25) << "now the way round the wall";
}

TEST_F(NavAgent, WarpPutsTheAgentOnTheMeshWithoutAPath) {
    NavMeshAgent* a = world.SpawnAgent({-15, 0, -10});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    world.Step(10);
    // The point is 1 m above the ground: Warp puts the agent down on the mesh at y 0, not at the
    // height asked for.
    ASSERT_TRUE(a->Warp({12, 1.0f, 3}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(12, 0, 3)), 0.06f);
    // Half a second of steps shows that the former destination is really forgotten and does not
    // draw the agent away.
    world.Step(30);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(12, 0, 3)), 0.06f);
    EXPECT_FALSE(a->Warp({0, 0, 90}));
}

TEST_F(NavAgent, AgentsWaitingOffTheMeshJoinWhenTheyComeNear) {
    NavMeshAgent* a = world.SpawnAgent({-10, 0, 60});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({-10, 0, 0}));
    world.Step(5);
    // Off the mesh the object stays exactly where it was placed. It is not pulled to the nearest
    // walkable point.
    EXPECT_EQ(a->transform().position(), Vector3(-10, 0, 60));
    a->transform().SetPosition({-10, 0.5f, 15});
    // Joining happens in the step, not in SetPosition, so one step has to pass before a
    // destination is accepted.
    world.Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({-10, 0, 0}));
}

TEST(NavAgentScenes, ASceneWithoutCollidersHasNoMeshAndAgentsStayQuiet) {
    navtest::NavWorld world;
    world.WriteScene("Menu", R"({"objects": [{"name": "Zombie", "position": [1, 0, 2],
        "components": [{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 1.5}]}]})");
    ASSERT_TRUE(world.LoadScene("Menu"));
    auto* a = world.engine().Find("Zombie")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->stoppingDistance, 1.5f);
    EXPECT_FALSE(world.nav().mesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    engine::NavMeshPath path;
    EXPECT_FALSE(a->CalculatePath({5, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    engine::NavMeshHit hit;
    // The static query has to cope with there being no mesh at all and answer false, like the
    // agent's own calls above.
    EXPECT_FALSE(engine::NavMesh::SamplePosition({1, 0, 2}, hit, 10, engine::NavMesh::AllAreas));
    world.Step(10);
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, 2));
    EXPECT_EQ(a->remainingDistance(), 0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(world.logLines().empty()) << world.logLines().front();
}

TEST(NavAgentScenes, TheAsyncLoaderBakesOnItsWorkerAndTheNewSceneWalks) {
    navtest::NavWorld world;
    world.WriteScene("Menu", R"({"objects": []})");
    world.WriteScene("Yard", navtest::YardScene(R"({"name": "Zombie", "position": [-15, 0, -10],
        "components": [{"type": "NavMeshAgent"}]})"));
    ASSERT_TRUE(world.LoadScene("Menu"));
    auto op = engine::SceneManager::LoadSceneAsync("Yard");
    // Holds the loader at progress 0.9, with the scene ready but not active. Without this the
    // scene could activate before the test looks at the state in between.
    op->allowSceneActivation = false;
    // The worker bakes in real time while the frames go by.
    for (int i = 0; i < 5000 && op->progress() < 0.9f; ++i) {
        world.Step();
        // Stepping frames does not drive the worker, so real time has to pass. At 1 ms or more a
        // turn, 5000 turns give the bake at least 5 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(op->progress(), 0.9f);
    world.Step(3);
    EXPECT_FALSE(world.nav().mesh()) << "the menu has no mesh until the yard activates";
    op->allowSceneActivation = true;
    world.StepUntil([&] { return op->isDone(); }, 10);
    ASSERT_TRUE(op->isDone());
    ASSERT_TRUE(world.nav().mesh());
    auto* a = world.engine().Find("Zombie")->GetComponent<NavMeshAgent>();
    // An agent that comes with the scene is on the mesh as soon as the scene is active, without a
    // further step.
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    world.StepUntil([&] { return a->hasPath() && a->remainingDistance() < 0.05f; }, 600);
    EXPECT_LT(Flat(a->transform().position(), {-15, 0, 10}), 0.1f);

    // Leaving for a scene without ground takes the mesh away.
    ASSERT_TRUE(world.LoadScene("Menu"));
    EXPECT_FALSE(world.nav().mesh());
    // Agents of the old scene must leave the crowd together with the mesh they walked on.
    EXPECT_EQ(world.nav().agentCount(), 0);
}

}  // namespace

// Callers (the zombies) take "arrived" as remaining distance <= stopping distance: an agent that
// has come to rest must satisfy it, for any stopping distance, size and braking.
TEST_F(NavAgent, AnAgentAtRestIsWithinItsStoppingDistance) {
    struct Case {
        float stopping, radius, speed, acceleration;
    };
    // Braking from full speed takes v * v / (2 * a): 0.06 m in the first case, 0.77 m in the third
    // and 0.43 m of the 0.5 m stopping distance in the fourth. The mix covers both gentle and hard
    // stops.
    const Case cases[] = {{1.2f, 0.4f, 1.0f, 8},
                          {1.2f, 0.72f, 0.9f, 6},
                          {1.5f, 0.4f, 3.5f, 8},
                          {0.5f, 0.5f, 3.2f, 12},
                          {2.3f, 0.85f, 1.3f, 6}};
    // Agents that have arrived stay in the world, so each case gets its own lane 4 m further on,
    // from x -16 to 0, where the others do not disturb it.
    float x = -16;
    for (const Case& c : cases) {
        NavMeshAgent* a = world.SpawnAgent({x, 0, -10}, c.radius, c.speed);
        a->acceleration = c.acceleration;
        a->stoppingDistance = c.stopping;
        ASSERT_TRUE(a->SetDestination({x, 0, 4}));
        int frames = 0;
        // The slowest case walks 12.8 m at 0.9 m/s, about 14 s or 850 frames, which fits in 1200.
        while (frames < 1200 && !(frames > 30 && a->velocity() == Vector3(0))) {
            world.Step();
            ++frames;
        }
        EXPECT_LT(frames, 1200) << c.stopping;
        // No tolerance upwards: at rest even a hair beyond the stopping distance, a caller testing
        // with <= would wait forever.
        EXPECT_LE(a->remainingDistance(), c.stopping) << c.stopping << " / " << c.radius;
        EXPECT_GE(a->remainingDistance(), c.stopping - 0.1f) << c.stopping << " / " << c.radius;
        x += 4;
    }
}

// The status-only question answers as the full one does: reachable, cut off, off the mesh.
TEST_F(NavAgent, ThePathStatusAloneIsTheFullPathsStatus) {
    NavMeshAgent* a = world.SpawnAgent({10, 0, 0});
    world.Step();
    for (const Vector3 target : {Vector3(-10, 0, 5), Vector3(32, 0, 0), Vector3(-10, 0, 90)}) {
        engine::NavMeshPath path;
        // The return value is left out because the third target is off the mesh and refused. The
        // status is filled in all the same and is what gets compared.
        a->CalculatePath(target, path);
        EXPECT_EQ(a->CalculatePathStatus(target), path.status) << target.x << " " << target.z;
    }
    // Pins one answer to a fixed value, so that two functions agreeing on the same wrong status
    // would still be noticed.
    EXPECT_EQ(a->CalculatePathStatus({32, 0, 0}), NavMeshPathStatus::PathPartial);
}
