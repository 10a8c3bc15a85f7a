#pragma once
#include <memory>

namespace engine {

// What the engine needs of the platform each frame. The window and offscreen back ends own a GL
// context; the null back end has nothing and lets the engine run headless.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual const char* name() const = 0;
    // Step 1: move platform events (window, touch, mouse, keys, pads) into Input's queue, then the
    // engine applies them. Returns false when the platform asks to quit.
    virtual bool PollEvents() = 0;
    // After rendering: show the frame.
    virtual void Present() {}
    // True when there is a GL context to draw with.
    virtual bool hasGraphics() const { return false; }
};

class NullBackend final : public PlatformBackend {
public:
    const char* name() const override { return "null"; }
    // Takes a requested screen size as given, so the game sees the resolution it asked for.
    bool PollEvents() override;
};

}  // namespace engine
