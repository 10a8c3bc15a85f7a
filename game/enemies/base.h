#pragma once
// Base: on every body part of a zombie; names the zombie's root object, whose Enemy takes the damage.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class Enemy;

class Base : public engine::Component {
public:
    engine::Ref<engine::GameObject> baseParent;

    static void Describe(engine::Schema<Base>& s);

    // The Enemy on baseParent, or null.
    Enemy* enemy() const;
};

}  // namespace game
