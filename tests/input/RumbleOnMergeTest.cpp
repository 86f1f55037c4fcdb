// The real game asks the pads for a rumble when a placed piece merges, unless the rumble option
// (script button `rumble`) is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "soak/SoakHost.h"

using namespace hr;

namespace {

// Records every rumble the game requests, frame by frame.
class RumbleHost : public soak::SoakHost {
public:
    using SoakHost::SoakHost;
    void StepFrame(const std::function<void()>& inject) override {
        SoakHost::StepFrame(inject);
        float strength = 0.0f;
        int ms = 0;
        if (Input::TakeRumble(strength, ms)) ++rumbles;
    }
    int rumbles = 0;
};

TEST(RumbleOnMerge, AMergeRumblesUnlessTheOptionIsOff) {
    std::string dir = ::testing::TempDir() + "highrise_rumble";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // One red building, and only red pieces.
    std::string preset = dir + "/merge.txt";
    std::ofstream(preset) << "A,2,2; a merge at once\nA;\nA;\nA;\nA;\n";
    LaunchOptions::Get().presetFile = preset;
    std::string error;
    ASSERT_TRUE(EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error)) << error;
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "rumble on" : "rumble off");
        std::filesystem::remove(dir + "/settings.db");
        RumbleHost host(dir + "/settings.db", 1.0 / 30.0);
        auto run = [&](const std::string& script) {
            ScriptRunner runner;
            std::string parseError;
            EXPECT_TRUE(runner.Parse(script, parseError)) << parseError;
            std::ostringstream out;
            EXPECT_EQ(runner.Run(host, out), ScriptRunner::Done) << out.str();
            return out.str();
        };
        std::string setup = "settle\n";
        if (!option) setup += "button options\nsettle\nbutton rumble\nsettle\nbutton options\nsettle\n";
        // A piece placed away from the red building merges with nothing: no rumble.
        std::string alone = run(setup + "button start\nsettle\nplace 4 4\nsettle\ndump\n");
        EXPECT_NE(alone.find("\nA,4,4;"), std::string::npos) << alone;
        EXPECT_EQ(host.rumbles, 0);
        std::string merged = run("place 2 3\nsettle\ndump\n");
        EXPECT_NE(merged.find(option ? " rumble 1 " : " rumble 0 "), std::string::npos) << merged;
        EXPECT_NE(merged.find("\nAA,2,2;"), std::string::npos) << "the pieces merged: " << merged;
        if (option)
            EXPECT_GE(host.rumbles, 1);
        else
            EXPECT_EQ(host.rumbles, 0);
    }
    LaunchOptions::Get().presetFile.clear();
    EditorValues::Instance().ClearOverrides();
}

}  // namespace
