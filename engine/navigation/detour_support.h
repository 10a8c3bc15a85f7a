#pragma once
// Private to engine/navigation: the glue between our types and Recast/Detour. Nothing outside this
// folder includes it, so game code never sees a Detour type.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_data.h"

namespace engine::nav {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Detour reads our vectors as float[3]");

inline const float* Ptr(const Vector3& v) { return &v.x; }
inline float* Ptr(Vector3& v) { return &v.x; }
inline Vector3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

// Poly flags carry one bit per area (area 0 = bit 0), so an area mask is a filter's include flags.
constexpr unsigned short kWalkableFlag = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

// Checks that the counts in a tile's header describe exactly the bytes there are (Detour trusts
// them blindly) and reads the polygon count and the bounds of its vertices.
bool InspectTile(const std::vector<unsigned char>& tile, int& polygonCount, Bounds& bounds);

// Checks every tile and sums up the polygon count and bounds; false if any tile is malformed.
bool InspectTiles(const std::vector<std::vector<unsigned char>>& tiles, int& polygonCount, Bounds& bounds);

// A Detour mesh owning copies of the data's tiles; null if Detour refuses them.
NavMeshPtr LoadTiles(const NavMeshData& data);

// Each tile that holds data, in Detour's tile order: fn(const dtMeshTile&).
template <class Fn>
void ForEachTile(const dtNavMesh& mesh, Fn&& fn) {
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh.getTile(t); tile && tile->header) fn(*tile);
}

// Each walkable polygon of a tile (off-mesh connections are polygons too, of another type):
// fn(index in the tile, polygon).
template <class Fn>
void ForEachGroundPolygon(const dtMeshTile& tile, Fn&& fn) {
    for (int i = 0; i < tile.header->polyCount; ++i)
        if (tile.polys[i].getType() == DT_POLYTYPE_GROUND) fn(i, tile.polys[i]);
}

// The walkable surface of a ground polygon (`i` of `tile`) as its height-detail triangles:
// fn(a, b, c) for each. A detail triangle names its corners by index: below the polygon's own
// vertex count one of the polygon's corners, above it one of the detail vertices added for height.
template <class Fn>
void ForEachDetailTriangle(const dtMeshTile& tile, int i, Fn&& fn) {
    const dtPoly& poly = tile.polys[i];
    const dtPolyDetail& pd = tile.detailMeshes[i];
    const auto corner = [&](unsigned char k) {
        return Vec(k < poly.vertCount ? &tile.verts[poly.verts[k] * 3]
                                      : &tile.detailVerts[(pd.vertBase + k - poly.vertCount) * 3]);
    };
    for (int j = 0; j < pd.triCount; ++j) {
        const unsigned char* tri = &tile.detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
        fn(corner(tri[0]), corner(tri[1]), corner(tri[2]));
    }
}

}  // namespace engine::nav
