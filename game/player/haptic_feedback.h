#pragma once
// HapticFeedback: on the HUD, asks for a short strong pulse when the player takes a blow and a light
// tick at each kill (the platform plays them where the device can vibrate; Haptics::enabled is the
// player's setting).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class PauseMenu;
class PlayerHealth;

class HapticFeedback : public engine::Component {
public:
    engine::Ref<PlayerHealth> playerHealth;
    float minDamage = 2;         // health lost in a frame that counts as a blow (not the vomit's trickle)
    float hitStrength = 0.7f;    // 0..1
    float hitSeconds = 0.12f;    // > 0
    float killStrength = 0.35f;  // 0..1
    float killSeconds = 0.05f;   // > 0

    static void Describe(engine::Schema<HapticFeedback>& s);
    void Start() override;
    void Update() override;

private:
    engine::Ref<PauseMenu> pauseMenu_;  // the level's, for the kill count
    float lastHealth_ = -1;
    int lastKills_ = -1;
};

}  // namespace game
