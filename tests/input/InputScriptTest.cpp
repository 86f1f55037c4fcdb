// The real game run headless through a script: `place` goes through the pointer's hover and release,
// builds the front piece on the field and moves the line on; a drag that starts there builds nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "support/BinaryRun.h"

namespace {

std::string RunScript(const std::string& name, const std::string& script,
                      const std::string& presetText = "AA,2,3;\nB;\nC;\nD;\nA;\n") {
    std::string dir = ::testing::TempDir();
    std::string presets = dir + name + "_presets.txt";
    std::string file = dir + name + ".txt";
    std::ofstream(presets, std::ios::binary) << presetText;
    std::ofstream(file, std::ios::binary) << script;
    // A fresh data folder each run: a stored game or tutorial state must not leak into the next run.
    std::string data = dir + name + "_data";
    std::string command = "rm -rf '" + data + "' && " + std::string(HIGHRISE_BINARY) + " --script " + file +
                          " --preset-file " + presets + " --set BuildingGenerator.RandomizePresets=false" +
                          " --set TutorialManager.noTutorials=true --seed 3 --data-dir " + data +
                          " 2>/dev/null";
    return hr::test_support::RunCommand(command).output;
}

// Where `place 1 1` aims on the headless screen, found in the same scene the binary builds.
glm::vec2 PlacePoint() {
    hr::Input::Reset();
    hr::Input::SetScreenSize(1080, 1920);
    hr::Scene scene;
    hr::RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    for (int i = 0; i < 300; ++i) scene.Frame(1.0f / 60.0f);  // the board has grown
    glm::vec2 point(-1.0f);
    hr::ScriptHooks::PlaceTarget(1, 1, point);
    return point;
}

TEST(InputScript, PlaceBuildsTheFrontPieceButADragFromTheSameFieldDoesNot) {
    glm::vec2 p = PlacePoint();
    ASSERT_GE(p.x, 0.0f);
    std::ostringstream script;
    script << "settle\nbutton start\nsettle\n"
           << "drag " << p.x << " " << p.y << " 0 -300\nframes 5\ndump\n"
           << "place 1 1\nseconds 3\ndump\n";
    std::string dump = RunScript("input_place", script.str());
    std::string::size_type second = dump.find("end\n");
    ASSERT_NE(second, std::string::npos) << dump;
    std::string before = dump.substr(0, second + 4), after = dump.substr(second + 4);
    EXPECT_EQ(hr::test_support::StateSection(before, "board"), (std::vector<std::string>{"AA,2,3;"})) << dump;
    EXPECT_EQ(hr::test_support::StateSection(before, "production"),
              (std::vector<std::string>{"B;", "C;", "D;"}))
        << dump;
    EXPECT_EQ(hr::test_support::StateSection(after, "board"), (std::vector<std::string>{"B,1,1;", "AA,2,3;"}))
        << dump;
    EXPECT_EQ(hr::test_support::StateSection(after, "production"),
              (std::vector<std::string>{"C;", "D;", "A;"}))
        << dump;
}

}  // namespace

// An empty field whose centre hides behind taller neighbours is still reached: `place` aims at a
// part of the field the camera sees, as a player would.
TEST(InputScript, PlaceReachesAFieldHiddenBehindTallNeighbours) {
    const char* letters = "ABCD";
    std::ostringstream presets;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            if (r == 2 && c == 3) continue;
            int k = (r + 2 * c) % 4;  // neighbours never share the ground colour
            presets << letters[k] << letters[k] << "," << letters[(k + 1) % 4] << letters[(k + 1) % 4] << ","
                    << letters[(k + 2) % 4] << letters[(k + 2) % 4] << "," << r << "," << c << ";\n";
        }
    presets << "A;\nB;\nC;\nD;\n";
    std::string dump =
        RunScript("input_hidden", "settle\nbutton start\nsettle\nplace 2 3\nsettle\ndump\n", presets.str());
    bool built = false;
    for (const std::string& line : hr::test_support::StateSection(dump, "board"))
        if (line.size() > 5 && line.compare(line.size() - 5, 5, ",2,3;") == 0) built = true;
    EXPECT_TRUE(built) << dump;
}
