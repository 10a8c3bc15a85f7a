#pragma once
// A test world with the render system installed on the offscreen back end (real GL pixels, tiny
// images) or on the null back end (culling and particles only).
#include <gtest/gtest.h>

#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "support/world.h"

namespace test {

class RenderWorld {
public:
    RenderWorld(engine::EngineOptions::Backend backend, int width, int height, int quality = 2);
    ~RenderWorld();

    World& world() { return world_; }
    engine::Engine& engine() { return world_.engine(); }
    engine::RenderSystem& render() { return *render_; }
    bool drawing() const { return render_ && render_->drawing(); }

    // Steps one frame and returns what it drew.
    engine::Bitmap Capture();

    // Objects built in code.
    engine::GameObject* AddCamera(engine::Vector3 position, engine::Vector3 euler = {0, 0, 0},
                                  engine::Color clear = {0, 0, 0, 1});
    engine::GameObject* AddLight(engine::Vector3 euler, float intensity = 1,
                                 engine::LightShadows shadows = engine::LightShadows::None);
    engine::MeshRenderer* AddBox(engine::Vector3 position, engine::Vector3 size, engine::Color color,
                                 bool isStatic = false);

private:
    World world_;
    engine::RenderSystem* render_ = nullptr;
    int oldQuality_;
};

// Skips a test where this machine cannot give us offscreen GL.
#define SKIP_WITHOUT_GL(rw)                                                                \
    do {                                                                                   \
        if (!(rw).drawing()) GTEST_SKIP() << "no offscreen OpenGL ES 3.0 on this machine"; \
    } while (0)

// Mean brightness (0..255) and share of lit pixels of a rectangle of the picture.
struct Region {
    double mean = 0;
    double litShare = 0;
};
Region Measure(const engine::Bitmap& b, int x0, int y0, int x1, int y1, int threshold = 24);

}  // namespace test
