#pragma once
// Baked meshes kept on disk between runs, one file per scene, so that a level that has not changed
// loads without baking: <cache folder>/<scene>.navmesh. The file names the hash of what it was
// baked from; a file with another hash, another format or damaged bytes is ignored (and later
// overwritten), never trusted.
#include <cstdint>
#include <string>

#include "engine/navigation/nav_mesh_data.h"

namespace engine {

class NavMeshCache {
public:
    // The default folder: "navmesh-cache" in the per-user cache folder (Application::cachePath;
    // never the assets folder, and apart from the save).
    static std::string DefaultFolder();
    static std::string FileFor(const std::string& folder, const std::string& sceneName);
    // Where the meshes baked with the game's build lie (`shamble --bake-navmesh`, run by the build
    // for every level): read-only, consulted after the data folder's cache, so no player waits for
    // a bake of a level as it ships. "" (or a folder without a current file) leaves the runtime bake
    // in charge; a mesh edited since the build has another hash there and is baked as before.
    static const std::string& ShippedFolder();
    static void SetShippedFolder(std::string folder);

    // The mesh stored for `key` (its tile grid, tiles, polygon count and bounds); false (with the
    // reason) when the file is missing, stale or damaged.
    static bool Load(const std::string& file, uint64_t key, NavMeshData& out, std::string& why);
    // Writes the data's tiles under its key atomically (a temporary file renamed over the old
    // one); false with the reason.
    static bool Store(const std::string& file, const NavMeshData& data, std::string& error);
};

}  // namespace engine
