/*
 * Checks when coroutine routines of a component resume, and what ends them. A routine runs at once
 * up to its first wait when handed to StartRoutine, and later frames stepped by the test resume
 * it. Waiter logs frame numbers into a vector, so the tests can count steps and measure the
 * distance between them. Frames last 1/60 s, which turns waits into frame counts, such as 0.5 s
 * into 30 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "support/world.h"

using engine::GameObject;
using engine::Routine;
using engine::Time;

namespace {

// Records the frame on which each step of its routine runs.
struct Waiter : engine::Component {
    std::vector<uint64_t> frames;
    Routine WaitThen(double seconds) {
        frames.push_back(Time::frameCount);
        co_await engine::WaitSeconds(seconds);
        frames.push_back(Time::frameCount);
    }
    // Logs nothing before its wait, so a single entry from this routine means that the real-time
    // wait has ended.
    Routine RealWaitThen(double seconds) {
        co_await engine::WaitRealSeconds(seconds);
        frames.push_back(Time::frameCount);
    }
    // Has no end of its own: it goes on until it is stopped, or its object is deactivated or
    // destroyed.
    Routine Ticker() {
        for (;;) {
            frames.push_back(Time::frameCount);
            co_await engine::WaitSeconds(0.5);
        }
    }
    // The values 100 to 102 are markers for the order of steps, not frame numbers.
    Routine Inner() {
        frames.push_back(100);
        co_await engine::NextFrame();
        frames.push_back(101);
    }
    Routine Outer() {
        co_await Inner();
        frames.push_back(102);
    }
    // Starts its successor while it is still running itself, so for a moment two copies exist.
    Routine RestartsItself() {
        frames.push_back(Time::frameCount);
        co_await engine::WaitSeconds(0.1);
        StartRoutine(RestartsItself());
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        obj = world.engine().CreateObject("w");
        w = obj->AddComponent<Waiter>();
        world.Step();  // frame 1
    }
    test::World world;
    GameObject* obj = nullptr;
    Waiter* w = nullptr;
};

// Frames for a one-second wait at 60 frames per second, by time scale.
struct ScaleCase {
    // A frame advances scaled time by scale / 60 s. At 0.3 that is 0.005 s, so one second takes
    // 200 frames, and at 0.5 it takes 120.
    float scale;
    uint64_t framesToWait;
};
class RoutineTimeScale : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, WaitSecondsCountsScaledTime) {
    Time::timeScale = GetParam().scale;
    w->StartRoutine(w->WaitThen(1.0));
    ASSERT_EQ(w->frames.size(), 1u);  // ran at once up to its first wait
    const uint64_t start = w->frames[0];
    // Stops one frame short of the expected count to show that the routine does not resume early.
    world.Step(static_cast<int>(GetParam().framesToWait) - 1);
    EXPECT_EQ(w->frames.size(), 1u);
    world.Step();
    ASSERT_EQ(w->frames.size(), 2u);
    EXPECT_EQ(w->frames[1] - start, GetParam().framesToWait);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1.f, 60}, ScaleCase{0.3f, 200}, ScaleCase{0.5f, 120}),
                         [](const auto& testInfo) {
                             // Test names may not contain a decimal point, so 0.3 becomes
                             // "scale30".
                             return "scale" + std::to_string(static_cast<int>(testInfo.param.scale * 100));
                         });

TEST_F(Routines, NothingResumesAtTimeScaleZeroButRealTimeWaitsDo) {
    Time::timeScale = 0;
    w->StartRoutine(w->WaitThen(0.1));
    w->StartRoutine(w->RealWaitThen(0.1));
    // One entry was logged when the scaled routine started, and the second comes from the
    // real-time wait.
    world.Step(600);
    // The real-time wait went by after 6 frames; the scaled one never does.
    ASSERT_EQ(w->frames.size(), 2u);
    Time::timeScale = 1;
    // The scaled wait was kept, not dropped: six frames at normal speed make up its 0.1 s.
    world.Step(6);
    EXPECT_EQ(w->frames.size(), 3u);
}

TEST_F(Routines, AWaitShorterThanAFrameResumesNextFrame) {
    w->StartRoutine(w->WaitThen(0.0001));
    const uint64_t start = w->frames[0];
    world.Step();
    ASSERT_EQ(w->frames.size(), 2u);
    EXPECT_EQ(w->frames[1], start + 1);
}

TEST_F(Routines, ZeroWaitStillYieldsAFrame) {
    w->StartRoutine(w->WaitThen(0));
    EXPECT_EQ(w->frames.size(), 1u);
    world.Step();
    EXPECT_EQ(w->frames.size(), 2u);
}

TEST_F(Routines, EndedByDestroy) {
    w->StartRoutine(w->Ticker());
    // The first tick comes at the start and the second after 30 frames. A third would need 60.
    world.Step(31);
    EXPECT_EQ(w->frames.size(), 2u);
    engine::Destroy(obj);
    EXPECT_EQ(world.engine().routineCount(), 1u);  // cancelled; freed at the end of the frame
    world.Step();
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(Routines, EndedByDeactivationNotByDisabling) {
    w->StartRoutine(w->Ticker());
    w->SetEnabled(false);  // a disabled component's routines go on
    world.Step(30);
    EXPECT_EQ(w->frames.size(), 2u);
    obj->SetActive(false);
    // Long enough for four more ticks, had the routine survived.
    world.Step(120);
    EXPECT_EQ(w->frames.size(), 2u);
    obj->SetActive(true);  // reactivation does not bring it back
    world.Step(120);
    EXPECT_EQ(w->frames.size(), 2u);
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefused) {
    obj->SetActive(false);
    // Calling Ticker() builds the routine without running its body, so a refused start leaves no
    // entry.
    EXPECT_FALSE(w->StartRoutine(w->Ticker()));
    EXPECT_TRUE(w->frames.empty());
    EXPECT_TRUE(world.LogContains("routine: cannot start"));
}

TEST_F(Routines, StopRoutineAndStopAll) {
    auto id = w->StartRoutine(w->Ticker());
    w->StartRoutine(w->Ticker());
    w->StopRoutine(id);
    world.Step(30);
    EXPECT_EQ(w->frames.size(), 3u);  // two first steps, one resumed
    w->StopAllRoutines();
    world.Step(60);
    EXPECT_EQ(w->frames.size(), 3u);
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToItsEnd) {
    w->StartRoutine(w->Outer());
    // Starting the outer routine runs straight into the inner one, up to its wait for a frame.
    EXPECT_EQ(w->frames, (std::vector<uint64_t>{100}));
    world.Step();
    // The outer routine goes on in the same frame in which the inner one ends, without losing a
    // frame.
    EXPECT_EQ(w->frames, (std::vector<uint64_t>{100, 101, 102}));
    world.Step();
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(Routines, ARoutineThatRestartsItselfKeepsOneCopy) {
    w->StartRoutine(w->RestartsItself());
    world.Step(60);
    EXPECT_EQ(world.engine().routineCount(), 1u);
    // Each copy waits 0.1 s, or 6 frames, so 60 frames allow about ten restarts. The bound leaves
    // some room below that.
    EXPECT_GE(w->frames.size(), 9u);
}

}  // namespace
