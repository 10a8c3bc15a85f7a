#include "engine/platform/sdl_backend.h"

#include <SDL2/SDL.h>
#if defined(__IPHONEOS__)
#include <SDL2/SDL_syswm.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/haptics.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

void SetContextAttributes();

// SDL's video subsystem is started once per process and kept: repeated start-up and shut-down of
// EGL displays is slow and leaks in some drivers, and tests open many offscreen worlds. The GL
// library is held loaded with it: SDL unloads it (and Mesa its driver, leaking what it kept) with
// the last GL window, which is every world's end.
bool StartVideo(SdlBackend::Mode mode, std::string& error) {
    static int started = -1;  // -1 not yet, else the mode it was started in
    static bool glHeld = false;
    const int want = static_cast<int>(mode);
    if (started == want) return true;
    if (started >= 0) {
        if (glHeld) SDL_GL_UnloadLibrary();
        glHeld = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        started = -1;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // GL ES through EGL on X11 as well
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // a touch is a touch, not also the mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // and the mouse is the mouse
    // A phone: the game is laid out for landscape only, and its Back button is the game's Escape
    // (pause in a level, back in the menu, quit from the main menu) instead of closing the app.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, mode == SdlBackend::Mode::Offscreen ? "offscreen" : "");
    const Uint32 systems = mode == SdlBackend::Mode::Window ? (SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER)
                                                            : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(systems) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string d = driver ? driver : "";
    // Without a display SDL quietly falls back to a driver that shows nothing.
    if (mode == SdlBackend::Mode::Window && (d == "offscreen" || d == "dummy" || d == "evdev")) {
        SDL_QuitSubSystem(systems);
        error = "no display to open a window on (video driver '" + d + "'); use --offscreen or --headless";
        return false;
    }
    // The context asked for first: on X11 the ES profile is what picks EGL over GLX. Without GL
    // here the window's creation says why; there is nothing to hold then.
    SetContextAttributes();
    glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    started = want;
    return true;
}

KeyCode MapKey(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Pad buttons that have a keyboard meaning in the game.
KeyCode MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::R;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::Q;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::F;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::G;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::E;
        default: return KeyCode::None;
    }
}

int MouseButtonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own framebuffers; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

constexpr int kBackgroundWaitMs = 100;  // a window in the background sleeps this long between polls

}  // namespace

namespace {
// A phone's full-screen window: the usable bounds leave out the system bars and cut-outs SDL knows
// of, and the display's density sets the look speed. A desktop window is neither: its usable
// bounds are the desktop less the task bar, and the density the system reports is a font setting
// more than the glass, so the desktop keeps zero insets and an unknown density (the feel it was
// tuned with); --safe-area and --dpi set both for testing.
void ReadDisplayMetrics([[maybe_unused]] SDL_Window* window, [[maybe_unused]] int drawableW,
                        [[maybe_unused]] int drawableH) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) return;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    SDL_Rect full, usable;
    if (SDL_GetDisplayBounds(display, &full) == 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && full.w > 0 &&
        full.h > 0) {
        // Bounds are in the display's points; the insets are wanted in drawable pixels.
        const float sx = static_cast<float>(drawableW) / static_cast<float>(full.w);
        const float sy = static_cast<float>(drawableH) / static_cast<float>(full.h);
        Screen::Insets in;
        in.left = static_cast<int>(std::ceil(static_cast<float>(usable.x - full.x) * sx));
        in.right = static_cast<int>(std::ceil(static_cast<float>((full.x + full.w) - (usable.x + usable.w)) * sx));
        in.top = static_cast<int>(std::ceil(static_cast<float>(usable.y - full.y) * sy));
        in.bottom = static_cast<int>(std::ceil(static_cast<float>((full.y + full.h) - (usable.y + usable.h)) * sy));
        Screen::SetSafeAreaInsets(in);
    }
