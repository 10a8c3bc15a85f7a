#pragma once
// The ears of the game, on the main camera. Sounds are heard from its position and direction;
// switching it off mutes all game sound (sources keep their timing and go on playing unheard).
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    void Awake() override;
};

}  // namespace engine
