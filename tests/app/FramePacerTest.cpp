// The windowed loop's own limiter: frames that come back at once are held to the display rate,
// and a stall becomes one clamped step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/FramePacer.h"

using namespace hr;
using Clock = std::chrono::steady_clock;

TEST(FramePacer, HoldsInstantFramesToTheTargetRate) {
    FramePacer pacer(100);
    auto t0 = Clock::now();
    double measured = 0.0;
    pacer.BeginFrame();
    for (int i = 0; i < 10; ++i) {
        pacer.EndFrame();  // presenting returned at once, as without vsync
        measured += pacer.BeginFrame();
    }
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    // Only lower bounds: a loaded machine may be slower, never faster.
    EXPECT_GE(wall, 10 * 0.01 * 0.95);
    EXPECT_GE(measured, 10 * 0.01 * 0.95);
}

TEST(FramePacer, StallIsClampedAndOddRatesFallBackToSixty) {
    FramePacer pacer(0);
    EXPECT_NEAR(pacer.TargetInterval(), 1.0 / 60.0, 1e-9);
    pacer.SetTargetFps(144);
    EXPECT_NEAR(pacer.TargetInterval(), 1.0 / 144.0, 1e-9);
    EXPECT_NEAR(pacer.BeginFrame(), 1.0 / 144.0, 1e-9);  // the first frame has no measurement
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(), FramePacer::MaxFrameTime);
}