#endif
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(Mode mode, int width, int height, std::string& error) {
    if (!StartVideo(mode, error)) return nullptr;
    width = std::max(1, width);
    height = std::max(1, height);

    SetContextAttributes();

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == Mode::Window) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow("Shamble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    if (mode == Mode::Window && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning("platform", std::string("no vsync: ") + SDL_GetError());

    auto b = std::unique_ptr<SdlBackend>(new SdlBackend());
    b->mode_ = mode;
    b->window_ = window;
    b->context_ = context;
    b->gameThread_ = std::this_thread::get_id();
    b->FindWindowFramebuffer();
    SDL_AddEventWatch(&SdlBackend::WatchEvent, b.get());
    if (mode == Mode::Window) {
        int dw = width, dh = height;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        Screen::SetActualSize(dw, dh);
        ReadDisplayMetrics(window, dw, dh);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i))
                if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                    b->pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    } else {
        Screen::SetActualSize(width, height);
    }
    Log::Info("platform", std::string(b->name()) + " back end: " + SDL_GetCurrentVideoDriver() + ", " +
                              std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    return b;
}

SdlBackend::~SdlBackend() {
    SDL_DelEventWatch(&SdlBackend::WatchEvent, this);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

void SdlBackend::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void SdlBackend::ApplyResolutionRequest() {
    int w, h;
    bool full;
    if (!Screen::TakeResolutionRequest(w, h, full)) return;
    // Like a phone: the game renders at the size it asked for and the frame is stretched onto the
    // display (the safe area's insets with it); full screen fills the desktop.
    explicitResolution_ = true;
    Screen::StretchTo(w, h);
    if (mode_ == Mode::Window)
        SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlBackend::FollowWindowSize() {
    if (explicitResolution_ || mode_ != Mode::Window) return;
    int w, h;
    DrawableSize(w, h);
    Screen::SetActualSize(w, h);
}

bool SdlBackend::WindowAvailable(std::string& error) { return StartVideo(Mode::Window, error); }

SdlBackend::Vec SdlBackend::ToScreen(float wx, float wy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    return {wx * sx, static_cast<float>(Screen::height()) - wy * sy};
}

int SdlBackend::FingerIndex(int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest index no finger holds now, as phones number their touches.
    auto taken = [this](int index) {
        for (auto& [f, i] : fingers_)
            if (i == index) return true;
        return false;
    };
    int index = 0;
    while (taken(index)) ++index;
    fingers_[sdlFinger] = index;
    return index;
}

void SdlBackend::FollowMouseCapture() {
    const bool want = mode_ == Mode::Window && Input::mouseCaptureWanted();
    if (want == mouseCaptured_) return;
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0) return;  // not here: the pointer stays free
    mouseCaptured_ = want;
    // A captured mouse points at the middle of the screen (the sights), so its buttons never land on
    // a HUD control that happened to be under the pointer.
    if (want)
        Input::QueueMouseMove(
            {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f});
}

void SdlBackend::PlayHaptics() {
    float strength = 0, seconds = 0;
    if (!Haptics::TakeRequest(strength, seconds) || mode_ != Mode::Window) return;
    const auto ms = static_cast<Uint32>(std::max(1.f, seconds * 1000.f));
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), level, level, ms);
    if (!hapticTried_) {
        hapticTried_ = true;
        // A device without a vibrator, or a desktop, simply has none: nothing to say about it.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0)
            if (SDL_Haptic* h = SDL_HapticOpen(0)) {
                if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
                else SDL_HapticClose(h);
            }
    }
    if (haptic_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength, ms);
}

int SdlBackend::WatchEvent(void* self, SDL_Event* e) {
    // Phones give an application a few seconds once it is told it goes to the background, and
    // may then stop it without a word (SDL's Android shell blocks inside the event poll that
    // sends these). So the game leaves as the event is sent, when that is on the game thread;
    // from another thread the queue brings it to PollEvents.
    auto* b = static_cast<SdlBackend*>(self);
    if ((e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND) &&
        std::this_thread::get_id() == b->gameThread_)
        b->EnterBackground();
    return 1;
}

void SdlBackend::EnterBackground() {
    if (background_) return;
    background_ = true;
    fingers_.clear();  // their ends will not come
    Log::Info("platform", "the application goes to the background");
    ReportLifecycle(true);
}

