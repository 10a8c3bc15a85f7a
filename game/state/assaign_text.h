#pragma once
// AssaignText: hands a level's HUD cash line to PlayerStats, whose object outlives the level.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class AssaignText : public engine::Component {
public:
    int num = 0;  // 0: the cash line; other values do nothing
    engine::Ref<engine::Text> assaignedText;

    static void Describe(engine::Schema<AssaignText>& s);
    void Start() override;
};

}  // namespace game
