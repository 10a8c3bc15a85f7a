#pragma once
// How a surface looks: a colour, an optional procedural texture, emission and transparency.
//
// Wherever a material is named (a renderer's "material", a component's Asset<Material> field) it is
// either the name of a file assets/materials/<name>.json holding the fields below, shared by every
// user, or the fields inline as an object:
//   "material": "zombie_skin"
//   "material": {"color": "#5d6b4a", "texture": "skin", "textureScale": 2}
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {

// Procedural detail textures, generated once on the CPU and multiplied with the colour.
enum class MaterialTexture { None, Noise, Planks, Bricks, Metal, Skin };
inline constexpr int kMaterialTextureCount = 6;

template <>
struct EnumNames<MaterialTexture> {
    static constexpr std::pair<std::string_view, MaterialTexture> values[] = {
        {"none", MaterialTexture::None},     {"noise", MaterialTexture::Noise}, {"planks", MaterialTexture::Planks},
        {"bricks", MaterialTexture::Bricks}, {"metal", MaterialTexture::Metal}, {"skin", MaterialTexture::Skin}};
};

struct Material {
    Color color{1, 1, 1, 1};  // albedo; its alpha multiplies the opacity
    MaterialTexture texture = MaterialTexture::None;
    float textureScale = 1;      // texture repeats per metre, > 0
    Color emission{0, 0, 0, 1};  // light given off (rgb, added after lighting), 0..
    float transparency = 0;      // 0 opaque .. 1 invisible; above 0 the surface blends

    static void Describe(Schema<Material>& s);

    float opacity() const { return math::Clamp01(color.a * (1 - transparency)); }
    bool transparent() const { return opacity() < 0.999f; }
};

// The white material of renderers that name none.
std::shared_ptr<Material> DefaultMaterial();

// Materials read by name or inline (see above); beats the generic Asset<T> reader.
void ReadValue(const Json& j, Asset<Material>& v, ReadContext& c);

// The "material" asset kind (assets/materials/*.json); called by RegisterEngine.
void RegisterMaterialLoader();

}  // namespace engine
