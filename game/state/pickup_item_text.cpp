#include "game/state/pickup_item_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

void PickupItemText::Describe(engine::Schema<PickupItemText>& s) {
    s.Field("pickup", &PickupItemText::pickup)
        .Field("pickupText", &PickupItemText::pickupText)
        .Method("EnableText", &PickupItemText::EnableText)
        .Method("DisableText", &PickupItemText::DisableText);
}

void PickupItemText::Start() {
    if (pickup) pickup->SetActive(false);
}

void PickupItemText::EnableText(int value) {
    if (engine::Text* t = pickupText.get()) {
        // Appended rather than "+" + to_string(...): GCC 12 warns falsely about the latter.
        std::string line(1, '+');
        line += std::to_string(value);
        t->text = line;
    }
    if (pickup) pickup->SetActive(true);
    SetNoticeState(1);
    // Each pickup starts its own timer; the first to end hides the notice.
    StartRoutine(DisableText());
}

engine::Routine PickupItemText::DisableText() {
    co_await engine::WaitSeconds(1);
    SetNoticeState(0);
    if (pickup) pickup->SetActive(false);
}

void PickupItemText::SetNoticeState(int state) {
    noticeState_ = state;
    // The animation controller of `pickup` plays the notice from this "state" parameter once the
    // animation module is in; until then the notice simply shows and hides.
}

}  // namespace game
