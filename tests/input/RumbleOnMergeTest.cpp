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
    // One red building, and only red pieces: the first lands beside it.
    std::string preset = dir + "/merge.txt";
    std::ofstream(preset) << "A,2,2; a merge at once\nA;\nA;\nA;\nA;\n";
    LaunchOptions::Get().presetFile = preset;
    std::string error;
    ASSERT_TRUE(EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error)) << error;
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "rumble on" : "rumble off");
        std::filesystem::remove(dir + "/settings.db");
        RumbleHost host(dir + "/settings.db", 1.0 / 30.0);
        std::string script = "settle\n";
        if (!option) script += "button options\nsettle\nbutton rumble\nsettle\nbutton options\nsettle\n";
        script += "button start\nsettle\nplace 2 3\nsettle\ndump\n";
        ScriptRunner runner;
        ASSERT_TRUE(runner.Parse(script, error)) << error;
        host.rumbles = 0;
        std::ostringstream out;
        ASSERT_EQ(runner.Run(host, out), ScriptRunner::Done) << out.str();
        EXPECT_NE(out.str().find(option ? " rumble 1 " : " rumble 0 "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("\nAA,2,2;"), std::string::npos) << "the pieces merged: " << out.str();
        if (option)
            EXPECT_GE(host.rumbles, 1);
        else
            EXPECT_EQ(host.rumbles, 0);
    }
    LaunchOptions::Get().presetFile.clear();
    EditorValues::Instance().ClearOverrides();
}

}  // namespace
