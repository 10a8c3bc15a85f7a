#pragma once
// Item: a pickup lying in the level (an ammunition box or cash dropped by a zombie, a health kit
// placed in the level). When the player walks into its trigger it heals, refills the reserve of
// both equipped firearms and/or pays cash, then goes.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Collider;
}

namespace game {

class Item : public engine::Component {
public:
    engine::Ref<engine::GameObject> GameController;  // found at start: holder of SaveData and PlayerStats
    bool healthKit = false;                          // heals the player 30 health points
    bool ammoBox = false;                            // one clip's worth of reserve for each equipped firearm
    bool cash = false;                               // pays cashIncreaseLow .. cashIncreaseHigh - 1
    int cashIncreaseLow = 0;
    int cashIncreaseHigh = 0;  // one more than the largest amount

    static constexpr float kHealAmount = 30;  // health points of a health kit

    static void Describe(engine::Schema<Item>& s);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Heal(engine::GameObject& player);
    void RefillAmmo(engine::GameObject& player);
    void PayCash();
};

}  // namespace game
