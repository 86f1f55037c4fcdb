// The windowed loop's pacing on a fake clock: what each frame asks for decides when the next one
// comes, a still scene sleeps in the event wait until its timed wake or an event, and the frame
// after a wait covers no more game time than it should.
#include <gtest/gtest.h>

#include <deque>
#include <limits>

#include "app/FramePacer.h"

using namespace hr;
using Motion = Scene::Motion;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// A window on a fake clock: waiting moves the clock to the timeout or to the next queued event.
class FakeWindow : public AppWindow {
public:
    double now = 100.0;
    std::deque<double> events;  // clock times of input events
    int waits = 0;
    bool HasGraphics() const override { return false; }
    std::vector<AppEvent> Poll(bool) override {
        std::vector<AppEvent> out;
        while (!events.empty() && events.front() <= now) {
            events.pop_front();
            out.push_back(AppEvent::Input);
        }
        return out;
    }
    glm::ivec2 DrawableSize() const override { return {1, 1}; }
    void Present() override {}
    void WaitEvent(double seconds) override {
        ++waits;
        double until = now + seconds;
        if (!events.empty() && events.front() < until) until = std::max(now, events.front());
        now = until;
    }
    bool EventPending() override { return !events.empty() && events.front() <= now; }
};
}  // namespace

TEST(FramePacer, EachFrameAsksForTheNextAtItsRate) {
    const struct {
        const char* what;
        FrameReport report;
        double gap;  // clock seconds to the next frame
    } cases[] = {
        {"active motion", {false, false, Motion::Active, kInf}, 1.0 / 60.0},
        {"looping decoration", {true, false, Motion::Idle, kInf}, FramePacer::IdleInterval},
        {"a timer that moves nothing", {false, false, Motion::None, 1.2}, 1.2},
        {"a change nobody asked for", {true, false, Motion::None, kInf}, 1.0 / 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        FramePacer pacer(60, [&] { return window.now; });
        std::vector<double> starts, dts;
        for (int i = 0; i < 3; ++i)
            pacer.Step(window, [&](double dt) {
                starts.push_back(window.now);
                dts.push_back(dt);
                return c.report;
            });
        ASSERT_GE(starts.size(), 2u);
        EXPECT_NEAR(starts[1] - starts[0], c.gap, 1e-9);
        // The frame after the wait covers the whole wait, so a timer fires on time.
        EXPECT_NEAR(dts[1], c.gap, 1e-9);
    }
}

TEST(FramePacer, StillSceneSleepsUntilAnEventAndClampsTheFrameAfter) {
    FakeWindow window;
    FramePacer pacer(0, [&] { return window.now; });  // an odd rate falls back to 60
    EXPECT_NEAR(pacer.TargetInterval(), 1.0 / 60.0, 1e-12);
    window.events = {160.0};
    int frames = 0;
    double lastDt = 0.0;
    bool sawInput = false;
    auto still = [&](double dt) {
        ++frames;
        lastDt = dt;
        FrameReport r;
        r.input = !window.Poll(true).empty();
        sawInput = sawInput || r.input;
        return r;
    };
    EXPECT_TRUE(pacer.Step(window, still));  // the first frame comes at once
    EXPECT_EQ(pacer.DueAt(), kInf);
    // A minute of nothing: one wait, no frame, then the event's frame with a clamped time.
    EXPECT_TRUE(pacer.Step(window, still));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(window.waits, 1);
    EXPECT_TRUE(sawInput);
    EXPECT_DOUBLE_EQ(window.now, 160.0);
    EXPECT_NEAR(lastDt, 1.0 / 60.0, 1e-12);
    // After input the frames keep coming for a moment, then the loop sleeps again.
    int before = frames;
    while (window.now < 160.0 + FramePacer::InputGrace + 0.1 && frames < before + 100)
        pacer.Step(window, still, true, 161.0);
    EXPECT_NEAR(frames - before, FramePacer::InputGrace * 60.0, 2.0);
    EXPECT_EQ(pacer.DueAt(), kInf);
    // A loop that may not wait (a browser's callback) runs nothing that is not due.
    EXPECT_FALSE(pacer.Step(window, still, false));
}
