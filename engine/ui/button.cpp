#include "engine/ui/button.h"

#include "engine/ui/pointer_event.h"

namespace engine {

void Button::Describe(Schema<Button>& s) {
    s.Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    Invoke(onPress);
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    Invoke(onRelease);
    if (e.overPressedWidget && interactable) Invoke(onClick);
}

}  // namespace engine
