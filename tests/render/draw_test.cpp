// Offscreen pixels: where 3D things land, which faces show, what lights, shadows, fog and
// particles do. Tiny images; tolerant thresholds.
#include <gtest/gtest.h>

#include "engine/data/object_builder.h"
#include "engine/render/particle_system.h"
#include "engine/render/point_light.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::Measure;
using test::RenderWorld;

void SetShape(MeshRenderer& r, MeshShape shape) {
    MeshSpec mesh = r.mesh();
    mesh.shape = shape;
    r.SetMesh(mesh);
}
constexpr auto kOffscreen = EngineOptions::Backend::Offscreen;

struct BoxCase {
    const char* name;
    Vector3 position;
    int x0, y0, x1, y1;  // where it must show in a 64x48 picture (origin bottom-left)
    int quality;
};

class LitBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LitBox, LandsWhereTheCameraSeesIt) {
    const BoxCase c = GetParam();
    RenderWorld rw(kOffscreen, 64, 48, c.quality);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0});
    rw.AddLight({0, 0, 0});  // shining along +z, onto the faces that look at the camera
    rw.AddBox(c.position, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
    const Bitmap img = rw.Capture();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 48);
    EXPECT_GT(Measure(img, c.x0, c.y0, c.x1, c.y1).litShare, 0.9) << c.name;
    // Everything away from the box stays the clear colour.
    int litOutside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool nearBox = x >= c.x0 - 8 && x < c.x1 + 8 && y >= c.y0 - 8 && y < c.y1 + 8;
            if (!nearBox && img.at(x, y).r > 24) ++litOutside;
        }
    EXPECT_EQ(litOutside, 0) << c.name;
}

// Camera at the origin looking along +z with a 60 degree vertical view: a 1 m box 6 m ahead spans
// about 9 of the 48 rows; +x is to the right and +y up on screen.
INSTANTIATE_TEST_SUITE_P(Render, LitBox,
                         ::testing::Values(BoxCase{"centre", {0, 0, 6}, 28, 20, 36, 28, 2},
                                           BoxCase{"right", {2.5f, 0, 6}, 46, 20, 54, 28, 2},
                                           BoxCase{"left", {-2.5f, 0, 6}, 10, 20, 18, 28, 2},
                                           BoxCase{"up", {0, 1.5f, 6}, 28, 32, 36, 38, 2},
                                           BoxCase{"low quality, scaled render", {2.5f, 0, 6}, 46, 20, 54, 28, 0},
                                           BoxCase{"medium quality", {0, -1.5f, 6}, 28, 10, 36, 16, 1}),
                         [](const auto& testInfo) {
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Render, FacesTowardTheLightAreBrighterThanFacesAway) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0});
    GameObject* sun = rw.AddLight({0, 0, 0});
    rw.AddBox({0, 0, 4}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
    const double front = Measure(rw.Capture(), 13, 13, 19, 19).mean;
    sun->transform().SetLocalEulerAngles({0, 180, 0});  // now shining at the camera
    const double back = Measure(rw.Capture(), 13, 13, 19, 19).mean;
    EXPECT_GT(front, 150);
    EXPECT_LT(back, front * 0.6);
}

TEST(Render, APointLightBrightensWhatIsNearItAndStopsAtItsRange) {
    // No sun: the box is lit only by the point light in front of it (a muzzle flash).
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0});
    rw.AddBox({0, 0, 4}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
    const double dark = Measure(rw.Capture(), 13, 13, 19, 19).mean;
    GameObject* flash = rw.world().engine().CreateObject("Flash");
    flash->transform().SetPosition({0, 0, 2.5f});
    auto* light = flash->AddComponent<PointLight>();
    light->intensity = 3;
    light->range = 4;
    const double lit = Measure(rw.Capture(), 13, 13, 19, 19).mean;
    EXPECT_GT(lit, dark + 60);
    light->range = 0.5f;  // the box is beyond it
    EXPECT_NEAR(Measure(rw.Capture(), 13, 13, 19, 19).mean, dark, 3);
    light->range = 4;
    flash->SetActive(false);  // the flash is over
    EXPECT_NEAR(Measure(rw.Capture(), 13, 13, 19, 19).mean, dark, 3);
}

TEST(Render, OnlyTheOuterSideOfASurfaceIsDrawn) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    GameObject* cam = rw.AddCamera({0, 5, 0}, {90, 0, 0});  // looking straight down
    rw.AddLight({90, 0, 0});
    MeshRenderer* plane = rw.AddBox({0, 0, 0}, {4, 1, 4}, {1, 1, 1, 1});
    SetShape(*plane, MeshShape::Plane);  // faces up
    EXPECT_GT(Measure(rw.Capture(), 12, 12, 20, 20).litShare, 0.95);
    cam->transform().SetLocalPosition({0, -5, 0});
    cam->transform().SetLocalEulerAngles({-90, 0, 0});  // from below: the back side
    EXPECT_EQ(Measure(rw.Capture(), 0, 0, 32, 32).litShare, 0);
}

