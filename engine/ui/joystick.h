#pragma once
// The on-screen stick. A finger pressed on the stick's area (this object's rectangle) takes it; the
// offset of that finger from the stick's centre, as a fraction of handleRange, gives the two axes
// in -1..1 (right and up positive). Other fingers do not disturb it. Releasing, or hiding the
// stick, returns both axes to 0 and the handle to the centre.
//
// Fixed: the centre is the middle of `background`. Floating: the background jumps so that its
// centre is where the finger landed, and goes back to its authored place on release.
//
// The axes are updated in the first step of the frame (right after pointer routing), so fixed
// steps and updates of the same frame read the current finger.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class RectTransform;

enum class JoystickMode { Fixed, Floating };

class Joystick : public Component {
public:
    JoystickMode mode = JoystickMode::Fixed;
    float handleRange = 80;         // reference pixels, > 0: finger offset (and handle travel) at full deflection
    float deadZone = 0.1f;          // 0..1 of the range: closer to the centre both axes read 0
    bool snapX = false;             // horizontal axis reads only -1, 0 or 1 (eight-way stick with snapY)
    bool snapY = false;             // vertical axis reads only -1, 0 or 1
    Ref<RectTransform> background;  // optional: the stick's base, moved in Floating mode
    Ref<RectTransform> handle;      // optional: the knob, moved with the finger (a child of background)

    static void Describe(Schema<Joystick>& s);

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    Vector2 Direction() const { return axes_; }
    bool pressed() const { return pointerId_ != kNoPointer; }
    int pointerId() const { return pointerId_; }

    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // The UI system calls this every frame after routing pointers: follows the held pointer.
    void TrackPointer();

private:
    static constexpr int kNoPointer = -1000;
    void Release();
    void MoveTo(Vector2 screenPosition);
    Vector2 PixelsPerUnit() const;

    int pointerId_ = kNoPointer;
    Vector2 centre_{0, 0};  // screen pixels
    Vector2 axes_{0, 0};
    Vector2 backgroundRest_{0, 0};
    bool haveRest_ = false;
};

template <>
struct EnumNames<JoystickMode> {
    static constexpr std::pair<std::string_view, JoystickMode> values[] = {{"Fixed", JoystickMode::Fixed},
                                                                           {"Floating", JoystickMode::Floating}};
};

}  // namespace engine
