#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/scene_flatten.h"
#include "engine/data/scene_manager.h"
#include "engine/mesh/mesh_spec.h"
#include "engine/navigation/detour_support.h"
#include "engine/navigation/nav_mesh_cache.h"

namespace engine {
namespace {

// ---- scene geometry ------------------------------------------------------------------------

// Collider values with the physics layer's defaults. A malformed value keeps its default: the
// physics loader reports it against the same file and path when the scene is built.
template <class T>
T Value(const Json& c, const char* key, T fallback) {
    auto it = c.find(key);
    if (it == c.end()) return fallback;
    ReadContext quiet("");
    T v = fallback;
    ReadValue(*it, v, quiet);
    return quiet.ok() ? v : fallback;
}

bool ColliderShape(const Json& c, const std::string& type, MeshData& mesh, Matrix4& local) {
    const Vector3 center = Value(c, "center", Vector3(0));
    local = glm::translate(Matrix4(1), center);
    MeshSpec spec;
    if (type == "BoxCollider") {
        spec.shape = MeshShape::Box;
        spec.size = Value(c, "size", Vector3(1));
    } else if (type == "SphereCollider") {
        const float r = std::max(0.f, Value(c, "radius", 0.5f));
        spec.shape = MeshShape::Sphere;
        spec.size = Vector3(2 * r);
    } else if (type == "CapsuleCollider") {
        const float r = std::max(0.f, Value(c, "radius", 0.5f));
        const float h = std::max(2 * r, Value(c, "height", 2.f));
        spec.shape = MeshShape::Capsule;
        spec.size = {2 * r, h, 2 * r};
        // The mesh's long axis is y; turn it onto x or z.
        const int dir = Value(c, "direction", 1);
        if (dir == 0) local = local * glm::mat4_cast(math::AngleAxis(90, math::kForward));
        if (dir == 2) local = local * glm::mat4_cast(math::AngleAxis(90, math::kRight));
    } else if (type == "MeshCollider") {
        auto it = c.find("mesh");
        if (it == c.end() || !it->is_object()) return false;
        ReadContext quiet("");
        SchemaOf<MeshSpec>().ReadFields(&spec, *it, quiet);
        if (!quiet.ok()) return false;
    } else {
        return false;
    }
    mesh = BuildMesh(spec);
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
    FlattenScene(doc, [&](const FlatObject& o) {
        const size_t slash = o.path.rfind('/');
        bool inBody = o.Has("Rigidbody");
        if (!inBody && slash != std::string::npos) {
            auto it = moving.find(o.path.substr(0, slash));
            inBody = it != moving.end() && it->second;
        }
        moving[o.path] = inBody;
        if (inBody || !o.activeInHierarchy) return;
        for (const Json* c : o.components) {
            auto type = c->find("type");
            if (type == c->end() || !type->is_string()) continue;
            if (!Value(*c, "enabled", true) || Value(*c, "isTrigger", false)) continue;
            MeshData shape;
            Matrix4 local(1);
            if (!ColliderShape(*c, type->get<std::string>(), shape, local)) continue;
            out.Append(shape, o.localToWorld * local);
        }
    }, &flattenErrors);
    if (errors)
        for (auto& e : flattenErrors) errors->push_back(doc.file + ": " + e);
    return out;
}

uint64_t NavMeshBuilder::Key(const MeshData& g, const NavMeshSettings& s) {
    uint64_t h = 1469598103934665603ull;
    const uint32_t version = DT_NAVMESH_VERSION * 1000 + 1;  // bump the last digit when the bake changes
    HashBytes(h, &version, sizeof version);
    const float values[] = {s.agentRadius,   s.agentHeight,     s.agentClimb,   s.agentSlope,
                            s.cellSize,      s.cellHeight,      s.minRegionArea, s.mergeRegionArea,
                            s.edgeMaxLength, s.edgeMaxError,    s.detailSampleDistance, s.detailSampleMaxError};
    HashBytes(h, values, sizeof values);
    const int partition = static_cast<int>(s.partition);
    HashBytes(h, &partition, sizeof partition);
    HashBytes(h, g.positions.data(), g.positions.size() * sizeof(Vector3));
    HashBytes(h, g.indices.data(), g.indices.size() * sizeof(uint32_t));
    return h;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Bake(const MeshData& geometry, const NavMeshSettings& s, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    error.clear();

    // Triangles with a bad corner (a NaN from a zero scale) are left out rather than poison the grid.
    std::vector<int> tris;
    tris.reserve(geometry.indices.size());
    const int nverts = static_cast<int>(geometry.positions.size());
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
        if (ok) tris.insert(tris.end(), {int(geometry.indices[i]), int(geometry.indices[i + 1]), int(geometry.indices[i + 2])});
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    if (ntris == 0) return nullptr;
    const float* verts = nav::Ptr(geometry.positions[0]);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError / s.cellSize;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    // Bounds of the triangles baked (a vertex no triangle uses may lie anywhere).
    Bounds used;
    for (size_t i = 0; i < tris.size(); ++i) {
        const Vector3& p = geometry.positions[static_cast<size_t>(tris[i])];
        if (i == 0) used.min = used.max = p;
        else used.Encapsulate(p);
    }
    rcVcopy(cfg.bmin, nav::Ptr(used.min));
    rcVcopy(cfg.bmax, nav::Ptr(used.max));
    // Room above the highest surface for its walkable span.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long>(cfg.width) * cfg.height > kMaxCells) {
        error = "the level spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells of " + std::to_string(cfg.cs) + " m; at most " + std::to_string(kMaxCells) +
                " cells can be baked (raise cellSize)";
        return nullptr;
    }

    BakeContext ctx;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb)) {
        error = "rasterizing failed: " + ctx.errors;
        return nullptr;
    }
    // Kerbs up to the climb height are walked over; ledges and low ceilings are not walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "compacting failed: " + ctx.errors;
        return nullptr;
    }
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "eroding failed: " + ctx.errors;
        return nullptr;
    }
    bool regions = false;
    if (s.partition == NavMeshPartition::Watershed)
        regions = rcBuildDistanceField(&ctx, *chf) && rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    else
        regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) {
        error = "building regions failed: " + ctx.errors;
        return nullptr;
    }
    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "building contours failed: " + ctx.errors;
        return nullptr;
    }
    if (cset->nconts == 0) return nullptr;  // nothing walkable
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed: " + ctx.errors;
        return nullptr;
    }
    if (pmesh->npolys == 0) return nullptr;
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building height detail failed: " + ctx.errors;
        return nullptr;
    }
    chf.reset();
    cset.reset();

    for (int i = 0; i < pmesh->npolys; ++i) {
        const bool walkable = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = 0;
        pmesh->flags[i] = walkable ? nav::kWalkableFlag : 0;
    }
    if (pmesh->nverts >= 0xffff) {
        error = "the level has " + std::to_string(pmesh->nverts) + " polygon corners; one mesh holds at most 65534";
        return nullptr;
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
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &bytes, &size)) {
        error = "building the Detour tile failed";
        return nullptr;
    }
    auto data = std::make_shared<NavMeshData>();
    data->tile.assign(bytes, bytes + size);
    dtFree(bytes);
    data->settings = s;
    data->key = Key(geometry, s);
    if (!nav::InspectTile(data->tile, data->polygonCount, data->bounds)) {
        error = "the Detour tile came out malformed";
        return nullptr;
    }
    data->bakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return data;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BakeScene(const SceneDocument& doc, const std::string& cacheFolder) {
    std::vector<std::string> errors;
    const NavMeshSettings settings = NavMeshSettings::FromScene(doc, errors);
    auto geometry = std::make_shared<MeshData>(CollectSceneGeometry(doc, &errors));
    for (const auto& e : errors) Log::Error("navigation", e);
    if (geometry->indices.empty()) return nullptr;  // a menu or loading screen: nothing to walk on

    const uint64_t key = Key(*geometry, settings);
    const std::string file = cacheFolder.empty() ? std::string() : NavMeshCache::FileFor(cacheFolder, doc.name);
    if (!file.empty()) {
        const auto start = std::chrono::steady_clock::now();
        auto data = std::make_shared<NavMeshData>();
        std::string why;
        if (NavMeshCache::Load(file, key, data->tile, why) && nav::InspectTile(data->tile, data->polygonCount, data->bounds)) {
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
        if (!error.empty())
            Log::Error("navigation", doc.file + ": baking the navigation mesh failed: " + error);
        else
            Log::Info("navigation", doc.file + ": no walkable ground among the static colliders");
        return nullptr;
    }
    data->source = geometry;
    if (!file.empty()) {
        std::string storeError;
        if (!NavMeshCache::Store(file, key, data->tile, storeError))
            Log::Warning("navigation", "cannot cache the mesh of " + doc.file + ": " + storeError);
    }
    return data;
}

}  // namespace engine
