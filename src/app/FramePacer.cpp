// Variable frame time with an own limiter.
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace hr {

FramePacer::FramePacer(int targetFps) : _interval(1.0 / 60.0) {
    SetTargetFps(targetFps);
}

void FramePacer::SetTargetFps(int fps) {
    // Unknown or implausible rates (Xvfb reports 0 or odd values) fall back to 60.
    if (fps < 30 || fps > 360) fps = 60;
    _interval = 1.0 / fps;
}

double FramePacer::BeginFrame() {
    auto now = Clock::now();
    double dt = _first ? _interval : std::chrono::duration<double>(now - _frameStart).count();
    _first = false;
    _frameStart = now;
    return std::clamp(dt, 0.0, MaxFrameTime);
}

void FramePacer::EndFrame() {
    // With working vsync, presenting already took about an interval: leave the pacing to it.
    if (Clock::now() - _frameStart >= std::chrono::duration<double>(_interval * 0.9)) return;
    auto due =
        _frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_interval));
    // Sleep coarse, then yield the last stretch: sleeps overshoot by up to a millisecond.
    auto coarse = due - std::chrono::milliseconds(1);
    if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
    while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace hr
