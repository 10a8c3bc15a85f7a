#include "engine/core/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int g_width = 1280, g_height = 720;
bool g_fullScreen = false;
bool g_resolutionRequested = false;
int g_reqWidth = 0, g_reqHeight = 0;
bool g_reqFull = false;
Screen::Insets g_safeInsets;
Screen::Insets g_measuredInsets;  // as set, on a frame of g_measuredW x g_measuredH
int g_measuredW = 0, g_measuredH = 0;
float g_dpi = 0;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
bool Screen::fullScreen() { return g_fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    g_resolutionRequested = true;
    g_reqWidth = std::max(1, width);
    g_reqHeight = std::max(1, height);
    g_reqFull = fullScreen;
}

Screen::Insets Screen::safeAreaInsets() { return g_safeInsets; }

void Screen::SetSafeAreaInsets(Insets insets) {
    g_safeInsets = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                    std::max(0, insets.bottom)};
    g_measuredInsets = g_safeInsets;
    g_measuredW = g_width;
    g_measuredH = g_height;
}

void Screen::StretchTo(int width, int height) {
    SetActualSize(width, height);
    if (g_measuredW <= 0 || g_measuredH <= 0) return;
    // From the insets as measured, not the last scaled ones, so going back and forth does not creep.
    const auto scaled = [](int inset, int now, int measured) {
        return static_cast<int>(std::ceil(static_cast<double>(inset) * now / measured - 1e-9));
    };
    g_safeInsets = {
        scaled(g_measuredInsets.left, g_width, g_measuredW), scaled(g_measuredInsets.top, g_height, g_measuredH),
        scaled(g_measuredInsets.right, g_width, g_measuredW), scaled(g_measuredInsets.bottom, g_height, g_measuredH)};
}

void Screen::SafeArea(float& x, float& y, float& width, float& height) {
    const float w = static_cast<float>(g_width), h = static_cast<float>(g_height);
    // Insets wider than the screen (a stale setting after a resize) leave a one-pixel sliver at the
    // far side of the left or bottom inset rather than a negative rectangle.
    x = std::min(static_cast<float>(g_safeInsets.left), w - 1);
    y = std::min(static_cast<float>(g_safeInsets.bottom), h - 1);
    width = std::max(1.f, w - x - static_cast<float>(g_safeInsets.right));
    height = std::max(1.f, h - y - static_cast<float>(g_safeInsets.top));
}

float Screen::dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = std::isfinite(dpi) && dpi > 0 ? dpi : 0; }
float Screen::densityScale() { return g_dpi > 0 ? kReferenceDpi / g_dpi : 1.f; }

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

}  // namespace engine
