// Contents:
//   scene geometry: a scene's static colliders as one triangle mesh (CollectSceneGeometry)
//   Recast: the bake key, one tile's pipeline (BakeTile), the tiled bake (Bake), a scene's bake
//   through the cache (BakeScene), the levels baked into a folder (BakeLevels)

#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/scene_flatten.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/navigation/detour_support.h"
#include "engine/navigation/nav_mesh_cache.h"

namespace engine {
namespace {

// ---- scene geometry ------------------------------------------------------------------------

// Collider values with the physics layer's defaults. A malformed value keeps its default: the
// physics loader reports it against the same file and path when the scene is built.
template <class T>
T Value(const Json& c, const char* key, T fallback) {
    // Reads into a copy under a context of its own. A failed read may leave v half written, so the
    // fallback is returned, not v.
    auto it = c.find(key);
    if (it == c.end()) return fallback;
    ReadContext quiet("");
    T v = fallback;
    ReadValue(*it, v, quiet);
    return quiet.ok() ? v : fallback;
}

// Builds the collider as a mesh around its own origin and puts centre and direction into local,
// which the caller multiplies onto the object's transform. False means the collider adds nothing:
// an unknown type, or a MeshCollider without a readable mesh.
bool ColliderShape(const Json& c, const std::string& type, MeshData& mesh, Matrix4& local) {
    const Vector3 center = Value(c, "center", Vector3(0));
    local = glm::translate(Matrix4(1), center);
    MeshSpec desc;
    if (type == "BoxCollider") {
        desc.shape = MeshShape::Box;
        desc.size = Value(c, "size", Vector3(1));
    } else if (type == "SphereCollider") {
        const float r = std::max(0.f, Value(c, "radius", 0.5f));
        desc.shape = MeshShape::Sphere;
        desc.size = Vector3(2 * r);
    } else if (type == "CapsuleCollider") {
        const float r = std::max(0.f, Value(c, "radius", 0.5f));
        // A capsule is at least as tall as its two caps: radius 0.5 with height 0.6 gives 1.
        const float h = std::max(2 * r, Value(c, "height", 2.f));
        desc.shape = MeshShape::Capsule;
        desc.size = {2 * r, h, 2 * r};
        // The mesh's long axis is y; turn it onto x or z.
        const int dir = Value(c, "direction", 1);
        // Multiplied on the right, the turn happens before the shift to the centre, so the capsule
        // spins in place. Direction 1 needs no turn.
        if (dir == 0) local = local * glm::mat4_cast(math::AngleAxis(90, math::kForward));
        if (dir == 2) local = local * glm::mat4_cast(math::AngleAxis(90, math::kRight));
    } else if (type == "MeshCollider") {
        auto it = c.find("mesh");
        if (it == c.end() || !it->is_object()) return false;
        ReadContext quiet("");
        SchemaOf<MeshSpec>().ReadFields(&desc, *it, quiet);
        if (!quiet.ok()) return false;
    } else {
        return false;
    }
    mesh = BuildMesh(desc);
    return true;
}

// ---- Recast --------------------------------------------------------------------------------

class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// The free function is a template argument, so the deleter has no state, and the pointers below
// release Recast's objects with the matching call on early returns too.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A grid this large (cells per side, squared) would take hundreds of megabytes to bake: no level
// of a phone game needs it, so it is refused with a message instead.
constexpr long kMaxCells = 2048L * 2048L;

// Does one FNV-1a step per byte, xor and then multiply. h carries over from call to call, so the
// order of the calls is part of the result.
void HashBytes(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

MeshData NavMeshBuilder::CollectSceneGeometry(const SceneDocument& doc, std::vector<std::string>* errors) {
    MeshData out;
    // Objects come parents first, so a parent's "has a body" is known when its children arrive.
    // Paths may repeat among siblings; the latest visit of a path is the parent of what follows.
    std::unordered_map<std::string, bool> moving;
    std::vector<std::string> flattenErrors;
    FlattenScene(
        doc,
        [&](const FlatObject& o) {
            const size_t slash = o.path.rfind('/');
            // A body moves its whole subtree, so children take the mark over from the parent's
            // path: with a Rigidbody on Cart, Cart/Wheel is left out too, and so is Cart/Wheel/Hub
            // through Cart/Wheel.
            bool inBody = o.Has("Rigidbody");
            if (!inBody && slash != std::string::npos) {
                auto it = moving.find(o.path.substr(0, slash));
                inBody = it != moving.end() && it->second;
            }
            // Stored before the return below, because the children of a skipped object look it up
            // as well.
            moving[o.path] = inBody;
            if (inBody || !o.activeInHierarchy) return;
            for (const Json* c : o.components) {
                auto type = c->find("type");
                if (type == c->end() || !type->is_string()) continue;
                // A disabled collider or a trigger blocks nobody, so it is neither ground nor
                // wall.
                if (!Value(*c, "enabled", true) || Value(*c, "isTrigger", false)) continue;
                MeshData shape;
                Matrix4 local(1);
                if (!ColliderShape(*c, type->get<std::string>(), shape, local)) continue;
                out.Append(shape, o.localToWorld * local);
            }
        },
        &flattenErrors);
    if (errors)
        for (auto& e : flattenErrors) errors->push_back(doc.file + ": " + e);
    return out;
}

// Fingerprint of a bake's inputs: the bake's version, the settings and the triangles. BakeScene
// asks the cache for a mesh with this key, so a new setting that affects the bake must be hashed
// here too, or an outdated mesh would still match.
uint64_t NavMeshBuilder::Key(const MeshData& g, const NavMeshSettings& s) {
    uint64_t h = 1469598103934665603ull;
    const uint32_t version = DT_NAVMESH_VERSION * 1000 + 1;  // bump the last digit when the bake changes
    HashBytes(h, &version, sizeof version);
    // Copied into a plain array, as hashing the struct itself could take in padding bytes of no
    // fixed value.
    const float values[] = {s.agentRadius,   s.agentHeight,  s.agentClimb,           s.agentSlope,
                            s.cellSize,      s.cellHeight,   s.minRegionArea,        s.mergeRegionArea,
                            s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError};
    HashBytes(h, values, sizeof values);
    const float tile = s.tileSize;
    HashBytes(h, &tile, sizeof tile);
    const int partition = static_cast<int>(s.partition);
    HashBytes(h, &partition, sizeof partition);
    HashBytes(h, g.positions.data(), g.positions.size() * sizeof(Vector3));
    HashBytes(h, g.indices.data(), g.indices.size() * sizeof(uint32_t));
    return h;
}

namespace {

// One tile of the grid: its Recast pipeline from triangles to a Detour tile.
struct TileJob {
    int tx = 0, tz = 0;
    std::vector<unsigned char> data;  // empty: nothing walkable here
    int polygons = 0;
    std::string error;
};

// Ends in one of three ways: job.error is set, job.data holds a tile, or both stay empty because
// nothing is walkable. Only job is written to, so several threads can share the other arguments.
void BakeTile(const rcConfig& base, const float* verts, int nverts, const std::vector<int>& allTris,
              const std::vector<Bounds>& triBounds, const NavMeshSettings& s, TileJob& job) {
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // The tile plus a border wide enough that walls just outside it still erode its edge.
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Example with 64 cells of 0.25 m and a border of 5 cells: a tile is 16 m and the pad 1.25 m,
    // so tile 1 runs from 14.75 to 33.25 m past the corner, which is 74 cells. The y range stays
    // that of the whole level.
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(job.tx) * tileWorld - pad;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(job.tz) * tileWorld - pad;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(job.tx + 1) * tileWorld + pad;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(job.tz + 1) * tileWorld + pad;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;

    std::vector<int> tris;
    for (size_t t = 0; t < triBounds.size(); ++t) {
        const Bounds& b = triBounds[t];
        // Compares boxes in x and z only, border included, so a triangle goes into each tile it
        // may touch.
        if (b.max.x < cfg.bmin[0] || b.min.x > cfg.bmax[0] || b.max.z < cfg.bmin[2] || b.min.z > cfg.bmax[2]) continue;
        tris.insert(tris.end(), allTris.begin() + static_cast<long>(3 * t),
                    allTris.begin() + static_cast<long>(3 * t + 3));
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    if (ntris == 0) return;

    BakeContext ctx;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        job.error = "out of memory for the height field";
        return;
    }
    // Only triangles within the slope limit get marked walkable. Steeper ones keep the null area
    // but are rasterized all the same, since they still block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb)) {
        job.error = "rasterizing failed: " + ctx.errors;
        return;
    }
    // Kerbs up to the climb height are walked over; ledges and low ceilings are not walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    // This has to follow the kerb filter, which makes spans walkable again and would otherwise
    // undo part of the ledge filter's work.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        job.error = "compacting failed: " + ctx.errors;
        return;
    }
    // The compact field stands on its own from here. Freeing the height field now keeps the peak
    // memory down while several tiles are in work.
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        job.error = "eroding failed: " + ctx.errors;
        return;
    }
    bool regions = false;
    // Watershed partitioning reads the distance field, so that must be built first; the monotone
    // one does without it.
    if (s.partition == NavMeshPartition::Watershed)
        regions = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    else regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) {
        job.error = "building regions failed: " + ctx.errors;
        return;
    }
    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        job.error = "building contours failed: " + ctx.errors;
        return;
    }
    if (cset->nconts == 0) return;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        job.error = "building polygons failed: " + ctx.errors;
        return;
    }
    if (pmesh->npolys == 0) return;
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    // Samples heights from the compact field, which is why chf is freed only afterwards.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        job.error = "building height detail failed: " + ctx.errors;
        return;
    }
    chf.reset();
    cset.reset();
    // Corner indices have 16 bits, and 0xffff marks an unused one. Checked here, the failure comes
    // with a remedy, not just with the general message below.
    if (pmesh->nverts >= 0xffff) {
        job.error = "a tile has " + std::to_string(pmesh->nverts) +
                    " polygon corners, at most 65534 fit (lower tileSize)";
        return;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Read before the area is overwritten. Area 0 goes with flag bit 0, the pairing that area
        // masks rely on.
        const bool walkable = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = 0;
        pmesh->flags[i] = walkable ? nav::kWalkableFlag : 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = job.tx;
    p.tileY = job.tz;
    p.tileLayer = 0;
    // This is the polygon mesh's box, not cfg's: Recast has taken the border off it, and the
    // corners are stored relative to it.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &bytes, &size)) {
        job.error = "building the Detour tile failed";
        return;
    }
    // Copied so that the job owns plain bytes; the original came from Detour's allocator and goes
    // back through dtFree.
    job.data.assign(bytes, bytes + size);
    job.polygons = pmesh->npolys;
    dtFree(bytes);
}

}  // namespace

