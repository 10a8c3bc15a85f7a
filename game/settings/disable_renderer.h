#pragma once
// DisableRenderer: a marker the level designer can see while laying out a level (a spawn point, a
// trigger's extent, a path node) and the player never does: at start the mesh on its own object is
// switched off. The object stays active, so its colliders, triggers and children keep working.
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

class DisableRenderer : public engine::Component {
public:
    static void Describe(engine::Schema<DisableRenderer>& s);
    void Start() override;
};

}  // namespace game
