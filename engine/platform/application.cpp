#include "engine/platform/application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/quit_request.h"

namespace engine {
namespace {
std::string g_dataDirOverride;
int g_memoryOverride = -1;
int g_quality = 2;
uint64_t g_qualityChanges = 0;
}  // namespace

namespace {

constexpr const char* kAppFolder = "shamble";

// The folder given by --data-dir or SHAMBLE_DATA_DIR; empty when neither is.
std::string GivenDataDir() {
    if (!g_dataDirOverride.empty()) return g_dataDirOverride;
    if (const char* env = std::getenv("SHAMBLE_DATA_DIR"); env && *env) return env;
    return {};
}

std::string Created(const std::filesystem::path& dir, const char* what) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Warning("platform", std::string("cannot create ") + what + " " + dir.string() + ": " + ec.message());
    return dir.string();
}

std::string WithoutTrailingSlash(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

}  // namespace

std::string Application::persistentDataPath() {
    namespace fs = std::filesystem;
    fs::path dir = GivenDataDir();
    if (dir.empty()) {
        // The platform's own place for an app's files: ~/.local/share/shamble (or under
        // $XDG_DATA_HOME) on Linux, the app's internal storage on Android, Application Support
        // on Apple's systems. No organisation folder, so the desktop path stays what it was.
        if (char* pref = SDL_GetPrefPath("", kAppFolder)) {
            dir = WithoutTrailingSlash(pref);
            SDL_free(pref);
        } else {
            Log::Warning("platform",
                         std::string("no per-user data folder (") + SDL_GetError() + "); using the working folder");
            dir = fs::current_path() / "shamble-data";
        }
    }
    return Created(dir, "data folder");
}

std::string Application::cachePath() {
    namespace fs = std::filesystem;
    // A folder given for the data takes the cache too, so a test or a second copy of the game
    // keeps everything it writes in one place.
    if (const std::string given = GivenDataDir(); !given.empty()) return Created(given, "cache folder");
    fs::path dir;
#if defined(__ANDROID__)
    // Android's cache folder is the sibling of the internal files folder ("cache" beside "files").
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) dir = fs::path(internal).parent_path() / "cache";
#elif defined(__APPLE__)
    if (const char* home = std::getenv("HOME"); home && *home) dir = fs::path(home) / "Library" / "Caches" / kAppFolder;
#else
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) dir = fs::path(xdg) / kAppFolder;
    else if (const char* home = std::getenv("HOME"); home && *home) dir = fs::path(home) / ".cache" / kAppFolder;
#endif
    if (dir.empty()) dir = fs::path(persistentDataPath()) / "cache";
    return Created(dir, "cache folder");
}

void Application::SetDataDirOverride(const std::string& dir) { g_dataDirOverride = dir; }

int Application::systemMemorySize() {
    if (g_memoryOverride >= 0) return g_memoryOverride;
    return std::max(0, SDL_GetSystemRAM());  // megabytes, on every platform SDL runs on
}

void Application::SetSystemMemoryOverride(int mb) { g_memoryOverride = mb; }
void Application::Quit() { QuitRequest::Raise(); }
bool Application::isQuitting() { return QuitRequest::raised(); }
void Application::ResetQuit() { QuitRequest::Clear(); }

int QualitySettings::GetQualityLevel() { return g_quality; }
void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, 0, kLevels - 1);
    if (level != g_quality) {
        g_quality = level;
        ++g_qualityChanges;
    }
}
uint64_t QualitySettings::changeCount() { return g_qualityChanges; }

}  // namespace engine
