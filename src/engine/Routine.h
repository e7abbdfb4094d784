// Stepped routines: C++20 coroutines hosted by a component and resumed once per frame.
//
//   Routine Blink() { while (true) { co_await Wait(0.35f); Toggle(); } }
//   StartRoutine(Blink());
//
// Write routines as member functions or free functions taking their data by value: a lambda's
// captures do not live in the coroutine frame.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace suds {

enum class WaitKind { None, Scaled, Realtime, NextFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0;
        int waitFrame = -1;  // the frame the wait began in does not count
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;  // a routine this one awaits
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // `co_await Child()` runs the child to its end, then continues.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = h_;
        h_.promise().parent = parent;
        parent.promise().wait = WaitKind::None;
        h_ = {};  // the scheduler owns the child now
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return kind == WaitKind::Until && pred && pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().remaining = seconds;
        h.promise().until = std::move(pred);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled time (frozen while the time scale is 0).
inline detail::WaitAwaiter Wait(float seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
// Waits `seconds` of real time.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
// Waits for the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Waits until `pred` is true (checked once per frame).
inline detail::WaitAwaiter Until(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

}  // namespace suds
