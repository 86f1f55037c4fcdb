// The script runner: every line checked before anything runs, the pointer each command produces,
// frame counts, settle, and the state block.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScriptHooks.h"

using namespace hr;

namespace {
// The pointer as Input reports it in one frame. The press frame has down and held both true, and
// the release frame has up alone, so a tap takes two records.
struct PointerFrame {
    glm::vec2 position;
    bool down, up, held;
    bool operator==(const PointerFrame& o) const {
        return position == o.position && down == o.down && up == o.up && held == o.held;
    }
};

// Stands in for the app: frames and app calls are recorded instead of carried out. The length of
// frames also serves as a clock for the settle checks.
class FakeHost : public ScriptHost {
public:
    double frameTime = 1.0 / 60.0;
    std::vector<PointerFrame> frames;
    std::vector<std::string> calls;
    std::function<void(int)> onFrame;
    // The Input frame is opened before the command injects its pointer, and the record is taken
    // after that, so each entry shows what this very frame's command did. A frame without pointer
    // work may pass an empty function.
    void StepFrame(const std::function<void()>& inject) override {
        Input::BeginFrame();
        if (inject) inject();
        frames.push_back({Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                          Input::GetMouseButton(0)});
        if (onFrame) onFrame(static_cast<int>(frames.size()));
    }
    double FrameTime() const override { return frameTime; }
    void AppPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void AppQuit() override { calls.push_back("quit"); }
};

// Hooks and Input are global state, so both are reset before each test, and the hooks are cleared
// again afterwards because they capture locals of the test body.
struct ScriptRunnerTest : ::testing::Test {
    ScriptRunner runner;
    FakeHost host;
    std::ostringstream out;
    void SetUp() override {
        ScriptHooks::Clear();
        Input::Reset();
    }
    void TearDown() override { ScriptHooks::Clear(); }
    // Parses and runs in one go. The host and the output stream live as long as the test, so
    // frames, calls and text add up over several calls unless a test clears them. A parse error is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    int Run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(runner.Parse(script, error)) << error;
        return runner.Run(host, out);
    }
};
}  // namespace

TEST_F(ScriptRunnerTest, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* script;
        const char* prefix;
    };
    const Case cases[] = {
        {"frames 10\nfly 3\n", "2: unknown command"},
        {"# comment\n\n  frames x\n", "3: frames"},
        {"frames -1\n", "1: frames"},
        {"frames 1 2\n", "1: frames"},
        {"frames 1.5\n", "1: frames"},
        {"seconds -0.5\n", "1: seconds"},
        {"seconds nan\n", "1: seconds"},
        {"settle now\n", "1: settle"},
        {"button\n", "1: button"},
        {"dump\nbutton jump\n", "2: unknown button 'jump'"},
        {"place 0 3\n", "1: place"},
        {"place 3 6\n", "1: place"},
        {"place 3\n", "1: place"},
        {"hover 3 0\n", "1: hover"},
        {"hover 3\n", "1: hover"},
        {"tap 10\n", "1: tap"},
        {"tap 10 y\n", "1: tap"},
        {"drag 1 2 3\n", "1: drag"},
        {"quit now\n", "1: quit"},
        {"frames 1\r\napp-pause 1\r\n", "2: app-pause"},
        {"camera 45\n", "1: camera"},
        {"camera 45 95\n", "1: camera"},
        {"camera 400 50\n", "1: camera"},
        {"camera left 50\n", "1: camera"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner.Parse(c.script, error)) << c.script;
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.script << " gave: " << error;
        EXPECT_TRUE(runner.Commands().empty());
    }
}

TEST_F(ScriptRunnerTest, AcceptsEveryCommandWithCommentsAndCrLf) {
    std::string script = "frames 3 # three\r\nseconds 0.5\nsettle\n";
    for (const auto& name : ScriptRunner::ButtonNames()) script += "button " + name + "\n";
    script +=
        "place 1 5\nhover 5 1\ntap 10 20\ndrag 1.5 2 -3 4e1\napp-pause\napp-resume\ncamera -90 "
        "15.5\ndump\nquit\n";
    std::string error;
    ASSERT_TRUE(runner.Parse(script, error)) << error;
    // The fixed text holds 12 commands, three before the buttons and nine after them. Each line
    // holds exactly one command, so the line number of the last one equals the count.
    EXPECT_EQ(runner.Commands().size(), 12 + ScriptRunner::ButtonNames().size());
    EXPECT_EQ(runner.Commands().back().line, static_cast<int>(12 + ScriptRunner::ButtonNames().size()));
}