// Null with an empty error means there is nothing to walk on, null with a text means the bake
// failed. The steps are to filter the triangles, turn metres into cells, bake the tiles in
// parallel, then gather and check them.
std::shared_ptr<NavMeshData> NavMeshBuilder::Bake(const MeshData& geometry, const NavMeshSettings& s,
                                                  std::string& error, int maxThreads) {
    const auto start = std::chrono::steady_clock::now();
    error.clear();

    // Triangles with a bad corner (a NaN from a zero scale) are left out rather than poison the grid.
    std::vector<int> tris;
    std::vector<Bounds> triBounds;
    tris.reserve(geometry.indices.size());
    const int nverts = static_cast<int>(geometry.positions.size());
    Bounds used;
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = geometry.indices[i + k];
            if (v >= static_cast<uint32_t>(nverts)) {
                ok = false;
                break;
            }
            const Vector3& p = geometry.positions[v];
            ok = ok && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        }
        if (!ok) continue;
        Bounds b;
        b.min = b.max = geometry.positions[geometry.indices[i]];
        b.Encapsulate(geometry.positions[geometry.indices[i + 1]]);
        b.Encapsulate(geometry.positions[geometry.indices[i + 2]]);
        if (triBounds.empty()) {
            used = b;
        } else {
            used.Encapsulate(b.min);
            used.Encapsulate(b.max);
        }
        // Grows together with tris: box t belongs to the indices from 3t to 3t + 2.
        triBounds.push_back(b);
        tris.insert(tris.end(), {int(geometry.indices[i]), int(geometry.indices[i + 1]), int(geometry.indices[i + 2])});
    }
    if (triBounds.empty()) return nullptr;
    // The kept indices still refer to the full position list, so nothing is renumbered. At least
    // one triangle was kept, so there is a first position.
    const float* verts = nav::Ptr(geometry.positions[0]);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounded to the careful side: height and radius up, climb down. With cells of 0.2 m, a radius
    // of 0.5 m gives 3 cells; with a cell height of 0.3 m, a height of 2 m gives 7 and a climb of
    // 0.4 m gives 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError / s.cellSize;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A spacing under 0.9 of a cell turns the sampling off: with cells of 0.2 m the limit is 0.18,
    // so 0.1 becomes 0.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcVcopy(cfg.bmin, nav::Ptr(used.min));
    rcVcopy(cfg.bmax, nav::Ptr(used.max));
    // Room above the highest surface for its walkable span.
    cfg.bmax[1] += s.agentHeight;
    int gridW = 0, gridH = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridW, &gridH);
    if (static_cast<long>(gridW) * gridH > kMaxCells) {
        error = "the level spans " + std::to_string(gridW) + " x " + std::to_string(gridH) + " cells of " +
                std::to_string(cfg.cs) + " m; at most " + std::to_string(kMaxCells) +
                " cells can be baked (raise cellSize)";
        return nullptr;
    }
    // Tiles: one for a small level, else squares of tileSize metres baked side by side.
    const int tileCells = s.tileSize > 0 ? std::max(16, static_cast<int>(std::ceil(s.tileSize / s.cellSize)))
                                         : std::max(gridW, gridH);
    // Rounded up so that the far edge is covered: 200 by 120 cells in tiles of 64 give 4 by 2.
    // With no tile size set, tileCells is the longer side, and one tile holds it all.
    const int tilesX = (gridW + tileCells - 1) / tileCells, tilesZ = (gridH + tileCells - 1) / tileCells;
    cfg.tileSize = tileCells;
    // Neighbouring tiles need the border so that erosion sees the same walls on both sides of a
    // seam; a lone tile has no seam.
    cfg.borderSize = tilesX * tilesZ > 1 ? cfg.walkableRadius + 3 : 0;

    std::vector<TileJob> jobs;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            TileJob j;
            j.tx = x;
            j.tz = z;
            jobs.push_back(std::move(j));
        }
    int threads = maxThreads > 0 ? maxThreads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which the clamp turns into 1. No more than four threads
    // work, and no more than there are tiles.
    threads = std::clamp(threads, 1, std::min(4, static_cast<int>(jobs.size())));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread, and jobs keeps its size meanwhile, so
        // no lock is needed.
        for (size_t i; (i = next++) < jobs.size();) BakeTile(cfg, verts, nverts, tris, triBounds, s, jobs[i]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    auto data = std::make_shared<NavMeshData>();
    for (TileJob& j : jobs) {
        // Jobs are read in grid order, so the error reported does not depend on which thread
        // finished first.
        if (!j.error.empty()) {
            error = j.error;
            if (jobs.size() > 1) error += " (tile " + std::to_string(j.tx) + ", " + std::to_string(j.tz) + ")";
            return nullptr;
        }
        if (j.data.empty()) continue;
        data->maxPolygonsPerTile = std::max(data->maxPolygonsPerTile, j.polygons);
        data->tiles.push_back(std::move(j.data));
    }
    if (data->tiles.empty()) return nullptr;  // nothing walkable
    // Origin and tile size must match the grid the tiles were cut from. A tileSize of 10 m with
    // 0.3 m cells became 34 cells, so 10.2 m is stored.
    data->origin = nav::Vec(cfg.bmin);
    data->tileSize = static_cast<float>(tileCells) * cfg.cs;
    data->maxTiles = tilesX * tilesZ;
    // A polygon reference holds the tile and the polygon in 22 bits (the rest tells stale
    // references apart).
    int tileBits = 0, polyBits = 0;
    while ((1 << tileBits) < data->maxTiles) ++tileBits;
    while ((1 << polyBits) < data->maxPolygonsPerTile) ++polyBits;
    // 100 tiles need 7 bits and 3000 polygons 12, together 19, which fits; 300 tiles and 10000
    // polygons need 9 + 14 = 23 and are refused.
    if (tileBits + polyBits > 22) {
        error = std::to_string(data->maxTiles) + " tiles of up to " + std::to_string(data->maxPolygonsPerTile) +
                " polygons do not fit the mesh's references (raise tileSize or cellSize)";
        return nullptr;
    }
    data->settings = s;
    // Taken over the full geometry, dropped triangles included, so that it equals the key
    // BakeScene works out before baking.
    data->key = Key(geometry, s);
    if (!nav::InspectTiles(data->tiles, data->polygonCount, data->bounds)) {
        error = "a Detour tile came out malformed";
        return nullptr;
    }
    data->bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return data;
}

