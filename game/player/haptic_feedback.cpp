/*
 * Compares the player's health and the level's kill count with the values kept from the last frame
 * and asks for a pulse when either has changed enough. Start takes the first readings, so health
 * and kills from before it cause no pulse.
 */
#include "game/player/haptic_feedback.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/haptics.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"

namespace game {

void HapticFeedback::Describe(engine::Schema<HapticFeedback>& s) {
    // Builds a check that names its field in the error; writing it as !(v > 0) turns away NaN too.
    auto positive = [](const char* what) {
        return [what](const float& v, engine::ReadContext& c) {
            if (!(v > 0)) c.Error(std::string(what) + " must be above 0");
        };
    };
    s.Field("playerHealth", &HapticFeedback::playerHealth)
        .Field("minDamage", &HapticFeedback::minDamage)
        .Field("hitStrength", &HapticFeedback::hitStrength)
        .Field("hitSeconds", &HapticFeedback::hitSeconds, positive("hitSeconds"))
        .Field("killStrength", &HapticFeedback::killStrength)
        .Field("killSeconds", &HapticFeedback::killSeconds, positive("killSeconds"));
}

void HapticFeedback::Start() {
    if (engine::GameObject* canvas = engine::FindWithTag("Canvas")) pauseMenu_ = canvas->GetComponent<PauseMenu>();
    lastHealth_ = playerHealth ? playerHealth->curHealth : -1;
    lastKills_ = pauseMenu_ ? pauseMenu_->totalKillCount : -1;
}

void HapticFeedback::Update() {
    if (PlayerHealth* ph = playerHealth.get()) {
        if (lastHealth_ >= 0 && lastHealth_ - ph->curHealth >= minDamage)
            engine::Haptics::Pulse(hitStrength, hitSeconds);
        // Stored every frame, so small losses never add up: with minDamage 2, losing 1 in each of
        // two frames gives no pulse.
        lastHealth_ = ph->curHealth;
    }
    if (PauseMenu* pm = pauseMenu_.get()) {
        // Several kills in one frame give a single pulse.
        if (lastKills_ >= 0 && pm->totalKillCount > lastKills_) engine::Haptics::Pulse(killStrength, killSeconds);
        lastKills_ = pm->totalKillCount;
    }
}

}  // namespace game
