#pragma once
// RandomCloth: each optional clothing piece of a zombie is worn or not, at even odds, once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class RandomCloth : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> cloth;

    static void Describe(engine::Schema<RandomCloth>& s);
    void Start() override;
};

}  // namespace game
