#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// An axis snaps to 0 when the stick points more than 67.5 degrees away from it: eight directions.
constexpr float kSnapThreshold = 0.38268343f;  // sin(22.5 degrees)

// The current screen position of a pointer, or false if it is no longer down.
bool PointerPosition(int id, Vector2& out) {
    if (id < 0) {
        if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) return false;
        out = Input::mousePosition();
        return true;
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == id) {
            out = t.position;
            return true;
        }
    return false;
}
}  // namespace

void Joystick::Describe(Schema<Joystick>& s) {
    s.Field("mode", &Joystick::mode)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

void Joystick::OnDisable() { Release(); }

Vector2 Joystick::PixelsPerUnit() const {
    if (RectTransform* bg = background.get()) return bg->screenScale;
    if (auto* own = GetComponent<RectTransform>()) return own->screenScale;
    return {1, 1};
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (pressed()) return;  // held by another finger
    pointerId_ = e.pointerId;
    RectTransform* bg = background.get();
    if (bg) {
        backgroundRest_ = bg->anchoredPosition;  // between presses the base is at its place
        haveRest_ = true;
    }
    if (mode == JoystickMode::Floating || !bg) {
        centre_ = e.position;
        if (mode == JoystickMode::Floating && bg) {
            // anchoredPosition is in the parent's reference pixels: the background's own scale
            // without its localScale.
            Vector2 parentScale = bg->screenScale;
            const Vector3 ls = bg->transform().localScale();
            if (ls.x != 0) parentScale.x /= std::abs(ls.x);
            if (ls.y != 0) parentScale.y /= std::abs(ls.y);
            const Vector2 shift = e.position - bg->screenRect.center();
            if (parentScale.x > 0 && parentScale.y > 0) bg->anchoredPosition += shift / parentScale;
            bg->screenRect.x += shift.x;  // until the next layout
            bg->screenRect.y += shift.y;
        }
    } else {
        centre_ = bg->screenRect.center();
    }
    MoveTo(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId_) Release();
}

void Joystick::TrackPointer() {
    if (!pressed()) return;
    Vector2 p;
    if (!PointerPosition(pointerId_, p)) {
        Release();
        return;
    }
    MoveTo(p);
}

void Joystick::MoveTo(Vector2 screenPosition) {
    const Vector2 unit = PixelsPerUnit();
    const float range = std::max(handleRange, 1e-3f);
    const Vector2 raw = (screenPosition - centre_) / (unit * range);
    const float mag = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    const Vector2 v = mag > 1 ? raw / mag : raw;  // the handle stops at the edge of its range
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * range;

    const float dz = std::clamp(deadZone, 0.f, 0.99f);
    const float m = std::min(mag, 1.f);
    if (m <= dz || mag <= 0) {
        axes_ = {0, 0};
        return;
    }
    // Rescaled past the dead zone so the axes start from 0 at its edge and still reach 1.
    const Vector2 dir = raw / mag;
    axes_ = dir * ((m - dz) / (1 - dz));
    if (snapX) axes_.x = std::abs(dir.x) < kSnapThreshold ? 0.f : (dir.x > 0 ? 1.f : -1.f);
    if (snapY) axes_.y = std::abs(dir.y) < kSnapThreshold ? 0.f : (dir.y > 0 ? 1.f : -1.f);
}

void Joystick::Release() {
    pointerId_ = kNoPointer;
    axes_ = {0, 0};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
    if (mode == JoystickMode::Floating && haveRest_)
        if (RectTransform* bg = background.get()) bg->anchoredPosition = backgroundRest_;
}

}  // namespace engine
