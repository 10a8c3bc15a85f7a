#pragma once
// WaterFloat: keeps an object (a crate, a barrel, a boat) from sinking below a height: each frame,
// when its world height is under WaterHeight it is put back up to it, x and z unchanged.
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

class WaterFloat : public engine::Component {
public:
    float WaterHeight = 15.5f;  // the lowest world height of the object, authored per object

    static void Describe(engine::Schema<WaterFloat>& s);
    void Update() override;
};

}  // namespace game
