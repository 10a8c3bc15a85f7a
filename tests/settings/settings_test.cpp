// The quality-dependent looks, floating props, hidden markers and the screen and frame-time
// keeping of a level, on a small scene with the game controller.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/water_surface.h"
#include "engine/ui/text.h"
#include "game/settings/fps_display.h"
#include "game/settings/water_float.h"
#include "game/state/save_data.h"
#include "support/world.h"

namespace {
using engine::GameObject;

// Runs the settings components inside small scenes and checks their effect on other components
// frame by frame. Most SettingsWorld tests change a value on the loaded scene, step the world and
// read the result from the post-processing stack, the water or the crate. The FPSDisplay tests
// load scenes of their own and look at the requested resolution, the frame rate, the smoothed time
// and the text line; these touch static state, which they reset at the end. The last test only
// writes scenes and reads the messages of ValidateContent. This scene also serves there as the one
// without mistakes.
constexpr const char* kScene = R"({"objects": [
    {"name": "GameController", "tag": "GameController", "components": [{"type": "SaveData"}]},
    {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera"}, {"type": "PostProcessStack"},
        {"type": "PostProcessSettings", "postProcess": "Camera"}]},
    {"name": "Pond", "position": [0, 1, 0], "components": [
        {"type": "WaterSurface", "size": [8, 8]}, {"type": "WaterQuality"}]},
    {"name": "Crate", "position": [3, 10, -2], "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "box"}}, {"type": "WaterFloat"}]},
    {"name": "Marker", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "box"}},
        {"type": "MeshRenderer", "mesh": {"shape": "sphere"}},
        {"type": "BoxCollider", "isTrigger": true}, {"type": "DisableRenderer"}],
     "children": [{"name": "Flag", "components": [{"type": "MeshRenderer", "mesh": {"shape": "box"}}]}]}
]})";

// FPSDisplay leaves the game-wide frame rate and a screen request behind; the next test starts clean.
void ForgetScreenRequests() {
    // The values are thrown away; taking the request is what clears it.
    int w, h;
    bool full;
    engine::Screen::TakeResolutionRequest(w, h, full);
    engine::Application::targetFrameRate = -1;
    game::FPSDisplay::SetShowFrameTime(false);
}

// Each test gets a new fixture and so a new world. SetUp steps one frame so that the components
// have started, which the marker test relies on. If the scene fails to load, the fatal assertion
// keeps the test body from running.
class SettingsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteScene("Level1", kScene);
        ASSERT_TRUE(world.LoadScene("Level1"));
        world.Step();
    }
    // These helpers look their object up anew and dereference it unchecked, so the tag and the
    // object names in kScene must stay in step with them.
    game::SaveData& Save() { return *engine::FindWithTag("GameController")->GetComponent<game::SaveData>(); }
    engine::PostProcessStack& Stack() {
        return *world.engine().Find("Camera")->GetComponent<engine::PostProcessStack>();
    }
    engine::WaterSurface& Water() { return *world.engine().Find("Pond")->GetComponent<engine::WaterSurface>(); }
    test::World world;
};

// The water mode is a plain number here: 1 is the reflective mode and 0 the simple one.
struct QualityCase {
    int quality;
    bool stackOn;
    int waterMode;
};

TEST_F(SettingsWorld, TheQualityLevelSwitchesTheStackAndTheWaterOnTheNextFrame) {
    // In the order a player might flip the menu, back and forth, and a value it never offers.
    const QualityCase cases[] = {{2, true, 1},  {0, false, 0}, {1, false, 0}, {2, true, 1},
                                 {1, false, 0}, {5, true, 0},  {-1, true, 0}};
    // One world runs through the cases in turn, so each starts from the state the last one left.
    // The value 5 follows 1, where the stack is off; finding it on shows that an unknown level
    // switches it on and does not just leave it alone.
    for (const QualityCase& c : cases) {
        Save().qualityLevel = c.quality;
        world.Step();
        EXPECT_EQ(Stack().enabled(), c.stackOn) << "quality " << c.quality;
        EXPECT_EQ(Water().mode, c.waterMode) << "quality " << c.quality;
    }
}

// The mode is changed by hand after the component has started, so setting it once at the start
// would not be enough to pass.
TEST_F(SettingsWorld, TheWaterKeepsTheQualitysModeWhateverWasAuthored) {
    Save().qualityLevel = 1;
    Water().mode = engine::WaterSurface::kRefractive;
    world.Step();
    EXPECT_EQ(Water().mode, engine::WaterSurface::kSimple);
}

