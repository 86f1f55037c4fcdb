// Draw-on-demand pacing of the windowed loop.
#include "app/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace hr {

FramePacer::FramePacer(int targetFps, Clock clock) : _clock(std::move(clock)) {
    SetTargetFps(targetFps);
}

void FramePacer::SetTargetFps(int fps) {
    // Unknown or implausible rates (Xvfb reports 0 or odd values) fall back to 60.
    if (fps < 30 || fps > 360) fps = 60;
    _interval = 1.0 / fps;
}

double FramePacer::Now() const {
    if (_clock) return _clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool FramePacer::Step(AppWindow& window, const std::function<FrameReport(double)>& frame, bool wait,
                      double until) {
    double now = Now();
    if (_first) {
        _first = false;
        _last = now - _interval;
        _due = now;
    }
    if (now < _due) {
        if (!wait) {
            if (!window.EventPending()) return false;
        } else {
            window.WaitEvent(std::min(_due, until) - now);
            now = Now();
            if (now < _due && !window.EventPending()) return false;
        }
    }
    // A wait for a timed wake may last as long as that wake is away; any other stall is clamped.
    double dt = std::clamp(now - _last, 0.0, _cap);
    _last = now;
    FrameReport r = frame(dt);
    if (r.input) _graceUntil = now + InputGrace;
    Scene::Motion need = r.need;
    // A frame that changed with nobody asking has a mover the scene cannot name: keep up with it.
    if (now < _graceUntil || (r.drew && need == Scene::Motion::None)) need = Scene::Motion::Active;
    if (need == Scene::Motion::Active) {
        _due = now + _interval;
        _cap = MaxFrameTime;
    } else if (need == Scene::Motion::Idle) {
        _due = now + IdleInterval;
        _cap = MaxFrameTime;
    } else {
        _due = now + r.secondsToWake;
        _cap = std::isfinite(r.secondsToWake) ? std::max(r.secondsToWake, MaxFrameTime) : _interval;
    }
    return true;
}

}  // namespace hr
