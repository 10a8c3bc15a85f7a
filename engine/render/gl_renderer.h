#pragma once
// The OpenGL ES 3.0 side of the renderer: owns every GL object and draws a prepared RenderFrame.
// Needs a current GL context (the window or offscreen back end).
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/render_frame.h"

namespace engine {

class GlRenderer {
public:
    // Null, with the reason in `error`, when shaders or framebuffers cannot be made.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the frame at frame.width x frame.height (3D at the quality's render scale, the UI at
    // full size), reads it back into `capture` when given, and stretches it onto the window's
    // surface of drawable size.
    void Draw(const RenderFrame& frame, int drawableWidth, int drawableHeight, FrameStats& stats, Bitmap* capture);
    // The context is gone: the destructor forgets the GL objects instead of deleting them.
    void Abandon();
    // The framebuffer the finished frame is stretched onto (0 but on iOS).
    void SetWindowFramebuffer(unsigned framebuffer);

    struct State;

private:
    GlRenderer();
    std::unique_ptr<State> s_;
};

}  // namespace engine
