#pragma once
// FireButton: marks the fire button and names its background picture; it has no behaviour.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class FireButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> background;

    static void Describe(engine::Schema<FireButton>& s) { s.Field("background", &FireButton::background); }
};

}  // namespace game
