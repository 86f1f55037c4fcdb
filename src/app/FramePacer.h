// Frame timing of a windowed run: measures the variable frame time and, when presenting returns
// sooner than the display could have shown the frame (no vsync, as under Xvfb), sleeps the rest.
#pragma once
#include <chrono>

namespace hr {

class FramePacer {
public:
    // targetFps: the display's rate; frames are never paced faster than this.
    explicit FramePacer(int targetFps = 60);
    void SetTargetFps(int fps);
    // Seconds since the previous call, clamped so a stall does not become one huge step.
    double BeginFrame();
    // After present: sleeps until the frame's share of a display interval has passed.
    void EndFrame();
    double TargetInterval() const { return _interval; }

    static constexpr double MaxFrameTime = 0.25;

private:
    using Clock = std::chrono::steady_clock;
    double _interval;
    Clock::time_point _frameStart;
    bool _first = true;
};

}  // namespace hr
