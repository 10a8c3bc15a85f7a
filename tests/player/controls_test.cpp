// The player's own controls on the real player and HUD: look settings on a drag, the left-handed
// and moved HUD, and desktop play with keys, mouse and pad.
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "game/player/camera_movement.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/hud_layout.h"
#include "game/player/player_controls.h"
#include "game/player/player_movement.h"
#include "game/settings/player_settings.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::math::ToEuler;
using game::PlayerSettings;

// Lets turns to the left and looks upwards be compared as negative degrees: an angle of 350 reads
// as -10.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// The player's yard with the player's own controls installed. Tests queue input or change
// PlayerSettings, step the world or apply the settings, and then read the player, the HUD
// rectangles and the weapon controller.
class Controls : public PlayerWorld {
protected:
    // Installed in the constructor, ahead of the two steps in SetUp, so the controls already run
    // in the first frames and the HUD has its layout when a test begins.
    Controls() { game::PlayerControls::Install(world.engine()); }
    void SetUp() override { world.Step(2); }
    // Input is static: a key, finger or stick left held by one test would otherwise still be held
    // in the next.
    ~Controls() override { Input::Reset(); }
    float yaw() { return Signed(ToEuler(player()->transform().rotation()).y); }
    // The look is split over two objects: the body turns left and right, the camera on it tilts up
    // and down. So yaw is read in the world and pitch relative to the body.
    float pitch() { return Signed(ToEuler(Find("Player/Camera")->transform().localRotation()).x); }
    engine::Rect RectOf(const std::string& path) {
        // screenRect is a result of the layout pass, so that pass runs first; otherwise the
        // rectangle could date from before a change of settings.
        ui->Layout();
        return Find(path)->GetComponent<engine::RectTransform>()->screenRect;
    }
    game::PlayerMovement& movement() { return *player()->GetComponent<game::PlayerMovement>(); }
    game::HudLayout& layout() { return *Find("Player/HUD")->GetComponent<game::HudLayout>(); }
    // Every movable control's path under the HUD.
    std::vector<std::string> ControlPaths() {
        std::vector<std::string> out;
        for (const std::string& name : PlayerSettings::HudControls()) {
            engine::RectTransform* r = layout().Control(name);
            EXPECT_TRUE(r) << name;
            if (!r) continue;
            std::string path = r->gameObject().name;
            for (engine::Transform* t = r->transform().parent(); t; t = t->parent())
                path = t->gameObject().name + "/" + path;
            out.push_back(path);
        }
        return out;
    }
};

// The expected angles are stated for a base sensitivity of one degree per pixel; the test
// multiplies them by the sensitivity the player really has.
struct LookCase {
    const char* name;
    float sx, sy;
    bool invert;
    float yaw, pitch;  // degrees after a drag of 100 px right and 40 px down
};
class LookSettings : public Controls, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookSettings, ShapeTheLookAreasDrag) {
    PlayerSettings s;
    s.lookSensitivityX = GetParam().sx;
    s.lookSensitivityY = GetParam().sy;
    s.invertLook = GetParam().invert;
    PlayerSettings::Current() = s;
    // One factor serves both axes: the checks below use the horizontal sensitivity for pitch as
    // well.
    const float k = player()->GetComponent<game::CameraMovement>()->sensitivityXNormal;
    Input::QueueTouchDown(0, {640, 500});
    // The touch gets a frame of its own, so that the move has a starting point to be measured
    // from.
    world.Step();
    // From (640, 500) to (740, 460) is 100 right and 40 down, since y counts from the bottom.
    Input::QueueTouchMove(0, {740, 460});
    // The finger rests in the second frame, so a drag that was counted twice would show as a
    // doubled angle.
    world.Step(2);
    EXPECT_NEAR(yaw(), GetParam().yaw * k, 1e-3);
    EXPECT_NEAR(pitch(), GetParam().pitch * k, 1e-3) << "positive pitch looks down";
    Input::QueueTouchUp(0, {740, 460});
    world.Step();
}

