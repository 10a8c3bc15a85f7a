/*
 * Turns queued events into the input state that one frame reads. The Queue functions only append
 * to the queue in the single State behind S(); BeginFrame clears the flags and deltas of the last
 * frame, then plays the queue in order. A release that would hide its own press is held back for
 * the next frame, and the key, button and touch events after it wait too. The capture wish
 * bypasses the queue and reads back at once.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {
namespace {
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 3;

enum class EventKind { Key, TouchDown, TouchMove, TouchUp, MouseMove, MouseButton, PadAxis, MouseDelta };
// One record serves all kinds, so the fields that count depend on kind: position is a point for
// touches and MouseMove but an offset for MouseDelta, and value matters to PadAxis alone.
struct Event {
    EventKind kind;
    int code;  // key, finger, button or axis
    bool down;
    Vector2 position;
    float value;
};

// Keys or mouse buttons: held, pressed this frame, released this frame. Codes from `First` up to
// N - 1 are real (key code 0 is KeyCode::None); any other is ignored, and asks read false.
template <int N, int First>
struct Buttons {
    std::array<bool, N> held{}, down{}, up{};

    static bool Valid(int code) { return code >= First && code < N; }
    bool Held(int code) const { return Valid(code) && held[static_cast<size_t>(code)]; }
    bool Down(int code) const { return Valid(code) && down[static_cast<size_t>(code)]; }
    bool Up(int code) const { return Valid(code) && up[static_cast<size_t>(code)]; }
    void NewFrame() {
        down.fill(false);
        up.fill(false);
    }
    // Applies a press or release; false when it must wait for the next frame (a release in the
    // frame of its press, so that both are seen).
    bool Apply(int code, bool press) {
        // An unknown code reports true so that it is dropped; false would defer it again every
        // frame.
        if (!Valid(code)) return true;
        const auto k = static_cast<size_t>(code);
        if (press) {
            // A repeated press of a held key sets no down flag, so key repeat does not read as a
            // new press.
            if (!held[k]) down[k] = true;
            held[k] = true;
        } else if (down[k]) {
            return false;
        } else if (held[k]) {
            held[k] = false;
            up[k] = true;
        }
        return true;
    }
};

struct State {
    Buttons<kKeyCount, 1> keys;
    std::vector<Touch> touches;
    Vector2 mouse{0, 0};
    Buttons<kMouseButtons, 0> mouseButtons;
    std::array<float, static_cast<int>(GamepadAxis::Count)> pad{};
    Vector2 mouseDelta{0, 0};
    bool captureWanted = false;
    // Events waiting for the next BeginFrame, with those it deferred last time at the front.
    std::vector<Event> queue;
};
// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
    static State s;
    return s;
}
// The result points into the touches vector, so it must not be kept across an add or erase there.
Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}
}  // namespace

bool Input::GetKeyDown(KeyCode k) { return S().keys.Down(static_cast<int>(k)); }
bool Input::GetKey(KeyCode k) { return S().keys.Held(static_cast<int>(k)); }
bool Input::GetKeyUp(KeyCode k) { return S().keys.Up(static_cast<int>(k)); }

// Keys and stick add up before the clamp: with the stick at 0.5, holding D gives 1 and holding A
// gives -0.5. Opposite keys cancel out.
float Input::GetAxis(std::string_view name) {
    auto key = [](KeyCode k) { return Input::GetKey(k) ? 1.f : 0.f; };
    float v = 0, pad = 0;
    if (name == "Horizontal") {
        v = key(KeyCode::D) + key(KeyCode::RightArrow) - key(KeyCode::A) - key(KeyCode::LeftArrow);
        pad = S().pad[static_cast<int>(GamepadAxis::LeftX)];
    } else if (name == "Vertical") {
        v = key(KeyCode::W) + key(KeyCode::UpArrow) - key(KeyCode::S) - key(KeyCode::DownArrow);
        pad = S().pad[static_cast<int>(GamepadAxis::LeftY)];
    } else {
        return 0;
    }
    return std::clamp(v + pad, -1.f, 1.f);
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// A bad index throws std::out_of_range; a negative one does too, as it converts to a huge size_t.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
Vector2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return S().mouseButtons.Held(b); }
bool Input::GetMouseButtonDown(int b) { return S().mouseButtons.Down(b); }
bool Input::GetMouseButtonUp(int b) { return S().mouseButtons.Up(b); }
float Input::gamepadAxis(GamepadAxis a) { return S().pad[static_cast<int>(a)]; }

void Input::QueueKey(KeyCode k, bool down) { S().queue.push_back({EventKind::Key, static_cast<int>(k), down, {}, 0}); }
void Input::QueueTouchDown(int f, Vector2 p) { S().queue.push_back({EventKind::TouchDown, f, true, p, 0}); }
void Input::QueueTouchMove(int f, Vector2 p) { S().queue.push_back({EventKind::TouchMove, f, true, p, 0}); }
void Input::QueueTouchUp(int f, Vector2 p) { S().queue.push_back({EventKind::TouchUp, f, false, p, 0}); }
void Input::QueueMouseMove(Vector2 p) { S().queue.push_back({EventKind::MouseMove, 0, false, p, 0}); }
void Input::QueueMouseButton(int b, bool down) { S().queue.push_back({EventKind::MouseButton, b, down, {}, 0}); }
void Input::QueueMouseDelta(Vector2 d) { S().queue.push_back({EventKind::MouseDelta, 0, false, d, 0}); }
Vector2 Input::mouseDelta() { return S().mouseDelta; }
void Input::SetMouseCaptureWanted(bool want) { S().captureWanted = want; }
bool Input::mouseCaptureWanted() { return S().captureWanted; }
void Input::QueueGamepadAxis(GamepadAxis a, float v) {
    S().queue.push_back({EventKind::PadAxis, static_cast<int>(a), false, {}, v});
}

void Input::BeginFrame() {
    State& s = S();
    // The old flags must go before the queue plays: a release deferred last frame gets through
    // Apply only once its down flag is cleared.
    s.keys.NewFrame();
    s.mouseButtons.NewFrame();
    s.mouseDelta = {0, 0};
    // Touches that ended last frame go; the rest are stationary until an event says otherwise.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // A press and its release in the same frame must both be seen: the release waits a frame.
    std::vector<Event> deferred;
    for (const Event& e : s.queue) {
        // Keeps the order of presses and releases. For press, release, press of one key, frame 1
        // applies the first press and defers the rest; frame 2 then shows both up and down and
        // leaves the key held. Without the wait the second press would be swallowed in frame 1 and
        // the key would end up released. Mouse motion and pad axes may pass, since they change
        // nothing that is pressed.
        if (!deferred.empty() && e.kind != EventKind::MouseMove && e.kind != EventKind::PadAxis &&
            e.kind != EventKind::MouseDelta) {
            deferred.push_back(e);
            continue;
        }
        switch (e.kind) {
            case EventKind::Key:
                if (!s.keys.Apply(e.code, e.down)) deferred.push_back(e);
                break;
            case EventKind::TouchDown: {
                if (Touch* t = FindTouch(e.code)) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    break;
                }
                s.touches.push_back({e.code, e.position, {0, 0}, TouchPhase::Began});
                break;
            }
            case EventKind::TouchMove: {
                Touch* t = FindTouch(e.code);
                // Moves of a finger that is not in the list, for example after ReleaseAll, are
                // ignored.
                if (!t) break;
                // Several moves in a frame add up: x going from 10 to 13 to 18 leaves a delta of
                // 8.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that began this frame stays Began even if it moves, so its start is not
                // missed.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            }
            case EventKind::TouchUp: {
                Touch* t = FindTouch(e.code);
                if (!t) break;
                // Next frame the touch is Stationary when this event comes round again, so it can
                // end then.
                if (t->phase == TouchPhase::Began) {
                    deferred.push_back(e);
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                break;
            }
            case EventKind::MouseMove: s.mouse = e.position; break;
            case EventKind::MouseButton:
                if (!s.mouseButtons.Apply(e.code, e.down)) deferred.push_back(e);
                break;
            case EventKind::MouseDelta: s.mouseDelta += e.position; break;
            // Unlike the mouse delta, an axis keeps its value until another event changes it.
            case EventKind::PadAxis: s.pad[static_cast<size_t>(e.code)] = std::clamp(e.value, -1.f, 1.f); break;
        }
    }
    // Applied events are dropped here, and anything queued from now on lands behind the deferred
    // ones.
    s.queue = std::move(deferred);
}

void Input::Reset() { S() = State{}; }

void Input::ReleaseAll() {
    // Whatever was held when the application left is let go without a word: the events that
    // would have ended it never come, and the pointer may be anywhere on return.
    const Vector2 mouse = S().mouse;
    // The fresh State also clears the capture wish and stick values, and it raises no up flag and
    // no Ended phase.
    S() = State{};
    S().mouse = mouse;
}

}  // namespace engine
