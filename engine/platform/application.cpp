#include "engine/platform/application.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {
std::string g_dataDirOverride;
std::string g_assetsPath;
int g_memoryOverride = -1;
std::atomic<bool> g_quit{false};
int g_width = 1280, g_height = 720;
bool g_fullScreen = false;
bool g_resolutionRequested = false;
int g_reqWidth = 0, g_reqHeight = 0;
bool g_reqFull = false;
int g_quality = 2;
uint64_t g_qualityChanges = 0;
}  // namespace

std::string Application::persistentDataPath() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!g_dataDirOverride.empty()) {
        dir = g_dataDirOverride;
    } else if (const char* env = std::getenv("SHAMBLE_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "shamble";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "shamble";
    } else {
        dir = fs::current_path() / "shamble-data";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("platform", "cannot create data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

void Application::SetDataDirOverride(const std::string& dir) { g_dataDirOverride = dir; }

std::string Application::assetsPath() {
    if (!g_assetsPath.empty()) return g_assetsPath;
    if (const char* env = std::getenv("SHAMBLE_ASSETS_DIR"); env && *env) return env;
    return SHAMBLE_ASSETS_DIR;
}

void Application::SetAssetsPath(const std::string& dir) { g_assetsPath = dir; }

int Application::systemMemorySize() {
    if (g_memoryOverride >= 0) return g_memoryOverride;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void Application::SetSystemMemoryOverride(int mb) { g_memoryOverride = mb; }
void Application::Quit() { g_quit = true; }
bool Application::isQuitting() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
bool Screen::fullScreen() { return g_fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    g_resolutionRequested = true;
    g_reqWidth = std::max(1, width);
    g_reqHeight = std::max(1, height);
    g_reqFull = fullScreen;
}

void Screen::SetActualSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

bool Screen::TakeResolutionRequest(int& width, int& height, bool& fullScreen) {
    if (!g_resolutionRequested) return false;
    g_resolutionRequested = false;
    width = g_reqWidth;
    height = g_reqHeight;
    fullScreen = g_fullScreen = g_reqFull;
    return true;
}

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
