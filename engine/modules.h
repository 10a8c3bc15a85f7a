#pragma once
// The one place that lists the engine's modules: their component classes and asset kinds, and the
// systems a running game needs. Each module adds its line here.
#include <string>

#include "engine/ads/ads_settings.h"

namespace engine {

class ComponentRegistry;
class Engine;

struct EngineOptions {
    // Installed: keep the back end the engine already has (a test that made its own).
    enum class Backend { Null, Offscreen, Window, Installed };
    Backend backend = Backend::Null;
    int width = 1280;
    int height = 720;
    // Off unless the program switches them on, so tests and benchmarks never see an ad.
    AdsSettings ads;
};

// Component classes and asset loaders of the engine's modules (once per process).
void RegisterEngine(ComponentRegistry& registry);
// The back end, the scene manager and the systems (physics, animation, audio, rendering, UI...) of
// a running game.
void InstallSystems(Engine& engine, const EngineOptions& options);
// The program's content: read through SDL_RWops, from the folder shipped with the program where
// there is one (a phone's package, assets/ beside an installed game) unless SHAMBLE_ASSETS_DIR
// says otherwise, else as AssetFolders::DefaultFolders says. Before anything is read; --assets
// sets the folders after it.
void UseShippedAssets();

}  // namespace engine
