#pragma once
// A brief local light: a muzzle flash lighting the hands, the gun and the walls near it. The
// renderer uses the brightest enabled one on an active object (one at a time is all the game needs:
// flashes last a few frames), lighting surfaces within `range` with a falloff to nothing at its edge;
// no shadows.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

class PointLight : public Component {
public:
    Color color{1.f, 0.8f, 0.5f, 1};
    float intensity = 2;  // multiplier, 0..8
    float range = 4;      // metres, > 0

    static void Describe(Schema<PointLight>& s);
    // The brightest one of the current engine now, or null.
    static PointLight* brightest();

    void OnEnable() override;
    void OnDisable() override;
    ~PointLight() override;

    int listSlot_ = -1;  // render system bookkeeping
};

}  // namespace engine
