#include "engine/platform/backend.h"

#include "engine/platform/application.h"

namespace engine {

bool NullBackend::PollEvents() {
    int w, h;
    bool full;
    if (Screen::TakeResolutionRequest(w, h, full)) Screen::SetActualSize(w, h);
    return true;
}

}  // namespace engine
