#pragma once
// Baking: static level colliders -> triangles -> Recast, tile by tile -> Detour tiles.
//
// A scene's geometry is every enabled, non-trigger collider of an active object that has no
// "Rigidbody" on itself or any parent (bodies move, so they are no ground to bake):
//   BoxCollider {"center", "size"}, SphereCollider {"center", "radius"},
//   CapsuleCollider {"center", "radius", "height", "direction": 0 x, 1 y, 2 z},
//   MeshCollider {"mesh": {"shape": ..., ...}}
// read straight from the scene file, so the bake needs no objects and runs on the loader's worker.
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

struct SceneDocument;

class NavMeshBuilder {
public:
    // World-space triangles of the scene's static solid colliders. Problems of the scene file (a
    // missing template) go to `errors`; bad collider values are the physics loader's to report.
    static MeshData CollectSceneGeometry(const SceneDocument& doc, std::vector<std::string>* errors = nullptr);

    // Bakes triangles, its tiles on up to maxThreads threads (0: as many as the machine has
    // cores, at most 4). Null with `error` set when the bake fails; null with `error` empty when
    // there is nothing to walk on (no triangles, or none flat and roomy enough).
    static std::shared_ptr<NavMeshData> Bake(const MeshData& geometry, const NavMeshSettings& settings,
                                             std::string& error, int maxThreads = 0);

    // A scene's mesh: its settings, its geometry, and the cache folder when not empty (a mesh baked
    // from the same geometry and settings is read instead of baked, a new bake is stored; with a
    // cache, the build's own bakes shipped as assets (NavMeshCache::ShippedName) are read too, unless
    // `useShipped` is off). Every problem is logged with the scene file; null when the scene has
    // nothing to walk on.
    static std::shared_ptr<NavMeshData> BakeScene(const SceneDocument& doc, const std::string& cacheFolder,
                                                  bool useShipped = true);
    // `shamble --bake-navmesh DIR` (run by the build): bakes every level scene of the assets
    // (Level1, Level2, ...) into DIR, the navmesh/ folder of the build's generated assets; a file still
    // current is kept as it is. The number of levels now in DIR, or -1 with `error` set.
    static int BakeLevels(const std::string& folder, std::string& error);

    // What a bake depends on: the triangles and every setting that changes the result.
    static uint64_t Key(const MeshData& geometry, const NavMeshSettings& settings);
};

}  // namespace engine
