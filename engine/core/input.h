#pragma once
// Input state of the current frame. Back ends and tests queue events; the engine applies them at
// the start of the next frame, so everything a frame sees is stable while it runs.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // pixels, origin bottom-left, y up
    Vector2 deltaPosition{0, 0};  // since last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };

class Input {
public:
    // Queries (the game).
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // "Horizontal" (A/D, left/right arrows, pad left stick x) and "Vertical" (S/W, down/up, pad
    // left stick y), -1..1; 0 for any other name.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float gamepadAxis(GamepadAxis axis);
    // How far the mouse moved this frame while captured (relative motion), screen pixels, y up.
    static Vector2 mouseDelta();
    // The game wants the mouse captured for looking (hidden, unbounded motion); the window back
    // end follows the wish, with the pointer held at the middle of the screen.
    static void SetMouseCaptureWanted(bool want);
    static bool mouseCaptureWanted();

    // Event sink (back ends, tests, the autoplay bot).
    static void QueueKey(KeyCode key, bool down);
    static void QueueTouchDown(int fingerId, Vector2 position);
    static void QueueTouchMove(int fingerId, Vector2 position);
    static void QueueTouchUp(int fingerId, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool down);
    static void QueueGamepadAxis(GamepadAxis axis, float value);
    static void QueueMouseDelta(Vector2 delta);

    // Engine: apply queued events for a new frame.
    static void BeginFrame();
    static void Reset();
    // Engine: the application left; nothing is touched, held or pressed any more, and events
    // still queued are dropped. Widgets holding a press end it in the next frame's UI step.
    static void ReleaseAll();
};

}  // namespace engine
