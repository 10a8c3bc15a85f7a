/*
 * Sets up a small world with rendering for a test, offers helpers that fill it, and turns the
 * drawn picture into numbers. A test builds the world, adds a camera, light and boxes or loads a
 * scene, calls Capture and can pass the bitmap to Measure. Quality level and screen size are
 * global, so the destructor sets them again.
 */
#include "render/render_world.h"

#include <algorithm>

#include "support/shipped_assets.h"

namespace test {
using namespace engine;

// The old level is read in the initialiser list, before the body overwrites it.
RenderWorld::RenderWorld(EngineOptions::Backend backend, int width, int height, int quality)
    : oldQuality_(QualitySettings::GetQualityLevel()) {
    QualitySettings::SetQualityLevel(quality);
    // The test's own content over the shipped content, for the fonts text is drawn with.
    test::UseAssetsOver(world_.assetsDir().string());
    Screen::SetActualSize(width, height);
    EngineOptions o;
    o.backend = backend;
    o.width = width;
    o.height = height;
    InstallSystems(world_.engine(), o);
    render_ = world_.engine().GetSystem<RenderSystem>();
}

RenderWorld::~RenderWorld() {
    QualitySettings::SetQualityLevel(oldQuality_);
    Screen::SetActualSize(1280, 720);
}

Bitmap RenderWorld::Capture() {
    // The request must come before the step, since the step draws the frame that lastCapture then
    // returns.
    render_->RequestCapture();
    world_.Step(1);
    return render_->lastCapture();
}

GameObject* RenderWorld::AddCamera(Vector3 position, Vector3 euler, Color clear) {
    GameObject* o = CreateObject("Camera");
    o->tag = "MainCamera";
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->clearColor = clear;
    return o;
}

GameObject* RenderWorld::AddLight(Vector3 euler, float intensity, LightShadows shadows) {
    GameObject* o = CreateObject("Sun");
    o->transform().SetLocalEulerAngles(euler);
    Light* l = o->AddComponent<Light>();
    l->color = {1, 1, 1, 1};
    l->intensity = intensity;
    l->shadows = shadows;
    l->shadowStrength = 1;
    return o;
}

MeshRenderer* RenderWorld::AddBox(Vector3 position, Vector3 size, Color color, bool isStatic) {
    GameObject* o = CreateObject("Box");
    o->transform().SetLocalPosition(position);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    MeshSpec mesh = r->mesh();
    mesh.size = size;
    r->SetMesh(mesh);
    r->isStatic = isStatic;
    // Each box gets a Material of its own, so its colour does not reach the shared default or
    // other boxes.
    auto m = std::make_shared<Material>();
    m->color = color;
    r->material.ptr = m;
    return r;
}

// Covers x0 to x1 - 1 and y0 to y1 - 1, clipped to the picture; an empty area gives zeros. A pixel
// is lit by its brightest channel, so pure blue (0, 0, 255) counts as lit though it adds only 85
// to the sum behind the mean.
Region Measure(const Bitmap& b, int x0, int y0, int x1, int y1, int threshold) {
    Region r;
    int n = 0, lit = 0;
    double sum = 0;
    for (int y = std::max(0, y0); y < std::min(b.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(b.width, x1); ++x) {
            const auto p = b.at(x, y);
            const int v = std::max({p.r, p.g, p.b});
            sum += (p.r + p.g + p.b) / 3.0;
            lit += v > threshold;
            ++n;
        }
    if (n) {
        r.mean = sum / n;
        r.litShare = static_cast<double>(lit) / n;
    }
    return r;
}

}  // namespace test