TEST_F(SettingsWorld, AMarkerHidesItsOwnMeshesAndKeepsTheRest) {
    GameObject* marker = world.engine().Find("Marker");
    ASSERT_NE(marker, nullptr);
    // Only the renderers go off. The object stays active, and with it the trigger collider.
    EXPECT_TRUE(marker->activeInHierarchy());
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(marker->GetComponents<engine::MeshRenderer>().empty());
    for (auto* r : marker->GetComponents<engine::MeshRenderer>()) EXPECT_FALSE(r->enabled());
    // The child's renderer stays on, so hiding must not reach down the hierarchy.
    EXPECT_TRUE(world.engine().Find("Marker/Flag")->GetComponent<engine::MeshRenderer>()->enabled());
    // Switched back on by someone else, it stays on: the marker acts only at start.
    marker->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    // Several frames, so that a marker switching its meshes off again on every update would be
    // caught.
    world.Step(3);
    EXPECT_TRUE(marker->GetComponent<engine::MeshRenderer>()->enabled());
}

// WaterFloat acts as a floor, not as a spring or a fixed height. The height is its own number: the
// pond in this scene lies at y 1, yet the crate is held at 15.5.
TEST_F(SettingsWorld, AFloatingCrateIsHeldAtTheWaterHeight) {
    GameObject* crate = world.engine().Find("Crate");
    struct Case {
        const char* name;
        float startY, endY;
    };
    // The authored default height of 15.5.
    const Case cases[] = {{"below: lifted in the same frame", 10, 15.5f},
                          {"above: left alone", 16, 16},
                          {"at: left alone", 15.5f, 15.5f}};
    for (const Case& c : cases) {
        // Sets the whole position each time, so nothing carries over from the case before.
        crate->transform().SetPosition({3, c.startY, -2});
        world.Step();
        const engine::Vector3 p = crate->transform().position();
        EXPECT_FLOAT_EQ(p.y, c.endY) << c.name;
        EXPECT_FLOAT_EQ(p.x, 3) << c.name;
        EXPECT_FLOAT_EQ(p.z, -2) << c.name;
    }
}

