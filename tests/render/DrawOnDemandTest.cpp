// Drawing on demand with the real scene and renderer on a fake clock: a still screen draws nothing
// while time passes and the loop sleeps instead of spinning; the first input draws again, and a
// timer that moves something wakes the loop on time and is drawn.
#include <gtest/gtest.h>

#include <deque>

#include "GlContext.h"
#include "app/FramePacer.h"
#include "content/Meshes.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/render/Renderer.h"

namespace hr {
namespace {

constexpr int kWidth = 90, kHeight = 160;

class FakeClockWindow : public AppWindow {
public:
    double now = 0.0;
    std::deque<double> inputAt;
    int waits = 0;
    bool HasGraphics() const override { return true; }
    std::vector<AppEvent> Poll(bool) override {
        std::vector<AppEvent> out;
        while (!inputAt.empty() && inputAt.front() <= now) {
            inputAt.pop_front();
            out.push_back(AppEvent::Input);
        }
        return out;
    }
    glm::ivec2 DrawableSize() const override { return {kWidth, kHeight}; }
    void Present() override {}
    void WaitEvent(double seconds) override {
        ++waits;
        double until = now + seconds;
        if (!inputAt.empty() && inputAt.front() < until) until = std::max(now, inputAt.front());
        now = until;
    }
    bool EventPending() override { return !inputAt.empty() && inputAt.front() <= now; }
};

// Lifts its object after a delay, as the board's grow delay starts a move.
class LiftLater : public Component {
public:
    double delay = 5.0;
    double liftedAt = -1.0;
    void Start() override { StartRoutine(Lift()); }
    Routine Lift() {
        co_await WaitSeconds(delay);
        gameObject()->localPosition += glm::vec3(0.0f, 0.5f, 0.0f);
        liftedAt = scene().Time();
    }
};

class DrawOnDemandTest : public test::RendererTest {
protected:
    DrawOnDemandTest() : RendererTest(kWidth, kHeight) {}

    // The app's live frame: input forces a draw, anything else draws only what changed.
    FrameReport Frame(double dt) {
        FrameReport r;
        r.input = !window.Poll(true).empty();
        scene.Frame(static_cast<float>(dt));
        if (r.input) {
            _renderer->Render(scene, kWidth, kHeight);
            r.drew = true;
        } else {
            r.drew = _renderer->RenderIfChanged(scene, kWidth, kHeight);
        }
        r.need = scene.NextFrameNeed();
        r.secondsToWake = std::max(0.0, scene.NextTimedWake() - scene.Time());
        drawn += r.drew;
        ++frames;
        if (lift && lift->liftedAt >= 0.0 && liftWall < 0.0) liftWall = window.now;
        return r;
    }
    void RunUntil(FramePacer& pacer, double end) {
        while (window.now < end)
            pacer.Step(
                window, [this](double dt) { return Frame(dt); }, true, end);
    }

    FakeClockWindow window;
    Scene scene;
    int frames = 0, drawn = 0;
    LiftLater* lift = nullptr;
    double liftWall = -1.0;
};

TEST_F(DrawOnDemandTest, StillScreenDrawsNothingUntilInputOrATimerMovesSomething) {
    GameObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->localPosition = {0, 2, -6};
    cam->LookAt({0, 0, 0});
    GameObject* box = scene.CreateObject("Box");
    box->AddComponent<MeshRenderer>()->mesh = meshes::Cube();
    lift = box->AddComponent<LiftLater>();
    lift->delay = 20.0;

    FramePacer pacer(60, [this] { return window.now; });
    RunUntil(pacer, 10.0);
    EXPECT_EQ(drawn, 1) << "only the first frame is drawn while nothing moves";
    EXPECT_LE(frames, 4) << "the loop sleeps rather than running frames";
    EXPECT_LE(window.waits, 4);

    // The first input draws again, though it changes nothing on screen.
    window.inputAt = {12.0};
    RunUntil(pacer, 12.0 + 1e-6);
    EXPECT_EQ(drawn, 2);
    int framesAfterInput = frames;
    RunUntil(pacer, 19.0);
    EXPECT_EQ(drawn, 2) << "frames after input draw only what changed";
    EXPECT_LT(frames - framesAfterInput, 60) << "the grace after input is short";

    // The timer sleeps through to its wake, fires on time and its move is drawn.
    RunUntil(pacer, 25.0);
    ASSERT_GE(lift->liftedAt, 0.0);
    EXPECT_NEAR(liftWall, 20.0, 0.05) << "game time kept up with the clock through the waits";
    EXPECT_NEAR(lift->liftedAt, 20.0, 0.05);
    EXPECT_EQ(drawn, 3);
}

}  // namespace
}  // namespace hr
