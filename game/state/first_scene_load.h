#pragma once
// FirstSceneLoad: the start scene's only job, handing over to the main menu.
#include "engine/core/component.h"

namespace game {

class FirstSceneLoad : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
