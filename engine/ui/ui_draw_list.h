#pragma once
// What the UI hands the renderer each frame: screen-space triangles, already tessellated (shapes,
// fills, icons, glyphs), in drawing order. The renderer only has to draw coloured, optionally
// textured triangles with alpha blending; the null back end ignores them.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct UiVertex {
    Vector2 position;  // screen pixels, origin bottom-left, y up
    Vector2 uv;        // into the font atlas for glyphs; unused for untextured triangles
    Color color;       // straight (not premultiplied) alpha
};

enum class UiTexture : uint8_t { None, FontAtlas };

struct UiDrawCommand {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    UiTexture texture = UiTexture::None;
};

// A single-channel coverage atlas of glyphs (8 bits per pixel, row 0 at the top).
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint64_t version = 0;  // bumps when pixels change, so the renderer re-uploads
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    const FontAtlas* font = nullptr;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
