#pragma once
// Platform services: data folder, device memory, quitting, frame rate, quality level; and the
// screen, whose state sits with the back-end interface in core (engine/core/screen.h) and comes
// with this header for the game.
#include <cstdint>
#include <string>

#include "engine/core/screen.h"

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

    // Megabytes of system memory; tests may pretend to be another device.
    static int systemMemorySize();
    static void SetSystemMemoryOverride(int megabytes);  // < 0 clears

    // The game's side of the quit request (engine/core/quit_request.h), which the platform's close
    // raises too.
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
