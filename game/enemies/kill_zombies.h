#pragma once
// KillZombies: a helper for viewing scenes. `delay` seconds after it starts, every zombie (object
// tagged "Enemy") has its health taken to 0, so each dies the way a shot one does: its Die turns it
// into a ragdoll, counts it and removes it later; bloaters burst. No game scene carries it.
//
//   {"type": "KillZombies", "delay": 0.5}
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace game {

class KillZombies : public engine::Component {
public:
    float delay = 0.5f;  // seconds of game time, >= 0

    static void Describe(engine::Schema<KillZombies>& s);
    void Start() override;
    engine::Routine Kill();
};

}  // namespace game
