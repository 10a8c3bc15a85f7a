/*
 * When a level starts, points the cash text of the PlayerStats on the "GameController" object at
 * this level's text, if num is 0. Without that object or component nothing happens.
 */
#include "game/state/assaign_text.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/state/player_stats.h"

namespace game {

void AssaignText::Describe(engine::Schema<AssaignText>& s) {
    s.Field("num", &AssaignText::num).Field("assaignedText", &AssaignText::assaignedText);
}

void AssaignText::Start() {
    if (num != 0) return;
    engine::GameObject* controller = engine::FindWithTag("GameController");
    if (!controller) return;
    if (PlayerStats* stats = controller->GetComponent<PlayerStats>()) stats->cashValue = assaignedText;
}

}  // namespace game
