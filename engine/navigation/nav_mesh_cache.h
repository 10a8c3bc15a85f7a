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
    // The meshes baked with the game's build (`shamble --bake-navmesh`, run by the build for every
    // level) are assets: navmesh/<scene>.navmesh in the asset folders (the build's generated
    // assets in a development tree). Read-only, consulted after the data folder's cache, so no
    // player waits for a bake of a level as it ships. Without a current one the runtime bake is in
    // charge; a mesh edited since the build has another hash there and is baked as before.
    static constexpr const char* kShippedFolder = "navmesh";
    static std::string ShippedName(const std::string& sceneName);  // "navmesh/<scene>.navmesh"
    static bool LoadShipped(const std::string& sceneName, uint64_t key, NavMeshData& out, std::string& why);

    // The mesh stored for `key` (its tile grid, tiles, polygon count and bounds); false (with the
    // reason) when the file is missing, stale or damaged.
    static bool Load(const std::string& file, uint64_t key, NavMeshData& out, std::string& why);
    // The same from a file's bytes.
    static bool Decode(const std::string& bytes, uint64_t key, NavMeshData& out, std::string& why);
    // Writes the data's tiles under its key atomically (a temporary file renamed over the old
    // one); false with the reason.
    static bool Store(const std::string& file, const NavMeshData& data, std::string& error);
};

}  // namespace engine
