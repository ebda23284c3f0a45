/*
 * Defines the coroutine type and the things it can wait for. An awaited object doesn't schedule
 * anything: it writes the kind of wait and its data into the routine's promise and suspends, and
 * whatever drives the routine reads the promise to decide when to resume it. Routine owns the
 * coroutine frame until Release hands it on, as happens when one routine awaits another.
 */
#pragma once
// Routines: C++20 coroutines that resume once a frame until what they wait for
// has happened. Started by Component::StartCoroutine; they run at once up to
// their first wait, and stop when their owner is deactivated or destroyed.
//
//   engine::Routine Fade() {
//       co_await engine::NextFrame();
//       co_await engine::WaitSeconds(0.5f);        // game time
//       co_await engine::WaitRealSeconds(1.0f);    // real time
//       co_await engine::WaitUntil([&] { return done; });
//       co_await OtherRoutine();                   // runs it to its end first
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;               // absolute time for the timed waits
        long long frame = 0;            // frame the wait began in
        std::function<bool()> condition;
        // Taken out of its Routine by await_suspend, so that Routine's destructor no longer frees
        // it; the duty passes to whatever drives the parent.
        std::coroutine_handle<promise_type> child;
        bool failed = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body doesn't start on the call itself; it waits for the first resume of the handle.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked and the owner
        // can destroy it. Without this the frame would free itself and the later destroy would hit
        // freed memory.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        // Without this check a self-move would destroy the frame and then keep its dead handle.
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Gives up ownership: this Routine becomes empty and the caller must see that the handle is
    // destroyed.
    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await of a routine inside another runs it as a child.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    // Only records the child and doesn't resume it; control returns to whoever resumed the parent.
    // An empty or finished child never gets here, since await_ready lets the parent run on.
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
double RoutineGameTime();
double RoutineRealTime();
long long RoutineFrame();
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        // The starting frame lets the driver tell a later frame from the one in which the wait
        // began.
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    // Never ready, so even a wait of zero seconds suspends the routine.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::GameSeconds;
        // Stored as a deadline: waiting 0.5 at game time 12 gives 12.5.
        h.promise().until = detail::RoutineGameTime() + seconds;
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        // The same deadline as in WaitSeconds, but on the real-time clock, so the two values can't
        // be compared with each other.
        h.promise().until = detail::RoutineRealTime() + seconds;
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    // A condition that already holds lets the routine carry on without suspending.
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = std::move(condition);
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// Waits as an Until on the opposite condition, so the driver needs no separate kind for it.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        auto c = std::move(condition);
        // Captured by value because the local c is gone once this method returns, while the
        // promise keeps calling the lambda.
        h.promise().condition = [c] { return !c(); };
        h.promise().frame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

} // namespace engine
