#pragma once
// MouseCheck: an alternative fire input: the fire flag is held while the mouse is inside one fixed
// screen rectangle (1074 < x < 1300, 211 < y < 433 pixels) of one screen layout.
#include "engine/core/component.h"

namespace game {

class MouseCheck : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
