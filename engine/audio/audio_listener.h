#pragma once
// The ears of the game, on the main camera. Sounds are heard from its position and direction;
// switching it off mutes all game sound (sources keep their timing and go on playing unheard).
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    // The loudness of everything heard, 0..1 (the player's effects volume); one for the game, as
    // there is one pair of ears.
    static inline float volume = 1;
    // The loudness of the music (sources marked `music`), 0..1, instead of `volume`: the player sets
    // the two apart.
    static inline float musicVolume = 1;

    void Awake() override;
};

}  // namespace engine