// Looks for a stored mesh with the right key and bakes only if none loads. The result is null for
// a scene without collider geometry, without walkable ground or with a failed bake; only the last
// is logged as an error.
std::shared_ptr<NavMeshData> NavMeshBuilder::BakeScene(const SceneDocument& doc, const std::string& cacheFolder,
                                                       bool useShipped) {
    std::vector<std::string> errors;
    const NavMeshSettings settings = NavMeshSettings::FromScene(doc, errors);
    auto geometry = std::make_shared<MeshData>(CollectSceneGeometry(doc, &errors));
    for (const auto& e : errors) Log::Error("navigation", e);
    if (geometry->indices.empty()) return nullptr;  // a menu or loading screen: nothing to walk on

    const uint64_t key = Key(*geometry, settings);
    const std::string file = cacheFolder.empty() ? std::string() : NavMeshCache::FileFor(cacheFolder, doc.name);
    // The player's cache first, then the mesh shipped with the game (an asset).
    for (const bool shipped : {false, true}) {
        if (file.empty() || (shipped && !useShipped)) continue;
        const auto start = std::chrono::steady_clock::now();
        // A new object for each try, so a load that failed halfway leaves nothing behind. The
        // reason in why is dropped, since the next place or a bake takes over.
        auto data = std::make_shared<NavMeshData>();
        std::string why;
        if (shipped ? NavMeshCache::LoadShipped(doc.name, key, *data, why)
                    : NavMeshCache::Load(file, key, *data, why)) {
            data->settings = settings;
            data->key = key;
            data->fromCache = true;
            data->source = geometry;
            data->bakeMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            return data;
        }
    }

    std::string error;
    auto data = NavMeshBuilder::Bake(*geometry, settings, error);
    if (!data) {
        if (!error.empty()) Log::Error("navigation", doc.file + ": baking the navigation mesh failed: " + error);
        else Log::Info("navigation", doc.file + ": no walkable ground among the static colliders");
        return nullptr;
    }
    data->source = geometry;
    // A mesh that cannot be stored is still used, at the price of a warning.
    if (!file.empty()) {
        std::string storeError;
        if (!NavMeshCache::Store(file, *data, storeError))
            Log::Warning("navigation", "cannot cache the mesh of " + doc.file + ": " + storeError);
    }
    return data;
}

