// The SDL back ends turn platform events into Input: screen pixels with the origin at the
// bottom-left, touches numbered by finger from 0, the touch-made mouse ignored. Events are pushed
// into SDL's queue as a window system would; the offscreen back end reads them like the window one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl_backend.h"
#include "support/world.h"

namespace {
using namespace engine;

// Each test queues SDL events, steps the world so that the back end hands them on, and then reads
// Input or Screen. The window is 200 by 100, two different sides, so that a mix-up of width and
// height changes the expected numbers.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;
        o.backend = EngineOptions::Backend::Offscreen;
        o.width = 200;
        o.height = 100;
        InstallSystems(world.engine(), o);
        if (!world.engine().backend()->hasGraphics()) GTEST_SKIP() << "no offscreen SDL video here";
        // Whatever SDL queued while its window was being made is dropped, so the first step sees
        // only the test's own events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    // The screen size is static and outlives the world; it is put back for the tests that follow.
    // This runs after a skipped SetUp too.
    void TearDown() override { Screen::SetActualSize(1280, 720); }

    // SDL_PushEvent gives 1 only when the event was queued; 0 means a filter dropped it. The event
    // is taken by value, so a caller may change its own and push it again.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing downwards
    // from the top.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button lay out their fields differently, so only
        // the member that belongs to the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    const Touch* FindTouch(int finger) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }

    test::World world;
    Uint32 windowId = 0;
};

TEST_F(SdlInput, MouseIsInScreenPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 50, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 60, 10);
    world.Step(1);
    // The press comes after the motion, so its position stands: x 60, and y 100 - 10 = 90 once
    // counted from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(60, 90));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 60, 10);
    world.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInput, TouchesAreNumberedByFingerFromZero) {
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    world.Step(1);
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch* first = FindTouch(0);
    ASSERT_NE(first, nullptr);
    // x is 0.25 * 200 = 50 and y is (1 - 0.75) * 100 = 25. The finger that came down first has
    // number 0, whatever its SDL id.
    EXPECT_NEAR(glm::distance(first->position, Vector2(50, 25)), 0, 1e-3);
    EXPECT_EQ(first->phase, TouchPhase::Began);
    ASSERT_NE(FindTouch(1), nullptr);

    Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f);
    Finger(SDL_FINGERUP, 7001, 0.25f, 0.75f);
    world.Step(1);
    EXPECT_EQ(FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_NEAR(FindTouch(1)->position.x, 120, 1e-3);
    // A lifted finger stays in the list for the frame that reports Ended. Its number is free only
    // after that.
    EXPECT_EQ(FindTouch(0)->phase, TouchPhase::Ended);

    // A new finger takes the lowest free number again.
    Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);
    world.Step(1);
    ASSERT_NE(FindTouch(0), nullptr);
    EXPECT_NEAR(glm::distance(FindTouch(0)->position, Vector2(20, 90)), 0, 1e-3);
    // The ended touch has gone by now: the two are finger 42, still held as 1, and finger 99 as 0.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlInput, TheMouseThatTouchesPretendToBeIsIgnored) {
    Mouse(SDL_MOUSEMOTION, 10, 10);
    world.Step(1);
    Mouse(SDL_MOUSEMOTION, 150, 50, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 50, SDL_TOUCH_MOUSEID);
    world.Step(1);
    // Still the real mouse's place, 100 - 10 = 90 from the bottom; the events marked
    // SDL_TOUCH_MOUSEID moved nothing and pressed nothing.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 90));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInput, KeysAndQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_E;
    Push(e);
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(e);
    e.key.keysym.scancode = SDL_SCANCODE_Q;
    e.key.repeat = 1;  // held keys repeat; only the first press counts
    Push(e);
    world.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Application::isQuitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    world.Step(1);
    EXPECT_TRUE(Application::isQuitting());
    // The quit flag is static, so it would carry over into the next test.
    Application::ResetQuit();
}

TEST_F(SdlInput, TheGameGetsTheResolutionItAsksFor) {
    Screen::SetResolution(120, 60, true);
    // The request takes effect in a step, so the new size is read only afterwards.
    world.Step(1);
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 60);
    // Touch positions follow the new size.
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    world.Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // Half of 120 and half of 60; with the old size it would be (100, 50).
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 30));
}

TEST(NullBackend, TakesTheRequestedResolutionAsGiven) {
    test::World world;
    Screen::SetResolution(1280, 600, true);
    world.Step(1);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 600);
    // Screen is shared by all tests in the program, so the usual size is put back.
    Screen::SetActualSize(1280, 720);
}

}  // namespace
