#include "game/enemies/random_material.h"

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void RandomMaterial::Describe(engine::Schema<RandomMaterial>& s) {
    s.Field("materialRenderer", &RandomMaterial::materialRenderer)
        .Field("material1", &RandomMaterial::material1)
        .Field("material2", &RandomMaterial::material2);
}

void RandomMaterial::Awake() {
    // One draw for the whole body: a zombie never wears two skins.
    const engine::Asset<engine::Material>& skin = engine::Random::Range(0, 2) == 1 ? material2 : material1;
    for (auto& ref : materialRenderer)
        if (engine::MeshRenderer* r = ref.get()) r->SetMaterial(skin);
}

}  // namespace game