// Each angle is the drag times its own setting: in InvertedAndSlow, 100 * 0.5 = 50 across and 40 *
// 0.25 = 10 down, turned to -10. Inverting touches only the pitch. The case names become parts of
// the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controls, LookSettings,
                         ::testing::Values(LookCase{"AsMade", 1, 1, false, 100, 40},
                                           LookCase{"FasterAcrossSlowerUp", 2, 0.5f, false, 200, 20},
                                           LookCase{"Inverted", 1, 1, true, 100, -40},
                                           LookCase{"InvertedAndSlow", 0.5f, 0.25f, true, 50, -10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Controls, TheHudGetsItsLayoutAsItAppears) {
    EXPECT_TRUE(Find("Player/HUD")->GetComponent<game::HudLayout>());
    // The static lookup must give the very component that sits on the HUD, not a second one.
    EXPECT_EQ(game::HudLayout::Find(world.engine()), &layout());
}

// The same fixture on a much wider screen. The size is set before SetUp takes its first steps, so
// the HUD is laid out for it from the start, and the destructor puts back the usual size because
// Screen is shared between tests.
class WideScreen : public Controls {
protected:
    WideScreen() { engine::Screen::SetActualSize(2400, 1080); }
    ~WideScreen() override { engine::Screen::SetActualSize(1280, 720); }
};

// The right-handed rectangles are measured first and serve as the reference, both for the mirror
// image and for the way back.
TEST_F(WideScreen, TheLeftHandedTouchControlsAreTheMirrorImageOfTheRightHanded) {
    constexpr float kWidth = 2400;
    const std::vector<std::string> paths = ControlPaths();
    ASSERT_EQ(paths.size(), PlayerSettings::HudControls().size());
    std::vector<std::string> mirrored, kept;
    // IsTouchControl wants the bare name, so everything up to the last slash is cut off:
    // Player/HUD/FireButton is asked about as FireButton.
    for (const std::string& p : paths)
        (game::HudLayout::IsTouchControl(p.substr(p.rfind('/') + 1)) ? mirrored : kept).push_back(p);
    mirrored.push_back("Player/HUD/Stick/Background");  // the parts inside a control follow it
    mirrored.push_back("Player/HUD/MedkitButton/Count");
    // The panels that are read stay clear of the level's cash line and pause button (top right).
    kept.push_back("Player/HUD/Firearm/ClipText");
    kept.push_back("Player/HUD/Firearm/AmmoText");
    // Two of the movable controls are not touch controls, and the two texts make four. Without
    // this check a wrong sorting could leave the loop over the kept ones with nothing to compare.
    ASSERT_EQ(kept.size(), 4u);
    std::vector<engine::Rect> right;
    for (const std::string& p : mirrored) right.push_back(RectOf(p));
    std::vector<engine::Rect> keptRects;
    for (const std::string& p : kept) keptRects.push_back(RectOf(p));

    PlayerSettings s;
    s.leftHanded = true;
    PlayerSettings::Current() = s;
    game::PlayerControls::ApplySettings();
    for (size_t i = 0; i < mirrored.size(); ++i) {
        const engine::Rect l = RectOf(mirrored[i]);
        // The mirror swaps the edges, so the new left edge comes from the old right one: a control
        // at x 2000 and 200 wide goes to 2400 - 2000 - 200 = 200.
        EXPECT_NEAR(l.x, kWidth - right[i].x - right[i].width, 1e-2) << mirrored[i];
        EXPECT_NEAR(l.y, right[i].y, 1e-3) << mirrored[i];
        EXPECT_NEAR(l.width, right[i].width, 1e-3) << mirrored[i];
        EXPECT_NEAR(l.height, right[i].height, 1e-3) << mirrored[i];
    }
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(RectOf(kept[i]), keptRects[i]) << kept[i];
    // Where it matters to a thumb: the fire button is now in the bottom-left corner, the stick's
    // area in the bottom-right.
    EXPECT_LT(RectOf(kFire).center().x, kWidth / 2);
    EXPECT_GT(RectOf("Player/HUD/Stick").center().x, kWidth / 2);

    // And back, exactly as made.
    PlayerSettings::Current() = PlayerSettings{};
    game::PlayerControls::ApplySettings();
    // Compared for equality, with no tolerance: going back must restore the made layout itself,
    // without rounding left over from the mirroring.
    for (size_t i = 0; i < mirrored.size(); ++i) EXPECT_EQ(RectOf(mirrored[i]), right[i]) << mirrored[i];
}

TEST_F(WideScreen, AMovedControlStaysMovedInTheMirror) {
    // Pixels per canvas unit. Offsets in the settings are in canvas units, so the expected shift
    // on the screen is the offset times this.
    const float unit = Find(kFire)->GetComponent<engine::RectTransform>()->screenScale.x;
    const engine::Rect made = RectOf(kFire);
    PlayerSettings s;
    // 200 units left, 100 up, and one and a half times the size. The control grows about its
    // centre, which is why the checks compare centres.
    s.hudLayout["FireButton"] = {-200, 100, 1.5f};
    PlayerSettings::Current() = s;
    game::PlayerControls::ApplySettings();
    const engine::Rect moved = RectOf(kFire);
    EXPECT_NEAR(moved.center().x, made.center().x - 200 * unit, 1e-2);
    EXPECT_NEAR(moved.center().y, made.center().y + 100 * unit, 1e-2);
    EXPECT_NEAR(moved.width, made.width * 1.5f, 1e-2);
    s.leftHanded = true;
    PlayerSettings::Current() = s;
    game::PlayerControls::ApplySettings();
    const engine::Rect mirrored = RectOf(kFire);
    // The move is mirrored along with the control: an offset of 200 towards the middle from the
    // right side is again one towards the middle from the left.
    EXPECT_NEAR(mirrored.center().x, 2400 - moved.center().x, 1e-2);
    EXPECT_NEAR(mirrored.center().y, moved.center().y, 1e-2);
}

constexpr double kStep = 0.02;  // one fixed step per frame

// Follows lastDevice through a whole round: touch at first, desktop after a key, touch again after
// a finger, with the on-screen controls and the stick's hold on the movement changing along with
// it.
TEST_F(Controls, WasdWalksHidesTheTouchControlsAndATouchBringsThemBack) {
    EXPECT_EQ(game::PlayerControls::Find()->lastDevice(), game::PlayerControls::Device::Touch);
    const engine::Vector3 start = player()->transform().position();
    const engine::Vector3 forward = player()->transform().forward();
    const engine::Vector3 right = player()->transform().right();
    Input::QueueKey(KeyCode::W, true);
    world.Step(51, kStep);
    Input::QueueKey(KeyCode::W, false);
    world.Step(1, kStep);
    const engine::Vector3 walked = player()->transform().position() - start;
    // Fifty steps of 0.02 s at six metres a second make 6 m. The key is held for 51 frames, and
    // the tolerance of 0.15 m has room for one step of 0.12 m more or less.
    EXPECT_NEAR(glm::dot(walked, forward), 6.0 * 50 * kStep, 0.15) << "six metres a second forward";
    EXPECT_NEAR(glm::dot(walked, right), 0, 1e-3);
    EXPECT_FALSE(movement().joystickControl);
    EXPECT_EQ(game::PlayerControls::Find()->lastDevice(), game::PlayerControls::Device::Desktop);
    ui->Layout();
    EXPECT_TRUE(Find(kFire)->GetComponent<engine::RectTransform>()->hidden);
    EXPECT_TRUE(Find("Player/HUD/Stick")->GetComponent<engine::RectTransform>()->hidden);
    // Only what is touched gets hidden; the health bar is there to be read and stays.
    EXPECT_FALSE(Find("Player/HUD/HealthBar")->GetComponent<engine::RectTransform>()->hidden);
    EXPECT_TRUE(Find(kFire)->activeSelf()) << "hidden, not switched off";

    // Sideways with the arrow: four metres a second to the left.
    const engine::Vector3 before = player()->transform().position();
    Input::QueueKey(KeyCode::LeftArrow, true);
    world.Step(51, kStep);
    Input::QueueKey(KeyCode::LeftArrow, false);
    world.Step(1, kStep);
    // Measured along the player's right, so a walk to the left is negative: 4 * 50 * 0.02 = 4 m.
    EXPECT_NEAR(glm::dot(player()->transform().position() - before, right), -4.0 * 50 * kStep, 0.15);

    // A finger on the screen: the on-screen controls are back and the stick walks again.
    Input::QueueTouchDown(0, {640, 500});
    world.Step(1, kStep);
    Input::QueueTouchUp(0, {640, 500});
    world.Step(1, kStep);
    EXPECT_TRUE(movement().joystickControl);
    EXPECT_FALSE(Find(kFire)->GetComponent<engine::RectTransform>()->hidden);
}

TEST_F(Controls, HiddenControlsTakeNoTouchUntilTheyShowAgain) {
    // The key is pressed only to make the desktop the last device, which hides the on-screen
    // controls.
    Input::QueueKey(KeyCode::D, true);
    world.Step();
    Input::QueueKey(KeyCode::D, false);
    world.Step();
    ASSERT_TRUE(layout().controlsHidden());
    // The first finger lands on the look area beneath and brings the controls back...
    Press(kFire);
    // The finger came down exactly where the button is, yet a hidden control must not take it, not
    // even in the frame that shows it again.
    EXPECT_FALSE(wc().fireButton);
    Release(kFire);
    EXPECT_FALSE(layout().controlsHidden());
    // ...and the next one presses the button.
    Press(kFire);
    EXPECT_TRUE(wc().fireButton);
    Release(kFire);
}

TEST_F(Controls, TheCapturedMouseLooksAndItsLeftButtonFires) {
    const float k = player()->GetComponent<game::CameraMovement>()->sensitivityXNormal;
    Input::QueueMouseDelta({-30, 0});
    world.Step();
    EXPECT_TRUE(Input::mouseCaptureWanted());
    world.Step();
    // The movement that led to the capture is not lost: after the second frame it has turned the
    // player, and only once.
    EXPECT_NEAR(yaw(), -30 * k, 1e-3);
    Input::QueueMouseDelta({0, 20});
    world.Step(2);
    // A positive mouse delta is upwards while a positive pitch looks down, hence the minus sign.
    EXPECT_NEAR(pitch(), -20 * k, 1e-3) << "moving the mouse up looks up";
    Input::QueueMouseButton(0, true);
    world.Step();
    EXPECT_TRUE(wc().fireButton);
    Input::QueueMouseButton(0, false);
    world.Step();
    EXPECT_FALSE(wc().fireButton);

    // Paused, the mouse is let go for the menus and a click fires nothing.
    engine::Time::timeScale = 0;
    // The wish to capture the mouse is renewed frame by frame, so a step must pass before the
    // pause shows in it.
    world.Step();
    EXPECT_FALSE(Input::mouseCaptureWanted());
    Input::QueueMouseButton(0, true);
    world.Step();
    EXPECT_FALSE(wc().fireButton);
    Input::QueueMouseButton(0, false);
    // The time scale is static, so it is set back here, and the last step takes in the button's
    // release before the test ends.
    engine::Time::timeScale = 1;
    world.Step();
}

TEST_F(Controls, APadsSticksWalkAndLook) {
    // An axis keeps its value until another is queued, so one call holds the stick for all 30
    // frames.
    Input::QueueGamepadAxis(engine::GamepadAxis::LeftY, 1);
    Input::QueueGamepadAxis(engine::GamepadAxis::RightX, 0.5f);
    const engine::Vector3 start = player()->transform().position();
    world.Step(30, kStep);
    Input::QueueGamepadAxis(engine::GamepadAxis::LeftY, 0);
    Input::QueueGamepadAxis(engine::GamepadAxis::RightX, 0);
    world.Step(1, kStep);
    // The player turns while walking, so the path is a curve; the test takes the plain distance
    // from the start and asks for well under the 3.6 m that 0.6 s at full speed would give.
    EXPECT_GT(glm::length(player()->transform().position() - start), 2.f);
    EXPECT_GT(yaw(), 10.f) << "the right stick turns right";
}

}  // namespace

