#pragma once
// Routines: C++20 coroutines that wait game time, real time or a frame. A component starts one with
// StartRoutine(Foo()); it runs at once up to its first co_await, then the engine resumes it in step 5
// of the frame once its wait is over. A routine ends with its object's destruction or deactivation.
//
//   Routine Enemy::Chase() {
//       for (;;) { UpdatePath(); co_await WaitSeconds(0.5f); }
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/time.h"

namespace engine {

enum class WaitKind : uint8_t { None, Scaled, Real, NextFrame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                           // Time::timeAsDouble or unscaledTimeAsDouble to reach
        uint64_t frame = 0;                         // frame in which the wait began; resumption is never in that frame
        std::coroutine_handle<promise_type> child;  // routine this one is awaiting
        std::coroutine_handle<promise_type> continuation;  // routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().continuation) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // co_await Other(): runs the other routine to its end, then goes on.
    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle p) noexcept {
            parent = p;
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {
            if (parent) {
                parent.promise().child = {};
                parent.promise().wait = WaitKind::None;
            }
        }
    };
    ChildAwaiter operator co_await() & { return {h_}; }
    ChildAwaiter operator co_await() && { return {h_}; }

private:
    Handle h_;
};

// Waits `seconds` of scaled game time; a wait shorter than a frame resumes next frame; nothing
// resumes while the time scale is 0.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Scaled;
        p.until = Time::timeAsDouble + seconds;
        p.frame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Real;
        p.until = Time::unscaledTimeAsDouble + seconds;
        p.frame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::NextFrame;
        p.frame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine, for StopRoutine.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
