#pragma once
// PickupItemText: the short "+<amount>" notice on the HUD when the player picks up cash, on the
// level's object tagged "Canvas".
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class PickupItemText : public engine::Component {
public:
    engine::Ref<engine::GameObject> pickup;  // the notice; its animation controller has the int "state"
    engine::Ref<engine::Text> pickupText;    // the notice's text

    static void Describe(engine::Schema<PickupItemText>& s);
    void Start() override;

    // Shows "+<value>" for one second of game time.
    void EnableText(int value);
    engine::Routine DisableText();

    // The notice's animation state: 1 while shown, 0 once hidden (its animator's "state" when it
    // has one).
    int noticeState() const;

private:
    void SetNoticeState(int state);
    int noticeState_ = 0;
};

}  // namespace game