namespace {

// A look that turns the body by a drag, a camera on it and, when asked, a zombie's collider 10 m
// ahead of it.
struct AimCase {
    const char* name;
    bool assist;
    const char* tag;  // of the thing ahead ("" for nothing)
    float yaw;        // degrees after a drag of 10 px at 1 degree per pixel
};
// Needs neither the yard nor the HUD, so it stands on the plain gtest base and builds a small
// world in the test itself.
class AimAssist : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimAssist, SlowsTheLookOnlyWhileTheSightsAreOnAZombie) {
    test::World world;
    // The result is not used: the call is there so that the world has its physics before a
    // collider is added.
    engine::PhysicsSystem::Of(world.engine());
    engine::GameObject* body = world.engine().CreateObject("Body");
    auto* look = world.engine().CreateObject("Area")->AddComponent<game::FixedTouchField>();
    auto* cam = body->AddComponent<game::CameraMovement>();
    // Horizontal look only, so that the whole drag shows up as the body's yaw.
    cam->axes = game::RotationAxes::MouseX;
    cam->sensitivityXNormal = 1;
    cam->touchField = look;
    engine::GameObject* eye = world.engine().CreateObject("Eye");
    eye->tag = "MainCamera";
    // The camera rides on the body without an offset, so it looks from the origin along z,
    // straight at the box, which reaches from z 9 to 11.
    eye->transform().SetParent(&body->transform());
    eye->AddComponent<engine::Camera>();
    if (*GetParam().tag) {
        engine::GameObject* thing = world.engine().CreateObject("Thing");
        thing->tag = GetParam().tag;
        thing->transform().SetPosition({0, 0, 10});
        thing->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    }
    // A frame for the camera and the collider to be taken up before the look is tried.
    world.Step();
    game::PlayerSettings s;
    s.aimAssist = GetParam().assist;
    game::PlayerSettings::Current() = s;
    look->TouchDist = {10, 0};
    // Called by hand right after the drag is written, so exactly one update uses those 10 px and
    // no frame of the touch field comes between to change them.
    cam->Update();
    EXPECT_NEAR(Signed(ToEuler(body->transform().rotation()).y), GetParam().yaw, 1e-3);
}

// At one degree per pixel the drag is worth 10 degrees, and the assist leaves six tenths of it, 6,
// for head and body alike. The wall shows that being in the way is not enough, and the last case
// that the setting decides even with a zombie in the sights.
INSTANTIATE_TEST_SUITE_P(Controls, AimAssist,
                         ::testing::Values(AimCase{"OnAZombiesHead", true, "EnemyHead", 6},
                                           AimCase{"OnAZombiesBody", true, "EnemyPart", 6},
                                           AimCase{"OnAWall", true, "Wall", 10}, AimCase{"OnNothing", true, "", 10},
                                           AimCase{"SwitchedOff", false, "EnemyHead", 10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace playertest
