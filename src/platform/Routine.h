// Timed routines as C++20 coroutines: a member function returning Routine can
//     co_await WaitSeconds(1.0f);   // resumes in the first frame at least 1 s of game time later
//     co_await NextFrame();         // resumes in the next frame
// Component::StartRoutine runs it at once up to its first wait; the scene resumes it in the routine
// phase of later frames and drops it when its owner is destroyed.
#pragma once
#include <exception>
#include <utility>

#include "platform/StdCompat.h"

namespace hr {

using RoutineId = unsigned long long;

class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;      // scene time at which the routine may continue
        long long resumeFrame = 0;  // frame index at which it may continue
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

// Game time and frame count that the waits measure against; set by the scene.
struct RoutineClock {
    static double Now();
    static long long Frame();
};

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = RoutineClock::Now() + seconds;
        h.promise().resumeFrame = RoutineClock::Frame() + 1;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = RoutineClock::Now();
        h.promise().resumeFrame = RoutineClock::Frame() + 1;
    }
    void await_resume() const noexcept {}
};

}  // namespace hr
