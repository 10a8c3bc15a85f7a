// Materials by name and inline, their errors, per-renderer copies; scene render settings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/validate.h"
#include "engine/render/procedural_textures.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::RenderWorld;

// Two renderers naming the same file must end up with one Material object, so pointers are
// compared rather than values. The second half relies on that sharing: changes made through A are
// judged by what B still shows.
TEST(Materials, ReadByNameOrInlineAndShared) {
    RenderWorld rw(EngineOptions::Backend::Null, 64, 64);
    std::filesystem::create_directories(rw.world().assetsDir() / "materials");
    std::ofstream(rw.world().assetsDir() / "materials" / "rust.json") << R"({"color": "#804020", "texture": "metal"})";
    rw.world().WriteScene("S", R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "material": "rust"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "rust"}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "material": {"color": [0, 1, 0], "transparency": 0.5}}]},
        {"name": "D", "components": [{"type": "MeshRenderer"}]}
    ]})");
    ASSERT_TRUE(rw.world().LoadScene("S"));
    EXPECT_TRUE(rw.world().logLines().empty()) << rw.world().logLines().front();
    auto* a = rw.engine().Find("A")->GetComponent<MeshRenderer>();
    auto* b = rw.engine().Find("B")->GetComponent<MeshRenderer>();
    auto* c = rw.engine().Find("C")->GetComponent<MeshRenderer>();
    auto* d = rw.engine().Find("D")->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->material.ptr, b->material.ptr);
    EXPECT_EQ(a->sharedMaterial().texture, MaterialTexture::Metal);
    // 0x80 is 128, so red is about 0.502. The tolerance of 1e-3 is smaller than one 8-bit step
    // (1/255, about 0.0039), so a neighbouring value would fail.
    EXPECT_NEAR(a->sharedMaterial().color.r, 128 / 255.f, 1e-3);
    EXPECT_TRUE(c->sharedMaterial().transparent());
    EXPECT_NEAR(c->sharedMaterial().opacity(), 0.5f, 1e-6);
    // The addresses are compared, so a renderer without a material key must use the one shared
    // default object, not an equal copy of it.
    EXPECT_EQ(&d->sharedMaterial(), DefaultMaterial().get());

    // A tint makes a copy for this renderer only; a swap shares again.
    a->SetColor({1, 0, 0, 1});
    EXPECT_NE(a->material.ptr, b->material.ptr);
    EXPECT_NEAR(b->sharedMaterial().color.r, 128 / 255.f, 1e-3);
    // GetMaterial must hand back the copy that SetColor made. Had it started again from the shared
    // rust material, the red tint would be gone in the next check.
    a->GetMaterial().emission = {1, 1, 1, 1};
    EXPECT_EQ(a->sharedMaterial().color, (Color{1, 0, 0, 1})) << "the same copy is reused";
    a->SetMaterial(b->material);
    EXPECT_EQ(a->material.ptr, b->material.ptr);
    a->SetColor({0, 0, 1, 1});
    EXPECT_NEAR(b->sharedMaterial().color.b, 32 / 255.f, 1e-3) << "a fresh copy after the swap";
}

// The scene is written but not loaded: ValidateContent goes through the files itself and returns
// its findings as a list, so one call covers both the scene and the material file.
TEST(Materials, ContentErrorsNameTheFileAndPlace) {
    RenderWorld rw(EngineOptions::Backend::Null, 64, 64);
    std::filesystem::create_directories(rw.world().assetsDir() / "materials");
    std::ofstream(rw.world().assetsDir() / "materials" / "bad.json") << R"({"texture": "marble", "textureScale": 0})";
    rw.world().WriteScene("S", R"({"settings": {"render": {"fogStart": 50, "fogEnd": 20, "ambiant": [1, 1, 1]}},
      "objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "material": "missing"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "material": 7}]}
    ]})");
    const auto errors = ValidateContent();
    // A substring match lets a check give just the file, the JSON path and the start of the
    // message. One matching error is enough, and neither the order nor the total number matters.
    auto has = [&](const std::string& text) {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("scenes/S.json: /objects/0/components/0/material: material 'missing'"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("scenes/S.json: /objects/1/components/0/material"));
    EXPECT_TRUE(has("colour"));
    EXPECT_TRUE(has("scenes/S.json: /objects/2/components/0/material: expected a material name"));
    EXPECT_TRUE(has("materials/bad.json: /texture: unknown value 'marble'"));
    EXPECT_TRUE(has("materials/bad.json: /textureScale: must be above 0"));
    EXPECT_TRUE(has("scenes/S.json: /settings/render/fogEnd: must be beyond fogStart"));
    EXPECT_TRUE(has("ambiant"));
}

