#pragma once
// Whether the application has been asked to end: by the platform (the window closed, the phone's
// system ending the app; the engine notes it when polling the back end) or by the game (the main
// menu's QUIT, through Application::Quit). One per process, as the application is; the main loop
// reads it between frames, and a new running engine clears it.
#include <atomic>

namespace engine {

class QuitRequest {
public:
    static void Raise() { raised_ = true; }
    static bool raised() { return raised_; }
    static void Clear() { raised_ = false; }

private:
    static inline std::atomic<bool> raised_{false};
};

}  // namespace engine
