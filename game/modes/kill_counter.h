#pragma once
// KillCounter: the kill count on the HUD during play, in the arena and in missions alike: the
// zombies killed in this level (PauseMenu's totalKillCount), with a short swell of the counter at
// each kill so a kill registers out of the corner of the eye.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class PauseMenu;

class KillCounter : public engine::Component {
public:
    engine::Ref<PauseMenu> pauseMenu;
    engine::Ref<engine::Text> killText;
    float popScale = 1.35f;  // the counter's size at a kill, times its own, >= 1
    float popTime = 0.3f;    // seconds to settle back, > 0

    static void Describe(engine::Schema<KillCounter>& s);
    void Start() override;
    void Update() override;

private:
    int shown_ = -1;
    float sinceKill_ = 1e9f;
};

}  // namespace game
