#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// What the engine needs of the platform each frame. The window and offscreen back ends (SDL, in
// engine/platform) own a GL context; the null back end here has nothing and lets the engine run
// headless. Whoever builds a running engine installs one (engine/modules.cpp for the game); an
// engine without one runs on the null back end.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual const char* name() const = 0;
    // Step 1: move platform events (window, touch, mouse, keys, pads) into Input's queue, then the
    // engine applies them. Returns false when the platform asks to quit.
    virtual bool PollEvents() = 0;
    // After rendering: show the frame.
    virtual void Present() {}
    // Real seconds the last Present took (buffer swap, vsync wait), for frame statistics; 0 where
    // nothing is shown.
    virtual double lastPresentSeconds() const { return 0; }
    // Size in pixels of the surface the frame is shown on. It can differ from Screen's size (a
    // window on a high-density display, a render scale): the renderer stretches its frame onto it.
    // Where there is no surface, the screen's size.
    virtual void DrawableSize(int& width, int& height) const;
    // True when there is a GL context to draw with.
    virtual bool hasGraphics() const { return false; }
    // Bumps whenever the GL context was made anew (a phone may lose it in the background): every
    // GL object of the old one is gone and must be built again.
    virtual uint64_t graphicsGeneration() const { return 0; }
    // The GL framebuffer that is the screen: 0, except on iOS, where SDL's view draws into a
    // framebuffer object of its own.
    virtual unsigned windowFramebuffer() const { return 0; }

    // Where the back end reports the application going to the background (true) and coming back
    // (false). The engine installs it; it is called on the game thread, inside PollEvents or
    // while the platform delivers the event.
    using LifecycleHandler = std::function<void(bool background)>;
    void SetLifecycleHandler(LifecycleHandler handler) { lifecycle_ = std::move(handler); }

protected:
    void ReportLifecycle(bool background) {
        if (lifecycle_) lifecycle_(background);
    }

private:
    LifecycleHandler lifecycle_;
};

class NullBackend final : public PlatformBackend {
public:
    const char* name() const override { return "null"; }
    // Takes a requested screen size as given, so the game sees the resolution it asked for.
    bool PollEvents() override;
};

}  // namespace engine
