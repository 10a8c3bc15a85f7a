#pragma once
// TutorialObject: a one-off trigger of the tutorial. Kind 0 marks a spot: the first time the
// player walks into this object's trigger volume its calls run (anyone else walking in is
// ignored). Kind 1 marks a zombie: it sits beside the zombie's Enemy and runs its calls once, the
// first frame that zombie's health is 0 or less. Either way it never fires again.
#include "engine/core/component.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace engine {
class Collider;
}

namespace game {

class TutorialObject : public engine::Component {
public:
    static constexpr int kPlayerEnters = 0;
    static constexpr int kZombieDies = 1;

    int objectNum = kPlayerEnters;  // what fires it: 0 the player walks in, 1 the zombie here dies
    bool activated = false;         // it has fired
    engine::ActionList tutEvent;    // the calls run when it fires

    static void Describe(engine::Schema<TutorialObject>& s);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A dead zombie's body can be removed in the frame it fell: the kill still counts.
    void OnDestroy() override;

private:
    void CheckZombie();
    void Fire();
};

}  // namespace game
