#pragma once
// A scene's look, from "settings": {"render": {...}} of its file:
//   "render": {"ambient": "#4a4d63", "ambientGround": "#2a2620", "fogColor": "#d08a5c",
//              "fogStart": 25, "fogEnd": 90, "skyTop": "#27304f", "skyHorizon": "#d08a5c",
//              "gradeTint": "#ffe8d0", "gradeSaturation": 0.9, "gradeContrast": 1.1}
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

struct SceneDocument;

struct RenderSettings {
    Color ambient{0.35f, 0.37f, 0.45f, 1};        // light from the sky on surfaces facing up
    Color ambientGround{0.18f, 0.17f, 0.16f, 1};  // ... and from the ground on those facing down
    bool fog = true;
    Color fogColor{0.55f, 0.6f, 0.7f, 1};
    float fogStart = 40;  // metres from the camera where fog begins, >= 0
    float fogEnd = 150;   // metres where it hides everything, > fogStart
    Color skyTop{0.22f, 0.35f, 0.6f, 1};
    Color skyHorizon{0.55f, 0.6f, 0.7f, 1};
    // The colour grade the post-processing stack gives this scene (no effect without the stack).
    Color gradeTint{1, 1, 1, 1};  // multiplies the tone-mapped picture
    float gradeSaturation = 1;    // 0 grey .. 2 vivid
    float gradeContrast = 1;      // 0.5 flat .. 2 hard, around the middle grey

    static void Describe(Schema<RenderSettings>& s);
};

// Reads a scene's render settings (defaults for whatever is missing); content errors go to ctx.
RenderSettings ReadRenderSettings(const SceneDocument& doc, ReadContext& ctx);

}  // namespace engine