TEST(RenderSettings, ComeFromTheSceneAndResetOnTheNext) {
    RenderWorld rw(EngineOptions::Backend::Null, 64, 64);
    rw.world().WriteScene(
        "Dusk", R"({"settings": {"render": {"fogColor": "#ff0000", "fogStart": 5, "fogEnd": 30}}, "objects": []})");
    rw.world().WriteScene("Plain", R"({"objects": []})");
    ASSERT_TRUE(rw.world().LoadScene("Dusk"));
    EXPECT_EQ(rw.render().settings().fogColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(rw.render().settings().fogEnd, 30);
    rw.world().Step(1);
    // The fog fits inside the draw distance of the quality level.
    QualitySettings::SetQualityLevel(0);
    rw.world().WriteScene("Far", R"({"settings": {"render": {"fogStart": 100, "fogEnd": 400}}, "objects": []})");
    ASSERT_TRUE(rw.world().LoadScene("Far"));
    rw.world().Step(1);
    // The fitted values are read from the last frame, hence the Step before this check. The
    // scene's start is 100/400, a quarter of its end, and is still a quarter after fitting: a draw
    // distance of 120 would give 30 and 120.
    EXPECT_EQ(rw.render().lastFrame().settings.fogEnd, QualityProfileFor(0).drawDistance);
    EXPECT_EQ(rw.render().lastFrame().settings.fogStart, QualityProfileFor(0).drawDistance / 4);
    ASSERT_TRUE(rw.world().LoadScene("Plain"));
    // Plain has no settings block, so the expected value comes from a default-constructed
    // RenderSettings; what Far set must not survive the load.
    EXPECT_EQ(rw.render().settings().fogEnd, RenderSettings{}.fogEnd);
}

TEST(ProceduralTextures, TileWithoutSeamsAndShowDetail) {
    for (int k = 1; k < kMaterialTextureCount; ++k) {
        const auto& px = ProceduralTexture(static_cast<MaterialTexture>(k));
        ASSERT_EQ(px.size(), static_cast<size_t>(kProceduralTextureSize * kProceduralTextureSize * 4));
        const int n = kProceduralTextureSize;
        auto at = [&](int x, int y) { return static_cast<int>(px[(static_cast<size_t>(y) * n + x) * 4]); };
        int lo = 255, hi = 0;
        double edgeStep = 0, innerStep = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) lo = std::min(lo, at(x, y)), hi = std::max(hi, at(x, y));
            edgeStep += std::abs(at(n - 1, y) - at(0, y));  // across the wrap
            innerStep += std::abs(at(n / 2, y) - at(n / 2 - 1, y));
        }
        EXPECT_GT(hi - lo, 30) << "texture " << k << " has visible detail";
        // The seam is judged against an ordinary step between two neighbouring columns in the
        // middle, summed over the same n rows. The extra 4 * n allows four levels a row, so a
        // texture that is flat in the middle, with innerStep 0, still passes if its seam averages
        // less than 4.
        EXPECT_LT(edgeStep, innerStep * 3 + 4 * n) << "texture " << k << " wraps smoothly";
    }
}

}  // namespace
