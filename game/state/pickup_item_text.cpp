#include "game/state/pickup_item_text.h"

#include "engine/animation/animator.h"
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
    engine::GameObject* notice = pickup.get();
    engine::Animator* a = notice ? notice->GetComponent<engine::Animator>() : nullptr;
    if (!a) return;
    a->SetInteger("state", state);
    // The notice is hidden straight after "state" falls to 0, and a hidden animator stands still:
    // it takes the change now, so the next pickup plays the notice from its start again.
    if (state == 0) a->Advance(0);
}

int PickupItemText::noticeState() const {
    engine::GameObject* notice = pickup.get();
    if (engine::Animator* a = notice ? notice->GetComponent<engine::Animator>() : nullptr;
        a && a->HasParameter("state"))
        return a->GetInteger("state");
    return noticeState_;
}

}  // namespace game
