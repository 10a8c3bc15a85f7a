#pragma once
// Platform services: data folder, device memory, quitting, screen, frame rate, quality level.
#include <cstdint>
#include <string>

#include "engine/core/screen.h"  // the screen is the game's view of the device too

namespace engine {

class Application {
public:
    // Per-user folder for the save file. Order: --data-dir, SHAMBLE_DATA_DIR, the platform's folder
    // for the app (SDL's pref path: $XDG_DATA_HOME/shamble or ~/.local/share/shamble on Linux, the
    // internal storage on Android, Application Support on Apple's). Created on first use.
    static std::string persistentDataPath();
    // Per-user folder for data the game can make again (the baked navigation meshes), apart from
    // the save: --data-dir or SHAMBLE_DATA_DIR when given, else $XDG_CACHE_HOME/shamble or
    // ~/.cache/shamble on Linux, the app's cache folder on Android, Library/Caches/shamble on
    // Apple's. Created on first use.
    static std::string cachePath();
    static void SetDataDirOverride(const std::string& dir);  // --data-dir; "" clears

    // Folder of the authored content (assets/).
    static std::string assetsPath();
    static void SetAssetsPath(const std::string& dir);

    // Megabytes of system memory; tests may pretend to be another device.
    static int systemMemorySize();
    static void SetSystemMemoryOverride(int megabytes);  // < 0 clears

    static void Quit();
    static bool isQuitting();
    static void ResetQuit();

    static inline int targetFrameRate = -1;  // frames per second; -1 = platform default
};

class QualitySettings {
public:
    static constexpr int kLevels = 3;  // 0 low, 1 medium, 2 high
    static int GetQualityLevel();
    static void SetQualityLevel(int level);  // clamped to 0..2; renderers pick it up next frame
    static uint64_t changeCount();           // bumps on every change, for systems that cache
};

}  // namespace engine
