// The real game in a real (offscreen) window, fed through SDL's own event queue while `live` runs
// the windowed loop: a hidden or minimised window draws nothing, showing it draws again, and a real
// mouse click reaches the game even though a script started it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HighriseApp.h"
#include "app/ScriptRunner.h"
#include "platform/ScriptHooks.h"

namespace hr {
namespace {

constexpr int kWidth = 270, kHeight = 480;

class LiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = ::testing::TempDir() + "highrise_live_window_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Loaded but never run: the test drives the app itself.
        std::ofstream(_dir + "/script.txt") << "frames 1\n";
        std::vector<std::string> args = {"highrise",   "--window",
                                         "--size",     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                         "--script",   _dir + "/script.txt",
                                         "--data-dir", _dir + "/data",
                                         "--seed",     "1",
                                         "--set",      "TutorialManager.noTutorials=true"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ASSERT_EQ(_app.Open(static_cast<int>(argv.size()), argv.data()), HighriseApp::kOpen);
        // An empty board at rest: nothing on it moves by itself.
        for (const char* line : {"settle", "button start", "settle"}) Command(line);
    }

    void Command(const std::string& line) {
        std::string out, error;
        ASSERT_EQ(_app.RunCommand(line, out, error), ScriptRunner::Done) << line << ": " << error;
    }

    long long DrawnIn(double seconds) { return _app.RunLive(seconds).drawn; }

    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushMouse(Uint32 type, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::string _dir;
    HighriseApp _app;
};

TEST_F(LiveWindowTest, HiddenOrMinimisedWindowDrawsNothingAndShowingItDrawsAgain) {
    const struct {
        const char* name;
        Uint8 hide, show;
    } cases[] = {{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Input draws a visible window at once.
        PushMouse(SDL_MOUSEMOTION, {10.0f, 10.0f});
        EXPECT_GE(DrawnIn(0.3), 1);
        PushWindowEvent(c.hide);
        // Input and an expose ask for frames that nobody would see.
        PushMouse(SDL_MOUSEMOTION, {20.0f, 20.0f});
        PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        EXPECT_EQ(DrawnIn(0.5), 0);
        PushWindowEvent(c.show);
        EXPECT_GE(DrawnIn(0.3), 1);
    }
}

TEST_F(LiveWindowTest, RealClickDuringLiveBuildsOnTheBoard) {
    glm::vec2 field;
    ASSERT_EQ(ScriptHooks::AimPlace(1, 1, field), ScriptHooks::PlaceAim::Reaches);
    auto before = ScriptRunner::StateBlock();
    ASSERT_EQ(before.find("1,1;"), std::string::npos) << before;
    PushMouse(SDL_MOUSEMOTION, field);
    DrawnIn(0.2);
    PushMouse(SDL_MOUSEBUTTONDOWN, field);
    DrawnIn(0.2);
    PushMouse(SDL_MOUSEBUTTONUP, field);
    DrawnIn(0.2);
    Command("settle");
    std::string after = ScriptRunner::StateBlock();
    EXPECT_NE(after.find("1,1;"), std::string::npos) << after;
}

}  // namespace
}  // namespace hr