TEST(Render, ABoxCastsAShadowFromMediumQualityUp) {
    for (int quality : {0, 1, 2}) {
        RenderWorld rw(kOffscreen, 48, 48, quality);
        SKIP_WITHOUT_GL(rw);
        rw.AddCamera({0, 8, 0}, {90, 0, 0}, {0, 0, 0, 1});
        rw.AddLight({90, 0, 0}, 1, LightShadows::Hard);  // straight down
        MeshRenderer* ground = rw.AddBox({0, 0, 0}, {20, 1, 20}, {1, 1, 1, 1});
        SetShape(*ground, MeshShape::Plane);
        // A roof above the ground on a layer the camera does not see: only its shadow shows.
        MeshRenderer* roof = rw.AddBox({0, 3, 0}, {2, 0.1f, 2}, {1, 1, 1, 1});
        roof->gameObject().layer = 1;
        rw.engine().FindWithTag("MainCamera")->GetComponent<Camera>()->cullingMask = 1;  // sees the ground only
        const double under = Measure(rw.Capture(), 21, 21, 27, 27).mean;
        const double open = Measure(rw.render().lastCapture(), 2, 2, 8, 8).mean;
        if (quality == 0) EXPECT_NEAR(under, open, 8) << "no shadows at low quality";
        else EXPECT_LT(under, open * 0.5) << "quality " << quality;
    }
}

TEST(Render, AQualityChangeAppliesFromTheNextFrame) {
    RenderWorld rw(kOffscreen, 48, 48, 2);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 8, 0}, {90, 0, 0});
    rw.AddLight({90, 0, 0}, 1, LightShadows::Soft);
    MeshRenderer* ground = rw.AddBox({0, 0, 0}, {20, 1, 20}, {1, 1, 1, 1});
    SetShape(*ground, MeshShape::Plane);
    rw.AddBox({0, 3, 0}, {2, 0.1f, 2}, {1, 1, 1, 1})->gameObject().layer = 1;
    rw.engine().FindWithTag("MainCamera")->GetComponent<Camera>()->cullingMask = 1;
    const double shadowed = Measure(rw.Capture(), 21, 21, 27, 27).mean;
    EXPECT_EQ(rw.render().quality().shadowMapSize, 2048);
    QualitySettings::SetQualityLevel(0);
    const Bitmap low = rw.Capture();
    EXPECT_EQ(rw.render().quality().shadowMapSize, 0);
    EXPECT_EQ(low.width, 48) << "the picture keeps the screen's size at a lower render scale";
    EXPECT_GT(Measure(low, 21, 21, 27, 27).mean, shadowed * 1.5);
}

TEST(Render, FogHidesTheFarAway) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    RenderSettings s;
    s.fogColor = {1, 0, 0, 1};
    s.fogStart = 2;
    s.fogEnd = 10;
    rw.render().SetSettings(s);
    rw.AddCamera({0, 0, 0});
    rw.AddLight({0, 0, 0});
    rw.AddBox({-1.2f, 0, 3}, {1, 1, 1}, {0, 1, 0, 1});  // near: mostly green
    rw.AddBox({1.5f, 0, 30}, {4, 4, 1}, {0, 1, 0, 1});  // past the fog's end: all fog colour
    const Bitmap img = rw.Capture();
    const auto nearPx = img.at(8, 16), farPx = img.at(17, 16);
    EXPECT_GT(nearPx.g, nearPx.r);
    EXPECT_GT(farPx.r, 240);
    EXPECT_LT(farPx.g, 15);
}

TEST(Render, ParticlesShowAsSoftSpots) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0});
    GameObject* fx = CreateObject("Flash");
    fx->transform().SetLocalPosition({0, 0, 4});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->randomness = 0;
    ps->radius = 0;
    ps->startColor = ps->endColor = {1, 0.8f, 0.2f, 1};
    ps->blend = ParticleBlend::Additive;
    ps->bursts = {{0, 5}};
    ps->Play();
    const Bitmap img = rw.Capture();
    EXPECT_GT(img.at(16, 16).r, 200);
    EXPECT_LT(img.at(2, 2).r, 10);  // a round spot: the corners of its square stay dark
    EXPECT_EQ(rw.render().lastFrameStats().particles, 5);
}

TEST(Render, AnOverlayCameraDrawsOnTopOfTheWorld) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, 0});
    rw.AddLight({0, 0, 0});
    rw.AddBox({0, 0, 3}, {1, 1, 1}, {1, 0, 0, 1});  // red, nearer to the world camera
    GameObject* far = CreateObject("Weapon camera");
    far->transform().SetLocalPosition({100, 0, 0});
    Camera* overlay = far->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Depth;
    rw.AddBox({100, 0, 8}, {3, 3, 1}, {0, 0, 1, 1});  // blue, far, but drawn later after a depth clear
    const auto p = rw.Capture().at(16, 16);
    EXPECT_GT(p.b, 150);
    EXPECT_LT(p.r, 30);
}