// The barrel starts at world height -4 + 1 = -3 and must rise to -0.5. Its local height of 1 is
// already above -0.5, so comparing local heights would leave it where it is. The raft's quarter
// turn makes local and world x and z differ, so mixing the two would shift the barrel sideways.
TEST(WaterFloat, AChildIsHeldByItsWorldHeight) {
    test::World world;
    world.WriteScene("Yard",
                     R"({"objects": [{"name": "Raft", "position": [0, -4, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Barrel", "position": [2, 1, 0], "components": [{"type": "WaterFloat", "WaterHeight": -0.5}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Yard"));
    GameObject* barrel = world.engine().Find("Raft/Barrel");
    const engine::Vector3 before = barrel->transform().position();
    world.Step();
    const engine::Vector3 after = barrel->transform().position();
    EXPECT_NEAR(after.y, -0.5f, 1e-5);
    EXPECT_NEAR(after.x, before.x, 1e-5);
    EXPECT_NEAR(after.z, before.z, 1e-5);
}

struct ScreenCase {
    int width, height;
    int expectWidth, expectHeight;
    const char* ratioText;
};

class FpsScreens : public ::testing::TestWithParam<ScreenCase> {};

// The logged ratio is height over width, for example 1080 / 2340 = 0.46153846. The long screens at
// 0.46 and 0.5 ask for 1280x600, the 16:9 one at 0.5625 for 1280x720.
TEST_P(FpsScreens, ALevelFixesItsScreenAndFrameRate) {
    const ScreenCase c = GetParam();
    test::World world;
    // Set before the scene loads, so that the component finds this size when it starts.
    engine::Screen::SetActualSize(c.width, c.height);
    engine::Application::targetFrameRate = -1;
    world.WriteScene("Level2", R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    ASSERT_TRUE(world.LoadScene("Level2"));
    world.Step();
    EXPECT_TRUE(world.LogContains(std::string("Aspect Ratio:") + c.ratioText))
        << ::testing::PrintToString(world.logLines());
    // What the back end is asked for (this world has none to apply it).
    int w = 0, h = 0;
    bool full = false;
    // Taking the request also clears it, so none is left for the next test.
    ASSERT_TRUE(engine::Screen::TakeResolutionRequest(w, h, full));
    EXPECT_EQ(w, c.expectWidth);
    EXPECT_EQ(h, c.expectHeight);
    EXPECT_TRUE(full);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    // The frame rate and the screen size are static, so they are set back for the tests that
    // follow.
    engine::Application::targetFrameRate = -1;
    engine::Screen::SetActualSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Settings, FpsScreens,
                         ::testing::Values(ScreenCase{2340, 1080, 1280, 600, "0.46153846"},
                                           ScreenCase{2160, 1080, 1280, 600, "0.5"},
                                           ScreenCase{1920, 1080, 1280, 720, "0.5625"}),
                         [](const auto& testInfo) {
                             // Gives names such as 2340x1080, as a test name may hold only
                             // letters, digits and underscores.
                             return std::to_string(testInfo.param.width) + "x" + std::to_string(testInfo.param.height);
                         });

// The count fits a smoothing that closes a tenth of the gap each frame: 0.9^21 is about 0.109 and
// 0.9^22 about 0.098, so the 22nd frame is the first with less than a tenth left to go.
TEST(FpsDisplay, TheSmoothedTimeReaches90PercentIn22FramesAndIgnoresTheTimeScale) {
    test::World world;
    world.WriteScene("Level3", R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    ASSERT_TRUE(world.LoadScene("Level3"));
    auto* fps = world.engine().Find("Fps")->GetComponent<game::FPSDisplay>();
    // Paused: the real frame time still counts.
    engine::Time::timeScale = 0;
    const float step = 1.f / 60;
    int frames = 0;
    // The first frame is the one that started the component; count from its first smoothing.
    float before = fps->smoothedFrameTime();
    ASSERT_EQ(before, 0.f);
    // The limit of 100 ends the loop if the time never rises, for instance if it followed the time
    // scale of 0; the count below then fails.
    while (fps->smoothedFrameTime() < 0.9f * step && frames < 100) {
        world.Step();
        ++frames;
    }
    engine::Time::timeScale = 1;
    EXPECT_EQ(frames, 22);
    // One more frame must bring it closer to the real step without reaching or passing it.
    world.Step();
    EXPECT_GT(fps->smoothedFrameTime(), 0.9f * step);
    EXPECT_LT(fps->smoothedFrameTime(), step);
    ForgetScreenRequests();
}

// The text comes from seconds: 0.0331 gives 33.1 ms and 1 / 0.0331, about 30.2, is shown as 30. A
// time of 0 gives 0 fps where a plain division would have no finite answer.
TEST(FpsDisplay, TheFrameTimeLineShowsOnlyWhileSwitchedOn) {
    EXPECT_EQ(game::FPSDisplay::FrameTimeText(1.f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(game::FPSDisplay::FrameTimeText(0.0331f), "33.1 ms (30 fps)");
    EXPECT_EQ(game::FPSDisplay::FrameTimeText(0), "0.0 ms (0 fps)");

    test::World world;
    world.WriteScene("Level1", R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    ASSERT_TRUE(world.LoadScene("Level1"));
    auto* fps = world.engine().Find("Fps")->GetComponent<game::FPSDisplay>();
    world.Step(5);
    // While the line is switched off no text is made at all, so callers must expect null.
    EXPECT_EQ(fps->frameTimeText(), nullptr);
    game::FPSDisplay::SetShowFrameTime(true);
    world.Step(30);
    engine::Text* text = fps->frameTimeText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isActiveAndEnabled());
    // Only the shape is checked, since the numbers depend on how far the smoothing has come.
    EXPECT_NE(text->text.find(" ms ("), std::string::npos);
    // The size follows the screen, for example 14.4 at a height of 720.
    EXPECT_FLOAT_EQ(text->fontSize, static_cast<float>(engine::Screen::height()) / 50);
    EXPECT_EQ(text->color, (engine::Color{0, 0, 0.5f, 1}));
    // The toggle flips the same static switch that SetShowFrameTime sets.
    fps->ToggleFrameTime();
    world.Step();
    EXPECT_FALSE(game::FPSDisplay::showFrameTime());
    // The text object is kept and only switched off, so the pointer taken earlier can still be
    // used here.
    EXPECT_FALSE(text->isActiveAndEnabled());
    ForgetScreenRequests();
}

}  // namespace

namespace {

// Neither scene is loaded; validation reads them from the data folder. Both are checked in one go,
// so a message about the good scene would push the count past three.
TEST(SettingsContent, ASwitchWithNothingToSwitchIsAContentError) {
    test::World world;
    world.WriteScene("Good", kScene);
    world.WriteScene("Bad", R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "PostProcessSettings"}]},
        {"name": "Puddle", "components": [{"type": "WaterQuality"}]},
        {"name": "Marker", "components": [{"type": "DisableRenderer"}]}]})");
    std::vector<std::string> mine;
    // Keeps only the messages of this kind, so other findings do not disturb the count.
    for (const std::string& e : engine::ValidateContent())
        if (e.find("needs") != std::string::npos) mine.push_back(e);
    // Must be fatal, as the lines below index the list. They also expect the messages in the order
    // of the objects in the scene.
    ASSERT_EQ(mine.size(), 3u) << ::testing::PrintToString(mine);
    EXPECT_NE(mine[0].find("scenes/Bad.json: Camera: PostProcessSettings needs its postProcess stack"),
              std::string::npos);
    EXPECT_NE(mine[1].find("Puddle: WaterQuality needs a WaterSurface"), std::string::npos);
    EXPECT_NE(mine[2].find("Marker: DisableRenderer needs a MeshRenderer"), std::string::npos);
}

}  // namespace
