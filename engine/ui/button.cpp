/*
 * Turns pointer down and up events into the press, release and click action lists. pointers_ holds
 * the ids now on the button, and its change from empty to one id and back to empty decides which
 * lists run.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/ui/pointer_event.h"

namespace engine {

void Button::Describe(Schema<Button>& s) {
    s.Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint);
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    // A repeated down must not store an id twice: the up event erases one entry, and the leftover
    // would keep the button pressed.
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
    pointers_.push_back(e.pointerId);
    if (pointers_.size() == 1) Invoke(onPress);
}

void Button::OnPointerUp(const PointerEvent& e) {
    auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    if (!pointers_.empty()) return;
    // No interactable test comes before this, so a button disabled while held still gets its
    // release, though not its click.
    Invoke(onRelease);
    if (e.overPressedWidget && interactable) Invoke(onClick);
}

}  // namespace engine
