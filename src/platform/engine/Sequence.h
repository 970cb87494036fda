// Timed sequences as C++20 coroutines. A component starts one with StartSequence(Fn()); it
// runs synchronously up to its first co_await. Waits:
//   co_await NextFrame{};       resumes in the next frame, after Update
//   co_await Seconds{t};        scaled time from the end of this frame (stands still at scale 0)
//   co_await RealSeconds{t};    unscaled time
//   co_await FixedStep{};       after the next physics step
// Lifetime: owned by the component that started it. Disabling the component does not stop it;
// deactivating or destroying its object stops it for good; a scene unload ends it. A fault
// (MissingReference) inside a sequence is logged and ends that sequence only.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace ah {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class Sequence {
  public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr exception;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    /// Hand the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{WaitKind::NextFrame, 0}} {}
};
struct Seconds : detail::WaitAwaiter {
    explicit Seconds(float t) : WaitAwaiter{{WaitKind::Seconds, t}} {}
};
struct RealSeconds : detail::WaitAwaiter {
    explicit RealSeconds(float t) : WaitAwaiter{{WaitKind::RealSeconds, t}} {}
};
struct FixedStep : detail::WaitAwaiter {
    FixedStep() : WaitAwaiter{{WaitKind::FixedStep, 0}} {}
};

}  // namespace ah