// Returns the number of levels, or -1 with error set at the first failure; no matching scene gives
// 0. A mesh that loads from the folder under the current key counts without a new bake.
int NavMeshBuilder::BakeLevels(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = "no folder to bake into";
        return -1;
    }
    auto isLevel = [](std::string_view name) {
        constexpr std::string_view kPrefix = "Level";
        // At least one digit and nothing else must follow the prefix: Level12 passes, Level and
        // Level2b do not.
        if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
        for (char c : name.substr(kPrefix.size()))
            if (c < '0' || c > '9') return false;
        return true;
    };
    std::vector<std::string> names;
    for (const std::string& name : AssetNamesIn("scenes"))
        if (isLevel(name)) names.push_back(name);
    for (const std::string& name : names) {
        SceneDocument doc;
        if (!SceneManager::ReadDocument(name, doc, error)) {
            error = doc.file + ": " + error;
            return -1;
        }
        // The build's bake is the shipped mesh itself: never read back from the shipped folder.
        auto data = BakeScene(doc, folder, false);
        // BakeScene only warns when storing fails, so the file itself is looked for as well.
        if (!data || !fs::exists(NavMeshCache::FileFor(folder, name))) {
            error = doc.file + ": no navigation mesh baked or stored (see the log)";
            return -1;
        }
    }
    return static_cast<int>(names.size());
}

}  // namespace engine
