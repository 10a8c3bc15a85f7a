// The application in the background: who hears of it and in which order, and that the game stands
// still meanwhile (on the null back end; tests/platform has the same through SDL's events).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "support/world.h"

namespace {
using namespace engine;

// Shared by the components and the system, so that one list shows the order in which they were
// called. The fixture empties it before each test.
std::vector<std::string> g_calls;

class Listener : public Component {
public:
    std::string label;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { g_calls.push_back(label + (paused ? ".away" : ".back")); }
};

// Writes to the same list as the components under a fixed label, and counts its render calls to
// show whether frames are drawn.
class ListeningSystem : public EngineSystem {
public:
    int renders = 0;
    void OnRender() override { ++renders; }
    void OnApplicationPause(bool paused) override {
        g_calls.push_back(std::string("system") + (paused ? ".away" : ".back"));
    }
};

class Background : public ::testing::Test {
protected:
    Background() {
        g_calls.clear();
        // The engine takes ownership; the fixture keeps only a plain pointer, good for as long as
        // `world` lives.
        system = world.engine().AddSystem(std::make_unique<ListeningSystem>());
    }
    // Input is static and outlasts the world, so a key or touch left down here would reach the
    // next test.
    ~Background() override { Input::Reset(); }
    Listener* Make(const std::string& label, Transform* parent = nullptr) {
        auto* l = world.engine().CreateObject(label, parent)->AddComponent<Listener>();
        l->label = label;
        return l;
    }
    test::World world;
    ListeningSystem* system = nullptr;
};

TEST_F(Background, AwakeComponentsOnActiveObjectsHearFirstGoingAndLastComingBack) {
    Make("playing");
    Make("switchedOff")->SetEnabled(false);  // still hears: it may hold something to save
    Listener* hidden = Make("hidden");
    // Its object is inactive when the pause comes, so neither list below may name it.
    hidden->gameObject().SetActive(false);
    Listener* parent = Make("parent");
    Make("child", &parent->transform());
    Make("gone");
    // Destroyed a frame before the pause, so it must not be called any more.
    world.engine().Destroy(world.engine().Find("gone"));
    world.Step();

    world.engine().SetApplicationPaused(true);
    world.engine().SetApplicationPaused(true);  // said twice, heard once
    EXPECT_EQ(g_calls, (std::vector<std::string>{"playing.away", "switchedOff.away", "parent.away", "child.away",
                                                 "system.away"}));
    g_calls.clear();
    world.engine().SetApplicationPaused(false);
    // Only the system changes places, from last to first. The components keep the same order both
    // ways, parent before child.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"system.back", "playing.back", "switchedOff.back", "parent.back",
                                                 "child.back"}));
}

TEST_F(Background, NothingRunsOrIsDrawnWhileAwayAndHeldInputIsLetGo) {
    Listener* l = Make("l");
    Input::QueueKey(KeyCode::W, true);
    Input::QueueTouchDown(0, {100, 100});
    world.Step(2);
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    // Taken after two running frames, as the values that must stand still during the pause.
    const int updates = l->updates, renders = system->renders;
    const uint64_t frames = Time::frameCount;
    const double time = Time::timeAsDouble;

    world.engine().SetApplicationPaused(true);
    world.Step(10);
    EXPECT_EQ(l->updates, updates);
    EXPECT_EQ(system->renders, renders) << "nothing drawn in the background";
    EXPECT_EQ(Time::frameCount, frames);
    // Compared exactly: the clock may not creep on by even a fraction of a frame.
    EXPECT_EQ(Time::timeAsDouble, time);

    world.engine().SetApplicationPaused(false);
    world.Step(2);
    EXPECT_GT(l->updates, updates);
    EXPECT_GT(system->renders, renders);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "the key's release never came, but it is let go";
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Background, AnAdStillHoldsTheGameOnReturn) {
    Listener* l = Make("l");
    world.Step();
    // The hold and the pause are separate stops. Ending the pause must not end the hold, so
    // updates resume only after SetHeld(false).
    world.engine().SetHeld(true);
    world.engine().SetApplicationPaused(true);
    world.Step(3);
    world.engine().SetApplicationPaused(false);
    // Read after the return, so the next three frames show whether the hold alone keeps updates
    // from running.
    const int updates = l->updates;
    world.Step(3);
    EXPECT_TRUE(world.engine().held());
    EXPECT_EQ(l->updates, updates);
    EXPECT_GT(system->renders, 0);
    world.engine().SetHeld(false);
    world.Step(2);
    EXPECT_FALSE(world.engine().held());
    EXPECT_GT(l->updates, updates);
}

}  // namespace
