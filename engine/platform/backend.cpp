/*
 * Stands in for a real platform when headless, draining screen and haptics requests each poll.
 */
#include "engine/platform/backend.h"

#include "engine/platform/application.h"
#include "engine/platform/haptics.h"

namespace engine {

bool NullBackend::PollEvents() {
    int w, h;
    bool full;
    // The uninitialised w and h are read only when a request was taken.
    if (Screen::TakeResolutionRequest(w, h, full)) Screen::SetActualSize(w, h);
    float strength, seconds;
    Haptics::TakeRequest(strength, seconds);  // nothing to vibrate
    return true;
}

}  // namespace engine