TEST_F(ScriptRunnerTest, FramesAndSecondsAdvanceWholeFrames) {
    struct Case {
        const char* script;
        double frameTime;
        size_t frames;
    };
    // Seconds turn into whole frames through the frame time: 10 seconds at 2.0 each are 5 frames,
    // and 0.01 seconds at 1/60, which is 0.6 of a frame, still runs one.
    const Case cases[] = {{"frames 0\n", 1 / 60.0, 0},   {"frames 7\n", 1 / 60.0, 7},
                          {"seconds 1\n", 1 / 60.0, 60}, {"seconds 0.01\n", 1 / 60.0, 1},
                          {"seconds 10\n", 2.0, 5},      {"seconds 0\n", 1 / 60.0, 0}};
    for (const Case& c : cases) {
        host.frames.clear();
        host.frameTime = c.frameTime;
        EXPECT_EQ(Run(c.script), ScriptRunner::Done);
        EXPECT_EQ(host.frames.size(), c.frames) << c.script;
    }
}

TEST_F(ScriptRunnerTest, TapPlaceAndDragPressMoveAndRelease) {
    // Maps a field to a screen point with the column as x and the row as y, so swapped arguments
    // would show: place 2 3 lands on 300, 20. Returning false makes the runner skip the command
    // and go on with the next line.
    ScriptHooks::SetPlaceTarget([](int row, int column, glm::vec2& screen) {
        if (row == 5) return false;  // a field that does not exist
        screen = {100.0f * column, 10.0f * row};
        return true;
    });
    ASSERT_EQ(Run("tap 30 40\nplace 2 3\nplace 5 5\nhover 1 4\nhover 5 1\ndrag 0 100 50 -20\n"),
              ScriptRunner::Done);
    std::vector<PointerFrame> expected = {
        {{30, 40}, true, false, true},
        {{30, 40}, false, true, false},  // tap
        {{300, 20}, true, false, true},
        {{300, 20}, false, true, false},  // place 2 3; place 5 5 is skipped
        {{400, 10}, false, false, false},
        {{400, 10}, false, false, false},  // hover 1 4 rests; 5 1 is skipped
        {{0, 100}, true, false, true},     // drag: press
    };
    // The last two numbers of drag are an offset, not an end point: from 0, 100 by 50, -20 it ends
    // at 50, 80. Steps of 5 and -2 get there in ten frames, so the button is released where the
    // last move left the pointer.
    for (int i = 1; i <= ScriptRunner::DragFrames; ++i)
        expected.push_back({{5.0f * i, 100.0f - 2.0f * i}, false, false, true});
    expected.push_back({{50, 80}, false, true, false});
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(host.frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(host.frames[i].position.x, expected[i].position.x, 1e-3f) << "frame " << i;
        EXPECT_NEAR(host.frames[i].position.y, expected[i].position.y, 1e-3f) << "frame " << i;
        EXPECT_EQ(host.frames[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(host.frames[i].up, expected[i].up) << "frame " << i;
        EXPECT_EQ(host.frames[i].held, expected[i].held) << "frame " << i;
    }
}

TEST_F(ScriptRunnerTest, SettleWaitsForEveryCheckAndTimesOut) {
    // The check below captures this by reference, so changing it later also changes the check
    // already registered.
    int busyUntil = 30;
    ScriptHooks::AddSettledCheck("board grown",
                                 [&] { return static_cast<int>(host.frames.size()) >= busyUntil; });
    ScriptHooks::AddSettledCheck("solver idle", [] { return true; });
    EXPECT_EQ(Run("settle\n"), ScriptRunner::Done);
    // The check turns true once 30 frames are recorded, and settle stops there without an extra
    // frame.
    EXPECT_EQ(host.frames.size(), 30u);
    // Already settled: one frame, not zero.
    EXPECT_EQ(Run("settle\n"), ScriptRunner::Done);
    EXPECT_EQ(host.frames.size(), 31u);

    host.frames.clear();
    host.frameTime = 0.5;
    // This count is far beyond what the run can reach, so the check stays false until settle gives
    // up. The longer frame time keeps the wait to 1200 frames.
    busyUntil = 1 << 30;
    LogCapture log;
    EXPECT_EQ(Run("frames 1\nsettle\ndump\n"), ScriptRunner::SettleTimeout);
    EXPECT_EQ(host.frames.size(), 1u + 1200u);  // 600 simulated seconds
    EXPECT_TRUE(log.Contains("board grown"));
    // The message names the check that is still failing and leaves out the one that passed, so the
    // log tells what held the run up.
    EXPECT_FALSE(log.Contains("solver idle"));
    EXPECT_TRUE(log.Contains("line 2"));
    EXPECT_TRUE(out.str().empty());  // nothing after the failing line ran
}

TEST_F(ScriptRunnerTest, StateBlockUsesHooksAndDefaults) {
    // SetUp cleared the hooks, so each value in this first block is the runner's own default.
    ASSERT_EQ(Run("dump\n"), ScriptRunner::Done);
    EXPECT_EQ(
        out.str(),
        "mode Standard\nscreen None\ntheme BRIGHT DAY\n"
        "options sound 1 music 1 doubletap 0 undo 0 preview 1 rumble 1 focuspause 1\npaused 0\n"
        "solving 0\nbomb 0\npoints 0 0\nhighscore 0\ndaily 0\nundo 0\npreview -\nboard\nproduction\nend\n");
    // The stream still holds the first block, and the comparison below is against the whole text.
    out.str("");
    // A line hook returns just the value; the block puts the key in front. Lines without a hook
    // keep their defaults, and section rows are printed unchanged below their heading.
    ScriptHooks::SetLine("points", [] { return std::string("120 70"); });
    ScriptHooks::SetLine("screen", [] { return std::string("StartGame"); });
    ScriptHooks::SetSection("board", [] { return std::vector<std::string>{"AAA,C,3,2;", "B,1,1;"}; });
    ScriptHooks::SetSection("production", [] { return std::vector<std::string>{"B,C;", "X;"}; });
    ASSERT_EQ(Run("dump\n"), ScriptRunner::Done);
    EXPECT_EQ(out.str(),
              "mode Standard\nscreen StartGame\ntheme BRIGHT DAY\n"
              "options sound 1 music 1 doubletap 0 undo 0 preview 1 rumble 1 focuspause 1\npaused 0\n"
              "solving 0\nbomb 0\npoints 120 70\nhighscore 0\ndaily 0\nundo 0\npreview -\n"
              "board\nAAA,C,3,2;\nB,1,1;\nproduction\nB,C;\nX;\nend\n");
}

TEST_F(ScriptRunnerTest, ButtonsAppNotificationsAndQuit) {
    std::vector<std::string> pressed;
    // A button hook tells by its result whether the button could be pressed. False, as for pause
    // below, and no hook at all, as for replay, are both logged as not shown, and the script goes
    // on.
    ScriptHooks::SetButton("start", [&] {
        pressed.push_back("start");
        return true;
    });
    ScriptHooks::SetButton("pause", [] { return false; });  // not shown
    LogCapture log;
    EXPECT_EQ(Run("button start\nbutton pause\nbutton replay\napp-pause\napp-resume\nquit\nframes 5\n"),
              ScriptRunner::Done);
    EXPECT_EQ(pressed, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(log.Contains("'pause' is not shown"));
    EXPECT_TRUE(log.Contains("'replay' is not shown"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pause", "resume", "quit"}));
    // The list is empty also because button presses and app notifications step no frames of their
    // own.
    EXPECT_TRUE(host.frames.empty());  // quit ends the script
}

// A `place` on an empty field the pointer cannot reach stops the run with its own exit code and a
// line on stderr; it presses nothing and runs no later line. `camera` hands its angles to the rig.
TEST_F(ScriptRunnerTest, UnreachablePlaceEndsTheRunAndCameraTurnsTheRig) {
    std::vector<glm::vec2> turns;
    ScriptHooks::SetCameraAngles([&](float yaw, float pitch) { turns.push_back({yaw, pitch}); });
    // Unlike a place target that returns false, which skips the command, an Unreachable answer
    // ends the run.
    ScriptHooks::SetPlaceAim([](int row, int, glm::vec2& screen) {
        screen = {10.0f, 10.0f};
        return row == 4 ? ScriptHooks::PlaceAim::Unreachable : ScriptHooks::PlaceAim::Reaches;
    });
    LogCapture log;
    EXPECT_EQ(Run("camera 90 30\nplace 1 1\nplace 4 2\ncamera 0 60\nplace 1 2\n"),
              ScriptRunner::PlaceUnreachable);
    EXPECT_EQ(host.frames.size(), 2u);  // the press and release of `place 1 1` only
    // One entry means that camera 0 60, which comes after the failing place, was not carried out.
    EXPECT_EQ(turns, (std::vector<glm::vec2>{{90.0f, 30.0f}}));
    EXPECT_TRUE(log.Contains("row 4, column 2 cannot be reached"));

    // Clearing removes the camera hook together with the aim hook, so the next script runs with no
    // rig to turn.
    ScriptHooks::Clear();
    EXPECT_EQ(Run("camera 10 20\n"), ScriptRunner::Done);  // no rig: logged and ignored
}
