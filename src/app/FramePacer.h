// Frame timing of a windowed run that draws on demand. After each frame the pacer knows what the
// scene asked for: active motion runs at the display rate, looping decoration at IdleInterval, and a
// still scene sleeps in the window's event wait until an event or its earliest timed wake. Presenting
// under vsync already takes an interval, so the wait then ends at once. No spinning anywhere.
#pragma once
#include <algorithm>
#include <functional>
#include <limits>

#include "app/AppWindow.h"
#include "platform/Scene.h"

namespace hr {

// What one frame showed and asked for.
struct FrameReport {
    bool drew = false;
    bool input = false;  // an input or window event came in (it also forces a draw)
    Scene::Motion need = Scene::Motion::None;
    double secondsToWake = std::numeric_limits<double>::infinity();  // earliest timed wake from now
};

class FramePacer {
public:
    using Clock = std::function<double()>;  // seconds, monotonic
    // targetFps: the display's rate; frames are never paced faster than this. No clock: steady_clock.
    explicit FramePacer(int targetFps = 60, Clock clock = {});
    void SetTargetFps(int fps);
    double TargetInterval() const { return _interval; }

    // One pass of the loop: when `wait`, sleeps in the window's event wait until the next frame is
    // due or an event comes; then runs the frame if one is due or an event is pending. Without
    // `wait` (a browser's animation callback) it only runs what is due. The wait ends by `until` (clock
    // time) at the latest. Returns whether it ran a frame.
    bool Step(AppWindow& window, const std::function<FrameReport(double dt)>& frame, bool wait = true,
              double until = std::numeric_limits<double>::infinity());
    double Now() const;
    // Clock time at which the next frame is due; infinity when only an event wakes the loop.
    double DueAt() const { return _due; }
    // The next frame is due now (a loop taking over from a script).
    void Wake() { _due = std::min(_due, Now()); }

    static constexpr double MaxFrameTime = 0.25;
    // Looping decoration (roof idles, birds, fireworks far off) still looks smooth at film's rate; a
    // software driver spends most of a core on each of its frames.
    static constexpr double IdleInterval = 1.0 / 24.0;
    // Frames keep coming for a moment after input: answers that arrive "next frame" need one.
    static constexpr double InputGrace = 0.3;

private:
    Clock _clock;
    double _interval = 1.0 / 60.0;
    double _last = 0.0;  // start of the previous frame
    double _due = 0.0;
    double _cap = MaxFrameTime;  // longest frame time the next frame may take
    double _graceUntil = 0.0;
    bool _first = true;
};

}  // namespace hr
