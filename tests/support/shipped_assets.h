#pragma once
// The game's content as this tree ships it, for tests that run on it: the source's assets, then
// what the build made for them (the levels' baked navigation meshes, navmesh/<Level>.navmesh).
// A test's own folder goes before them to lay a few files over the shipped content.
#include <string>
#include <vector>

#include "engine/data/asset_folders.h"

namespace test {

inline std::vector<std::string> ShippedAssetFolders() { return {SHAMBLE_ASSETS_DIR, SHAMBLE_GENERATED_ASSETS_DIR}; }
inline void UseShippedAssets() { engine::AssetFolders::Set(ShippedAssetFolders()); }
// `folder` first, then the shipped content.
inline void UseAssetsOver(const std::string& folder) {
    std::vector<std::string> folders = ShippedAssetFolders();
    folders.insert(folders.begin(), folder);
    engine::AssetFolders::Set(std::move(folders));
}

}  // namespace test
