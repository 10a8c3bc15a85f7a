#pragma once
// A touch button: runs its action lists on press, on release and on click (a release over the
// button that was pressed). The UI system routes the pointer events.
#include "engine/core/component.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace engine {

class Button : public Component {
public:
    ActionList onPress;
    ActionList onRelease;
    ActionList onClick;
    bool interactable = true;

    static void Describe(Schema<Button>& s);
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace engine