TEST(Render, SameMeshDrawsInstancedWhateverTheColour) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.AddCamera({0, 0, -20});
    for (int i = 0; i < 100; ++i)
        rw.AddBox({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0}, {0.5f, 0.5f, 0.5f},
                  {i / 100.f, 0.5f, 1 - i / 100.f, 1});
    rw.world().Step(1);
    EXPECT_EQ(rw.render().lastFrameStats().drawCalls, 1);
    EXPECT_EQ(rw.render().lastFrameStats().triangles, 100 * 12);
}

TEST(Render, StaticGeometryIsBatchedAndStillFollowsItsRenderers) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.world().WriteScene("Yard", R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "clearColor": [0, 0, 0]}]},
        {"name": "Sun", "components": [{"type": "Light", "shadows": "None", "color": [1, 1, 1]}]},
        {"name": "Left", "position": [-2, 0, 0],
         "components": [{"type": "MeshRenderer", "isStatic": true, "material": {"color": [1, 1, 1]}}]},
        {"name": "Row", "position": [2, 0, 0], "children": [
          {"name": "A", "position": [0, -1, 0], "components": [{"type": "MeshRenderer", "isStatic": true, "material": {"color": [1, 1, 1]}}]},
          {"name": "B", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "isStatic": true, "material": {"color": [1, 1, 1]}}]}
        ]}
    ]})");
    ASSERT_TRUE(rw.world().LoadScene("Yard"));
    // Three renderers with equal but separate inline materials: three batches, one per material.
    EXPECT_EQ(rw.render().staticBatchCount(), 3u);
    Bitmap img = rw.Capture();
    const int leftX = 10, rightX = 22;
    EXPECT_GT(img.at(leftX, 16).r, 100);
    EXPECT_GT(img.at(rightX, 13).r, 100);

    // Switching a batched renderer off takes it out of the picture...
    GameObject* left = rw.engine().Find("Left");
    left->GetComponent<MeshRenderer>()->SetEnabled(false);
    img = rw.Capture();
    EXPECT_LT(img.at(leftX, 16).r, 10);
    EXPECT_FALSE(left->GetComponent<MeshRenderer>()->isVisible());
    // ...and a tint moves it out of its batch to draw in its new colour.
    MeshRenderer* a = rw.engine().Find("Row/A")->GetComponent<MeshRenderer>();
    a->SetColor({0, 1, 0, 1});
    img = rw.Capture();
    EXPECT_GT(img.at(rightX, 13).g, 100);
    EXPECT_LT(img.at(rightX, 13).r, 10);
    EXPECT_GT(img.at(rightX, 19).r, 100);  // B keeps its batch and its colour
}

TEST(Render, SharedMaterialsBatchIntoOneDrawPerArea) {
    RenderWorld rw(kOffscreen, 32, 32);
    SKIP_WITHOUT_GL(rw);
    rw.world().WriteScene("Fences", R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [9, 2, -30], "components": [{"type": "Camera"}]},
        {"name": "Posts", "children": [
          {"template": "post", "position": [2, 0, 0]},  {"template": "post", "position": [4, 0, 0]},
          {"template": "post", "position": [6, 0, 0]},  {"template": "post", "position": [8, 0, 0]},
          {"template": "post", "position": [10, 0, 0]}, {"template": "post", "position": [12, 0, 0]},
          {"template": "post", "position": [14, 0, 0]}, {"template": "post", "position": [16, 0, 0]}
        ]}
    ]})");
    rw.world().WriteTemplate("post", R"({"name": "Post", "components": [
        {"type": "MeshRenderer", "isStatic": true, "mesh": {"shape": "box", "size": [0.2, 1.2, 0.2]}}]})");
    ASSERT_TRUE(rw.world().LoadScene("Fences"));
    rw.world().Step(1);
    EXPECT_EQ(rw.render().staticBatchCount(), 1u);
    EXPECT_EQ(rw.render().lastFrameStats().drawCalls, 2);  // the sky and the posts
    EXPECT_EQ(rw.render().lastFrameStats().triangles, 1 + 8 * 12);

    // Geometry in another 32 m area goes into a batch of its own, culled on its own.
    Instantiate("post", {40, 0, 0}, math::Identity());
    rw.render().RebuildStaticBatches();
    EXPECT_EQ(rw.render().staticBatchCount(), 2u);
    rw.world().Step(1);
    EXPECT_EQ(rw.render().lastFrameStats().drawCalls, 2) << "the far batch is out of view";
}

}  // namespace
