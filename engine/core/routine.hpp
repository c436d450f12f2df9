#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   eng::Routine Fade() {
//       co_await eng::Seconds(1.2f);       // game time, frozen at time scale 0
//       co_await eng::RealSeconds(0.5f);   // real time
//       co_await eng::NextFrame();
//       co_await eng::Until([&] { return done; });
//       co_await OtherRoutine();           // runs inline, resumes when it returns
//   }
//   handle = StartRoutine(Fade());         // first step runs inside this call
//
// A routine belongs to the component that starts it; deactivating that component's
// object, destroying the component, StopRoutine or StopAllRoutines end it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace eng {

class Component;
class RoutineScheduler;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(h_); }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it inline as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };
    ChildAwaiter operator co_await() & { return {h_}; }
    ChildAwaiter operator co_await() && { return {h_}; }

private:
    Handle h_;
};

/// What a routine waits for; the scheduler checks it in the routine phase.
struct RoutineWait {
    enum class Kind { Ready, GameTime, RealTime, Frame, Until, EndOfFrame, Routine };
    Kind kind = Kind::Ready;
    double until = 0;   // GameTime / RealTime deadline
    uint64_t frame = 0; // earliest frame to resume on
    std::function<bool()> predicate;
    uint64_t routineId = 0; // Kind::Routine
};

namespace detail {
void suspendOn(Routine::Handle h, RoutineWait wait);
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Game seconds: resumes on the first later frame at which t game seconds have passed.
struct Seconds : detail::WaitAwaiter {
    explicit Seconds(float t) : seconds(t) {}
    void await_suspend(Routine::Handle h);
    float seconds;
};
/// Real (unscaled) seconds.
struct RealSeconds : detail::WaitAwaiter {
    explicit RealSeconds(float t) : seconds(t) {}
    void await_suspend(Routine::Handle h);
    float seconds;
};
/// The next frame's routine phase, also at time scale 0.
struct NextFrame : detail::WaitAwaiter {
    void await_suspend(Routine::Handle h);
};
/// N frames later (at least one).
struct Frames : detail::WaitAwaiter {
    explicit Frames(int n) : count(n) {}
    void await_suspend(Routine::Handle h);
    int count;
};
/// Polled from the next frame on; resumes in the routine phase where it first holds.
struct Until : detail::WaitAwaiter {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h);
    std::function<bool()> predicate;
};
/// The end-of-frame phase of this frame (after rendering).
struct EndOfFrame : detail::WaitAwaiter {
    void await_suspend(Routine::Handle h);
};

/// Names a started routine; can be stopped, queried and awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    explicit operator bool() const { return valid(); }
    /// True while the routine has not ended or been stopped.
    bool running() const;
    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const { return !running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    uint64_t id_ = 0;
};

} // namespace eng
