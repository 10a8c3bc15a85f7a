/*
 * Turns JSON into materials, either from an object written inline or from a named file. Both
 * routes fill a Material through its schema and then run CheckRanges. ReadValue passes names to
 * Assets::Load, so RegisterMaterialLoader has to run before the first named material is read.
 * Inline mistakes go straight to the caller's ReadContext, while the loader gathers them in its
 * own context and folds them into one error string.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/data/asset_folders.h"

namespace engine {

void Material::Describe(Schema<Material>& s) {
    s.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("emission", &Material::emission)
        .Field("transparency", &Material::transparency);
}

std::shared_ptr<Material> DefaultMaterial() {
    // Every caller gets this same instance, so a change made through one pointer shows up for all
    // of them.
    static const auto m = std::make_shared<Material>();
    return m;
}

namespace {
void CheckRanges(const Material& m, ReadContext& c) {
    // Written as a negation so that NaN is rejected too; `textureScale <= 0` would let it through.
    if (!(m.textureScale > 0)) {
        ReadContext::Segment seg(c, "textureScale");
        c.Error("must be above 0");
    }
    if (m.transparency < 0 || m.transparency > 1) {
        ReadContext::Segment seg(c, "transparency");
        c.Error("must be within 0..1");
    }
}
}  // namespace

void ReadValue(const Json& j, Asset<Material>& v, ReadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (j.is_object()) {
        // Each inline object makes its own Material, shared with no other reader. It is assigned
        // even when fields were bad; the errors are only recorded in `c`.
        auto m = std::make_shared<Material>();
        SchemaOf<Material>().ReadFields(m.get(), j, c);
        CheckRanges(*m, c);
        // A name left from an earlier read would otherwise sit beside a material that did not come
        // from that file.
        v.name.clear();
        v.ptr = std::move(m);
        return;
    }
    if (!j.is_string()) {
        c.Error("expected a material name or a material object, found " + std::string(j.type_name()));
        return;
    }
    v.name = j.get<std::string>();
    // An empty name means the same as null: no material, and no error.
    if (v.name.empty()) {
        v = {};
        return;
    }
    std::string error;
    // On failure the name stays set while the pointer is null.
    v.ptr = Assets::Load<Material>(v.name, error);
    if (!v.ptr) c.Error("material '" + v.name + "': " + error);
}

void RegisterMaterialLoader() {
    Assets::RegisterLoader<Material>("material",
                                     [](const std::string& name, std::string& error) -> std::shared_ptr<Material> {
                                         // Tested before the path is built, and on the plain
                                         // substring, so a name such as "a..b" is refused as well.
                                         if (name.find("..") != std::string::npos) {
                                             error = "material names stay inside the materials folder";
                                             return nullptr;
                                         }
                                         const std::string file = "materials/" + name + ".json";
                                         std::string text, readError;
                                         switch (AssetFolders::Read(file, text, readError)) {
                                             case AssetReader::Status::Ok: break;
                                             case AssetReader::Status::NotFound:
                                                 error = "no material file " + file;
                                                 return nullptr;
                                             case AssetReader::Status::Failed: error = readError; return nullptr;
                                         }
                                         Json j;
                                         if (std::string parseError; !json::Parse(text, j, parseError)) {
                                             error = file + ": " + parseError;
                                             return nullptr;
                                         }
                                         ReadContext ctx("materials/" + name + ".json");
                                         auto m = std::make_shared<Material>();
                                         if (!j.is_object()) {
                                             ctx.Error("a material file holds one object of material fields");
                                         } else {
                                             SchemaOf<Material>().ReadFields(m.get(), j, ctx);
                                             CheckRanges(*m, ctx);
                                         }
                                         // Any field error rejects the whole file, unlike the
                                         // inline route. Messages are joined with "; ", so a file
                                         // with textureScale 0 and transparency 2 reports both at
                                         // once.
                                         if (!ctx.ok()) {
                                             for (const auto& e : ctx.errors())
                                                 error += (error.empty() ? "" : "; ") + e;
                                             return nullptr;
                                         }
                                         return m;
                                     });
}

}  // namespace engine
