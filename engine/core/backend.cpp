/*
 * Fallbacks for running without a surface: the screen's own size is reported as the drawable size,
 * and pending resolution and vibration requests are taken with no device behind them.
 */
#include "engine/core/backend.h"

#include "engine/core/haptics.h"
#include "engine/core/screen.h"

namespace engine {

void PlatformBackend::DrawableSize(int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
}

bool NullBackend::PollEvents() {
    int w, h;
    bool full;
    if (Screen::TakeResolutionRequest(w, h, full)) Screen::SetActualSize(w, h);
    float strength, seconds;
    Haptics::TakeRequest(strength, seconds);  // nothing to vibrate
    return true;
}

}  // namespace engine
