#pragma once
#include "engine/core/math.h"

namespace engine {

// A pointer going down on, or up from, a widget. Touches have ids from 0 by finger index; the
// mouse is -1. Positions are screen pixels, origin bottom-left, y up.
struct PointerEvent {
    int pointerId = -1;
    Vector2 position{0, 0};
    // For pointer-up: whether the pointer is still over the widget it pressed.
    bool overPressedWidget = false;
};

}  // namespace engine
