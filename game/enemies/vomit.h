#pragma once
// Vomit: on a spawned vomit stream; hurts the player 10 health per second while within 4 m of it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class Vomit : public engine::Component {
public:
    static void Describe(engine::Schema<Vomit>& s);
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> target;  // the player
};

}  // namespace game
