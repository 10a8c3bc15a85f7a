#pragma once
// RandomMaterial: one of two skins for the whole zombie, chosen at creation.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"
#include "engine/render/material.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class RandomMaterial : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> materialRenderer;  // every piece of skin
    engine::Asset<engine::Material> material1;
    engine::Asset<engine::Material> material2;

    static void Describe(engine::Schema<RandomMaterial>& s);
    void Awake() override;
};

}  // namespace game
