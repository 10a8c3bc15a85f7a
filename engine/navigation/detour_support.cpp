/*
 * Checks baked Detour tiles against their own headers and turns a set of them into a live mesh.
 * InspectTiles runs InspectTile over the tiles and merges their counts and boxes, while LoadTiles
 * copies the bytes into Detour's allocator and adds them to a new mesh. LoadTiles does not run the
 * checks itself.
 */
#include "engine/navigation/detour_support.h"

#include <DetourAlloc.h>

#include <cstring>

namespace engine::nav {
namespace {
size_t Align4(size_t x) { return (x + 3) & ~size_t(3); }
void rcVcopyLike(float* out, const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
}  // namespace

bool InspectTile(const std::vector<unsigned char>& tile, int& polygonCount, Bounds& bounds) {
    // The size comes first so that the header copy stays inside the vector. Both outputs are
    // written only once the checks have passed.
    if (tile.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would become a huge size_t in the sum below.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // One term per block of a tile, each rounded up to 4 bytes on its own: 5 bytes would take 8,
    // and 8 stay 8.
    const size_t need = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * size_t(h.vertCount)) +
                        Align4(sizeof(dtPoly) * size_t(h.polyCount)) + Align4(sizeof(dtLink) * size_t(h.maxLinkCount)) +
                        Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
                        Align4(sizeof(float) * 3 * size_t(h.detailVertCount)) + Align4(4 * size_t(h.detailTriCount)) +
                        Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)) +
                        Align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
    if (need != tile.size() || h.polyCount == 0) return false;
    polygonCount = h.polyCount;
    const float* verts = reinterpret_cast<const float*>(tile.data() + Align4(sizeof(dtMeshHeader)));
    bounds = {};
    for (int i = 0; i < h.vertCount; ++i) {
        Vector3 v;
        std::memcpy(&v, verts + 3 * i, sizeof v);
        // Seeding from the first vertex keeps the box's default value out of the result.
        if (i == 0) bounds.min = bounds.max = v;
        else bounds.Encapsulate(v);
    }
    return true;
}

bool InspectTiles(const std::vector<std::vector<unsigned char>>& tiles, int& polygonCount, Bounds& bounds) {
    polygonCount = 0;
    bounds = {};
    for (size_t i = 0; i < tiles.size(); ++i) {
        int n = 0;
        Bounds b;
        // The first bad tile ends it, with the sums of the tiles before it left in the outputs. An
        // empty list passes with zero polygons.
        if (!InspectTile(tiles[i], n, b)) return false;
        polygonCount += n;
        if (i == 0) {
            bounds = b;
        } else {
            bounds.Encapsulate(b.min);
            bounds.Encapsulate(b.max);
        }
    }
    return true;
}

NavMeshPtr LoadTiles(const NavMeshData& data) {
    if (data.tiles.empty()) return nullptr;
    dtNavMeshParams params{};
    rcVcopyLike(params.orig, data.origin);
    params.tileWidth = data.tileSize;
    params.tileHeight = data.tileSize;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolygonsPerTile;
    NavMeshPtr mesh(dtAllocNavMesh());
    // On an early return the deleter frees the mesh together with the tiles added so far.
    if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
    for (const auto& tile : data.tiles) {
        // Detour keeps and frees the bytes itself, so hand it a copy from its own allocator.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!bytes) return nullptr;
        std::memcpy(bytes, tile.data(), tile.size());
        // A tile that is not added stays ours to free.
        if (dtStatusFailed(mesh->addTile(bytes, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(bytes);
            return nullptr;
        }
    }
    return mesh;
}

}  // namespace engine::nav
