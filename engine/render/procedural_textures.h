#pragma once
// The detail textures of materials, made by code (no image files): tileable greyscale-ish RGBA
// pictures that multiply a material's colour. One metre of surface shows one tile at textureScale 1.
#include <cstdint>
#include <vector>

#include "engine/render/material.h"

namespace engine {

inline constexpr int kProceduralTextureSize = 128;  // pixels per side

// RGBA8, rows from the top, kProceduralTextureSize squared; deterministic, cached after the first call.
const std::vector<uint8_t>& ProceduralTexture(MaterialTexture kind);

// The water's ripple map: RGBA8, kProceduralTextureSize squared, tileable; r and g hold the
// surface's slope along x and z (0.5 flat, 0 and 1 the steepest), b its height. Cached.
const std::vector<uint8_t>& RippleTexture();

}  // namespace engine
