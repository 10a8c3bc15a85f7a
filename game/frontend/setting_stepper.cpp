/*
 * Binds a setting's name to a PlayerSettings member, the ControlSettings setter for it and its
 * range, through one table. Taps arrive through Step and drags through FollowPointer; both end in
 * Set, which snaps, clamps and writes. Nothing here keeps a copy of the value: Update reads it
 * back from PlayerSettings and repaints the widgets, so a change made elsewhere shows up too. The
 * only state between frames is the drag and the pointer that owns it.
 */
#include "game/frontend/setting_stepper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/settings/control_settings.h"
#include "game/settings/player_settings.h"

namespace game {
namespace {

// Pointers to members let the same code read and write whichever setting the name picks.
struct Entry {
    const char* name;
    float PlayerSettings::*value;
    void (ControlSettings::*set)(float);
    float min, max;
    bool percent;
};

// A new setting needs a row here and its name in the error text in Describe, which is written out
// by hand.
constexpr Entry kEntries[] = {
    {"lookSensitivityX", &PlayerSettings::lookSensitivityX, &ControlSettings::SetLookSensitivityX,
     PlayerSettings::kMinSensitivity, PlayerSettings::kMaxSensitivity, false},
    {"lookSensitivityY", &PlayerSettings::lookSensitivityY, &ControlSettings::SetLookSensitivityY,
     PlayerSettings::kMinSensitivity, PlayerSettings::kMaxSensitivity, false},
    {"musicVolume", &PlayerSettings::musicVolume, &ControlSettings::SetMusicVolume, 0, 1, true},
    {"effectsVolume", &PlayerSettings::effectsVolume, &ControlSettings::SetEffectsVolume, 0, 1, true},
    {"hapticsVolume", &PlayerSettings::hapticsVolume, &ControlSettings::SetHapticsVolume, 0, 1, true},
};

// Exact, case-sensitive match. The result points into the constant table, so it stays valid; an
// unknown name gives null, which callers must test.
const Entry* Find(const std::string& name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

void SettingStepper::Describe(engine::Schema<SettingStepper>& s) {
    s.Field(
         "setting", &SettingStepper::setting,
         [](const std::string& v, engine::ReadContext& c) {
             if (!Known(v))
                 c.Error(
                     "setting must be lookSensitivityX, lookSensitivityY, musicVolume, effectsVolume or hapticsVolume, found \"" +
                     v + "\"");
         })
        .Field("step", &SettingStepper::step,
               [](const float& v, engine::ReadContext& c) {
                   // Written as a negation so that NaN is refused as well as zero and negative
                   // steps.
                   if (!(v > 0)) c.Error("step must be above 0");
               })
        .Field("controls", &SettingStepper::controls)
        .Field("valueText", &SettingStepper::valueText)
        .Field("bar", &SettingStepper::bar)
        .Field("knob", &SettingStepper::knob)
        .Field("minusButton", &SettingStepper::minusButton)
        .Field("plusButton", &SettingStepper::plusButton)
        .Method("Step", &SettingStepper::Step);
}

bool SettingStepper::Known(const std::string& name) { return Find(name) != nullptr; }

float SettingStepper::value() const {
    const Entry* e = Find(setting);
    return e ? PlayerSettings::Current().*(e->value) : 0;
}
float SettingStepper::minValue() const {
    const Entry* e = Find(setting);
    return e ? e->min : 0;
}
// With an unknown name the range is 0 to 1 and the value 0, so the division by the range in Update
// still has a nonzero divisor.
float SettingStepper::maxValue() const {
    const Entry* e = Find(setting);
    return e ? e->max : 1;
}

std::string SettingStepper::Caption() const {
    const Entry* e = Find(setting);
    char buf[16];
    // Rounded rather than cut off, so a product a hair below a whole percent does not show one
    // less: 0.7 gives "70%".
    if (e && e->percent) std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(value() * 100)));
    else std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value()));
    return buf;
}

// Does nothing without a known setting, a controls reference, a positive step to divide by and a
// finite value. With a range of 0 to 1 and a step of 0.1, 0.73 is 7.3 steps, rounds to 7 and is
// stored as 0.7. The clamp comes last because rounding can land past the end of the range.
void SettingStepper::Set(float v) {
    const Entry* e = Find(setting);
    if (!e || !controls || !(step > 0) || !std::isfinite(v)) return;
    // On the grid of steps from the bottom of the range, so a few taps give round numbers.
    const float snapped = std::clamp(e->min + std::round((v - e->min) / step) * step, e->min, e->max);
    // Only a change is written: a held finger on the bar does not rewrite the file every frame.
    if (snapped == PlayerSettings::Current().*(e->value)) return;
    (controls.get()->*(e->set))(snapped);
}

// Only the sign of the direction counts: 5 moves one step, as 1 does.
void SettingStepper::Step(int direction) {
    if (direction == 0) return;
    Set(value() + (direction > 0 ? step : -step));
}

// The first pointer owns the drag and later ones are ignored until it ends. The value jumps to the
// pointer at once, so a plain tap on the bar works too.
void SettingStepper::OnPointerDown(const engine::PointerEvent& e) {
    if (dragging_) return;
    dragging_ = true;
    pointerId_ = e.pointerId;
    FollowPointer(e.position);
}

void SettingStepper::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    dragging_ = false;
}

// Without this, a page hidden in mid-drag could come back still following the old pointer.
void SettingStepper::OnDisable() { dragging_ = false; }

// Maps the pointer's place across this object's own rectangle to the range: left edge 100, width
// 200 and pointer at 160 give 0.3 of the way. Beyond the edges it holds at the ends; a rectangle
// without width is skipped, as it would be divided by.
void SettingStepper::FollowPointer(engine::Vector2 at) {
    auto* r = gameObject().GetComponent<engine::RectTransform>();
    if (!r || r->screenRect.width <= 0) return;
    const float t = std::clamp((at.x - r->screenRect.x) / r->screenRect.width, 0.f, 1.f);
    Set(minValue() + t * (maxValue() - minValue()));
}

void SettingStepper::Update() {
    if (dragging_) {
        bool held = false;
        engine::Vector2 at{0, 0};
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == pointerId_) held = true, at = t.position;
        // A negative id is followed as the mouse. The comma keeps both assignments under the if.
        if (pointerId_ < 0 && engine::Input::GetMouseButton(0)) held = true, at = engine::Input::mousePosition();
        // A finger or button let go somewhere the page did not hear it ends the drag too.
        if (held) FollowPointer(at);
        else dragging_ = false;
    }
    const std::string caption = Caption();
    if (valueText && valueText->text != caption) valueText->text = caption;
    if (bar) {
        // The limits go in before the value, so the bar takes the value against this setting's
        // range.
        bar->minValue = minValue();
        bar->maxValue = maxValue();
        bar->SetValue(value());
    }
    const float v = value();
    if (knob) {
        const float t = std::clamp((v - minValue()) / (maxValue() - minValue()), 0.f, 1.f);
        knob->anchorMin = knob->anchorMax = {t, 0.5f};
        knob->pivot = {0.5f, 0.5f};
    }
    // The comparison can be exact because Set clamps to these same limits.
    if (minusButton) minusButton->interactable = v > minValue();
    if (plusButton) plusButton->interactable = v < maxValue();
}

}  // namespace game
