#pragma once
// Platform services: data folder, device memory, quitting, screen, frame rate, quality level.
#include <cstdint>
#include <string>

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

    static void Quit();
    static bool isQuitting();
    static void ResetQuit();

    static inline int targetFrameRate = -1;  // frames per second; -1 = platform default
};

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Requests a size; the back end applies it (the null back end takes it as given).
    static void SetResolution(int width, int height, bool fullScreen);
    // Back end: the size the window actually has.
    static void SetActualSize(int width, int height);
    // Back end: the size requested by the game since the last call, if any.
    static bool TakeResolutionRequest(int& width, int& height, bool& fullScreen);

    // The safe area: the part of the screen clear of notches, rounded corners and system bars, as
    // insets in screen pixels from each edge. Zero on a desktop window unless set for testing
    // (--safe-area L,T,R,B); a phone's back end sets it from the display. Insets are kept >= 0 and
    // the area never shrinks below one pixel.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    static Insets safeAreaInsets();
    static void SetSafeAreaInsets(Insets insets);
    // The safe rectangle in screen pixels, origin bottom-left, y up (as widget rectangles).
    static void SafeArea(float& x, float& y, float& width, float& height);

    // Pixels per inch of the display, 0 when unknown (desktop windows: the back end leaves it unknown
    // so the desktop's feel stays as tuned). densityScale() turns a drag in screen pixels into
    // pixels of a kReferenceDpi screen, so the same swipe in millimetres means the same on every
    // phone; 1 when the density is unknown.
    static constexpr float kReferenceDpi = 160;
    static float dpi();
    static void SetDpi(float dpi);  // <= 0 or not finite: unknown
    static float densityScale();
};

class QualitySettings {
public:
    static constexpr int kLevels = 3;  // 0 low, 1 medium, 2 high
    static int GetQualityLevel();
    static void SetQualityLevel(int level);  // clamped to 0..2; renderers pick it up next frame
    static uint64_t changeCount();           // bumps on every change, for systems that cache
};

}  // namespace engine
