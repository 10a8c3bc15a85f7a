#pragma once
// PlayerStats: the counters the game reads and changes in play and in the menus, beside SaveData on
// the persistent "GameController" object. Every change after loading is made to both.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class PlayerStats : public engine::Component {
public:
    int cash = 0;
    int grenadeCount = 0;  // owned; a level takes at most 5 into play
    int medkitCount = 0;   // owned; a level takes at most 5 into play
    // The current level's HUD cash line, set by its AssaignText; gone again outside the level.
    engine::Ref<engine::Text> cashValue;

    static void Describe(engine::Schema<PlayerStats>& s);
    void Update() override;
};

}  // namespace game