void SdlBackend::EnterForeground() {
    if (!background_) return;
    background_ = false;
    Log::Info("platform", "the application is back");
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) != 0) {
        Log::Warning("platform", std::string("the GL context is lost (") + SDL_GetError() + "); making a new one");
        RecreateContext();
    }
    ReportLifecycle(false);
}

void SdlBackend::FindWindowFramebuffer() {
    windowFramebuffer_ = 0;
#if defined(__IPHONEOS__)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window_), &info) && info.subsystem == SDL_SYSWM_UIKIT)
        windowFramebuffer_ = info.info.uikit.framebuffer;
#endif
}

bool SdlBackend::RecreateContext() {
    auto* window = static_cast<SDL_Window*>(window_);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    SetContextAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ++graphicsGeneration_;  // the old objects are gone whether or not a new context came
    if (!context) {
        Log::Error("platform", std::string("no new OpenGL ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    context_ = context;
    SDL_GL_MakeCurrent(window, context);
    if (mode_ == Mode::Window) SDL_GL_SetSwapInterval(1);
    FindWindowFramebuffer();
    return true;
}

bool SdlBackend::PollEvents() {
    ApplyResolutionRequest();
    FollowMouseCapture();
    PlayHaptics();
    bool keepRunning = true;
    // Away, a window waits for the platform instead of spinning through empty frames.
    if (background_ && mode_ == Mode::Window) SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: EnterBackground(); break;
            case SDL_APP_WILLENTERFOREGROUND: break;  // the surface may not be back yet
            case SDL_APP_DIDENTERFOREGROUND: EnterForeground(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: FollowWindowSize(); break;
                    // On the desktop a minimised or hidden window is the background.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: EnterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: EnterForeground(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const KeyCode k = MapKey(e.key.keysym.scancode);
                if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (mouseCaptured_) {
                    const Vec o = ToScreen(0, 0);
                    const Vec d = ToScreen(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                    Input::QueueMouseDelta({d.x - o.x, d.y - o.y});
                    break;
                }
                const Vec p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Input::QueueMouseMove({p.x, p.y});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = MouseButtonIndex(e.button.button);
                if (b < 0) break;
                if (!mouseCaptured_) {
                    const Vec p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    Input::QueueMouseMove({p.x, p.y});
                }
                Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                                (1.f - e.tfinger.y) * static_cast<float>(Screen::height()));
                if (e.type == SDL_FINGERDOWN) {
                    Input::QueueTouchDown(FingerIndex(e.tfinger.fingerId, true), p);
                } else if (e.type == SDL_FINGERMOTION) {
                    const int f = FingerIndex(e.tfinger.fingerId, false);
                    if (f >= 0) Input::QueueTouchMove(f, p);
                } else {
                    const int f = FingerIndex(e.tfinger.fingerId, false);
                    if (f >= 0) Input::QueueTouchUp(f, p);
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                    pads_.erase(it);
                    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                        Input::QueueGamepadAxis(static_cast<GamepadAxis>(a), 0);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                float v = static_cast<float>(e.caxis.value) / 32767.f;
                v = std::clamp(v, -1.f, 1.f);
                if (std::abs(v) < 0.15f) v = 0;  // sticks rest a little off centre
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: Input::QueueGamepadAxis(GamepadAxis::LeftX, v); break;
                    // SDL's stick y grows downwards; the game's "Vertical" grows forwards.
                    case SDL_CONTROLLER_AXIS_LEFTY: Input::QueueGamepadAxis(GamepadAxis::LeftY, -v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: Input::QueueGamepadAxis(GamepadAxis::RightX, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: Input::QueueGamepadAxis(GamepadAxis::RightY, -v); break;
                    // The right trigger is the pad's trigger finger: it fires as the left mouse button does.
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                        const bool pulled = v > 0.5f;
                        if (pulled != padTriggerPulled_) Input::QueueMouseButton(0, pulled);
                        padTriggerPulled_ = pulled;
                        break;
                    }
                    default: break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const KeyCode k = MapPadButton(e.cbutton.button);
                if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
    return keepRunning;
}

void SdlBackend::Present() {
    if (background_ || !context_) return;
    const auto t0 = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    presentSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace engine
