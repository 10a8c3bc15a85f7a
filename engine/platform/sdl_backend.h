#pragma once
// SDL2 back ends with an OpenGL ES 3.0 context: a window (X11 or Wayland, vsync, touch, mouse,
// keyboard and game pads into Input) or offscreen (SDL's offscreen video driver on EGL: real GL
// rendering with no display, for screenshots and render tests).
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/core/backend.h"

union SDL_Event;

namespace engine {

class SdlBackend final : public PlatformBackend {
public:
    enum class Mode { Window, Offscreen };
    // Opens the window (or offscreen surface) and makes its GL context current. Null, with the
    // reason in `error`, when the platform cannot give us GL ES 3.0 (no display, no driver).
    static std::unique_ptr<SdlBackend> Create(Mode mode, int width, int height, std::string& error);
    // Whether a window can be opened here (a display to put it on); the reason when not.
    static bool WindowAvailable(std::string& error);
    ~SdlBackend() override;

    const char* name() const override { return mode_ == Mode::Window ? "window" : "offscreen"; }
    bool PollEvents() override;
    void Present() override;
    bool hasGraphics() const override { return true; }
    uint64_t graphicsGeneration() const override { return graphicsGeneration_; }
    unsigned windowFramebuffer() const override { return windowFramebuffer_; }
    bool inBackground() const { return background_; }

    // Throws the GL context away and makes a new one for the same window, as a phone does when it
    // loses the context in the background (every GL object is gone). Done on return when the old
    // context cannot be made current again; tests call it directly.
    bool RecreateContext();

    Mode mode() const { return mode_; }
    // Size of the window's GL surface in pixels (the renderer stretches its frame onto it).
    void DrawableSize(int& width, int& height) const override;
    // Real seconds the last Present took (buffer swap, vsync wait), for frame statistics.
    double lastPresentSeconds() const override { return presentSeconds_; }

private:
    SdlBackend() = default;
    // The lifecycle (window and application events): the application goes or comes back.
    void EnterBackground();
    void EnterForeground();
    void FindWindowFramebuffer();
    static int WatchEvent(void* self, SDL_Event* event);  // SDL's event watch, as events are sent
    void ApplyResolutionRequest();
    // Plays this frame's vibration request on the pads' rumble and the device's haptic (a phone's
    // vibrator), whichever there are; a window only.
    void PlayHaptics();
    void FollowWindowSize();
    struct Vec {
        float x, y;
    };
    Vec ToScreen(float windowX, float windowY) const;
    int FingerIndex(int64_t sdlFinger, bool allocate);

    Mode mode_ = Mode::Offscreen;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool mouseCaptured_ = false;
    bool padTriggerPulled_ = false;  // relative mouse mode, as the game wished
    void FollowMouseCapture();
    bool explicitResolution_ = false;           // the game asked for a size; stop following the window
    std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> finger index from 0
    std::unordered_map<int, void*> pads_;       // joystick instance id -> SDL_GameController
    double presentSeconds_ = 0;
    void* haptic_ = nullptr;  // SDL_Haptic with rumble, opened on the first pulse
    bool hapticTried_ = false;
    bool background_ = false;
    uint64_t graphicsGeneration_ = 0;
    unsigned windowFramebuffer_ = 0;
    std::thread::id gameThread_;
};

}  // namespace engine
