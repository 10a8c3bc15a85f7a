// The free camera for looking round levels: its pose flag, taking over the view, flying and turning.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/fly_camera.h"
#include "engine/ui/canvas.h"
#include "support/world.h"

using engine::FlyCamera;
using engine::FlyPose;
using engine::Vector3;

TEST(FlyCamera, PoseFlagReadsThreeOrFiveNumbers) {
    struct Case {
        const char* text;
        bool ok;
        FlyPose pose;
    };
    // Five numbers are a position, then pitch, then yaw, so "0,140,-95,52,0" gives pitch 52 and
    // yaw 0; with three, both angles stay 0. Any other count, a trailing comma or an empty field
    // must be refused.
    const Case cases[] = {
        {"1,2,3", true, {{1, 2, 3}, 0, 0}},
        {"0,140,-95,52,0", true, {{0, 140, -95}, 52, 0}},
        {"-1.5,2e1,3,-10,270", true, {{-1.5f, 20, 3}, -10, 270}},
        {"1,2", false, {}},
        {"1,2,3,4", false, {}},
        {"1,2,3,", false, {}},
        {"1,,3", false, {}},
        {"a,b,c", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        FlyPose p;
        EXPECT_EQ(FlyPose::Parse(c.text, p), c.ok) << c.text;
        // What a refused text leaves in p is not checked, so callers get no promise about it from
        // this test.
        if (!c.ok) continue;
        EXPECT_EQ(p.position, c.pose.position) << c.text;
        EXPECT_EQ(p.pitch, c.pose.pitch) << c.text;
        EXPECT_EQ(p.yaw, c.pose.yaw) << c.text;
    }
}

TEST(FlyCamera, TakesOverTheViewFromTheMainCameraAndHidesTheHud) {
    test::World world;
    engine::GameObject* main = world.engine().CreateObject("Main Camera");
    main->tag = "MainCamera";
    main->transform().SetPosition({4, 1.6f, -2});
    main->transform().SetEulerAngles({0, 90, 0});
    auto* mainCam = main->AddComponent<engine::Camera>();
    // This object has no Canvas component, so it can be recognised only by its name or tag, and
    // the whole object is switched off.
    engine::GameObject* hud = world.engine().CreateObject("Canvas");
    hud->tag = "Canvas";
    world.Step();

    // With no pose given, the camera starts from the main camera's position and yaw. The checks
    // follow without a step, so the takeover has to be complete when Install returns.
    FlyCamera* fly = FlyCamera::Install(world.engine(), std::nullopt);
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(mainCam->enabled());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_NE(fly->GetComponent<engine::Camera>(), nullptr);
    EXPECT_LT(glm::length(fly->transform().position() - Vector3(4, 1.6f, -2)), 1e-4f);
    EXPECT_NEAR(fly->yaw, 90, 1e-3);
}

TEST(FlyCamera, FliesAlongTheViewAndTurnsWithADrag) {
    test::World world;
    // Yaw 90 turns forward from +z to +x and pitch is 0, so holding W may change x alone.
    FlyCamera* fly = FlyCamera::Install(world.engine(), FlyPose{{0, 10, 0}, 0, 90});  // looking along +x
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::W, true);
    world.Step(60);  // one second of real time
    engine::Input::QueueKey(engine::KeyCode::W, false);
    world.Step();
    const Vector3 p = fly->transform().position();
    // One second of flight covers about `speed` metres; the wide tolerance allows for the frames
    // in which the key goes down and up.
    EXPECT_NEAR(p.x, fly->speed, 0.5f);
    EXPECT_NEAR(p.z, 0, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);

    // The press gets a frame of its own at (100, 100), so the drag counts only the 50 px from
    // there to 150, not the jump to the starting point.
    engine::Input::QueueMouseMove({100, 100});
    engine::Input::QueueMouseButton(0, true);
    world.Step();
    engine::Input::QueueMouseMove({150, 100});  // 50 px to the right
    world.Step();
    engine::Input::QueueMouseButton(0, false);
    world.Step();
    EXPECT_NEAR(fly->yaw, 90 + 50 * fly->degreesPerPixel, 1e-3);
    EXPECT_NEAR(fly->pitch, 0, 1e-3);
}

TEST(FlyCamera, HidesCanvasesAndCamerasThatAppearLater) {
    test::World world;
    FlyCamera* fly = FlyCamera::Install(world.engine(), engine::FlyPose{});
    world.Step();
    // A player spawned after the fly camera took over, with its camera and its HUD.
    engine::GameObject* player = world.engine().CreateObject("Player");
    engine::GameObject* cam = world.engine().CreateObject("Camera");
    cam->transform().SetParent(&player->transform());
    auto* playerCam = cam->AddComponent<engine::Camera>();
    engine::GameObject* hud = world.engine().CreateObject("HUD");
    hud->transform().SetParent(&player->transform());
    auto* canvas = hud->AddComponent<engine::Canvas>();
    // Install ran before this canvas existed, so it must still be on here; otherwise the check
    // after the step would prove nothing.
    EXPECT_TRUE(canvas->enabled());
    world.Step();
    EXPECT_FALSE(playerCam->enabled());
    EXPECT_FALSE(canvas->enabled());
    // Switching off newly found cameras must spare the fly camera's own.
    EXPECT_TRUE(fly->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(engine::Canvas::enabledCanvases().empty());
}
