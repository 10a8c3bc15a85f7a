#pragma once
// A baked navigation mesh as plain bytes: made on the scene loader's worker thread, handed to the
// game thread, stored in the bake cache. Immutable once made; share it with shared_ptr<const>.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

struct NavMeshData {
    // The tile grid: tiles of tileSize x tileSize metres from `origin` (x, z).
    Vector3 origin{0, 0, 0};
    float tileSize = 0;
    int maxTiles = 1;
    int maxPolygonsPerTile = 1;
    std::vector<std::vector<unsigned char>> tiles;  // Detour tiles; empty ground has none

    NavMeshSettings settings;
    uint64_t key = 0;  // hash of the source triangles and the bake settings
    Bounds bounds;     // of the walkable polygons
    int polygonCount = 0;
    bool fromCache = false;
    double bakeMilliseconds = 0;  // baking or reading the cache, collecting excluded
    // The triangles it was baked from (for the debug picture); may be null.
    std::shared_ptr<const MeshData> source;
};

}  // namespace engine
