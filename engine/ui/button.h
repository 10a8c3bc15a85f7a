#pragma once
// A touch button: runs its action lists on press, on release and on click (a release over the
// button that was pressed). The UI system routes the pointer events. Several fingers may hold the
// button at once: it is pressed with the first and released with the last (so a held flag bound
// to press and release stays true while any finger is on it); the click needs the last release
// over the button.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace engine {

class Button : public Component {
public:
    ActionList onPress;
    ActionList onRelease;
    ActionList onClick;
    bool interactable = true;
    // Drawing multiplies the colours of the button and everything on it by these while it is
    // held, and while it is not interactable.
    Color pressedTint{0.7f, 0.7f, 0.7f, 1};
    Color disabledTint{1, 1, 1, 0.45f};

    static void Describe(Schema<Button>& s);
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    bool pressed() const { return !pointers_.empty(); }

private:
    std::vector<int> pointers_;  // pointer ids holding the button
};

}  // namespace engine
