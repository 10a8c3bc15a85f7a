/*
 * Collects work under a mutex and runs it on the thread that calls Drain.
 */
#include "engine/core/main_thread_queue.h"

namespace engine {

MainThreadQueue::MainThreadQueue() : gameThread_(std::this_thread::get_id()) {}

bool MainThreadQueue::OnGameThread() const { return std::this_thread::get_id() == gameThread_; }

void MainThreadQueue::Post(std::function<void()> work) {
    // Calling an empty function in Drain would throw.
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

size_t MainThreadQueue::Drain() {
    gameThread_ = std::this_thread::get_id();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping the batch out lets work run unlocked, so it may call Post itself.
        batch.swap(queue_);
    }
    for (auto& work : batch) work();
    return batch.size();
}

}  // namespace engine
