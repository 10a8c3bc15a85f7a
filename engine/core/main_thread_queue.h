#pragma once
// MainThreadQueue: work handed to the game thread from other threads (the ads SDK's events). Any
// thread may Post; the engine drains the queue once per frame at a fixed step of its frame order
// (see engine.h), on the game thread, so the work runs where every component call runs and needs no
// locks of its own. Work posted while the queue drains waits for the next frame's drain.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    MainThreadQueue();
    // The thread that drains the queue: the one that constructed it until the first Drain.
    bool OnGameThread() const;

    // Any thread.
    void Post(std::function<void()> work);
    size_t pending() const;

    // Game thread: runs everything posted before this call, in the order it was posted. Returns
    // how many ran.
    size_t Drain();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::thread::id gameThread_;
};

}  // namespace engine
