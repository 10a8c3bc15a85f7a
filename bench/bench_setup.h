#pragma once
// What every benchmark program needs once before its first run: a quiet log and every engine and
// game class registered.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/component_registry.h"
#include "engine/modules.h"
#include "game/register_game.h"

namespace bench {

// True on the first call only, so a program can add its own registrations after it.
inline bool SetupGame() {
    static bool done = false;
    if (done) return false;
    done = true;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngine(registry);
    game::RegisterGame(registry);
    return true;
}

// The game's content as this tree ships it: the source's assets, then what the build made for
// them (the levels' baked navigation meshes).
inline std::vector<std::string> ShippedAssetFolders() { return {SHAMBLE_ASSETS_DIR, SHAMBLE_GENERATED_ASSETS_DIR}; }
inline void UseShippedAssets() { engine::AssetFolders::Set(ShippedAssetFolders()); }
// A benchmark's own folder laid over nothing: only what it wrote there is content.
inline void UseOwnAssets(const std::string& folder) { engine::AssetFolders::Set({folder}); }

}  // namespace bench
