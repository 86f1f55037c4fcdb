// The real game run headless through a script: `place` goes through the pointer's hover and release,
// builds the front piece on the field and moves the line on; a drag that starts there builds nothing.
#include <gtest/gtest.h>

#include <algorithm>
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

// Every empty field can be built on, however the camera is turned: the pointer looks through the
// buildings in front. The inner 3 x 3 is ringed by 12-floor towers that never merge with each other
// or with the pieces; the pieces go on a chequerboard so that they never merge either, and each
// `place` must leave a building on its field.
TEST(InputScript, PlaceBuildsOnEveryEmptyFieldRingedByTowersFromFourYaws) {
    std::vector<std::pair<int, int>> ring;
    for (int c = 1; c <= 5; ++c) ring.push_back({1, c});
    for (int r = 2; r <= 5; ++r) ring.push_back({r, 5});
    for (int c = 4; c >= 1; --c) ring.push_back({5, c});
    for (int r = 4; r >= 2; --r) ring.push_back({r, 1});
    std::ostringstream presets;
    for (size_t i = 0; i < ring.size(); ++i)
        presets << (i % 2 == 0 ? "AAA,BBB,AAA,BBB," : "BBB,AAA,BBB,AAA,") << ring[i].first << ","
                << ring[i].second << ";\n";
    for (int i = 0; i < 5; ++i) presets << "C;\nD;\n";
    // Green on fields whose row and column add up to an even number, yellow on the others.
    const std::pair<int, int> even[] = {{2, 2}, {2, 4}, {3, 3}, {4, 2}, {4, 4}};
    const std::pair<int, int> odd[] = {{2, 3}, {3, 2}, {3, 4}, {4, 3}};
    for (int yaw : {0, 90, 180, 270}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        std::ostringstream script;
        script << "settle\nbutton start\nsettle\ncamera " << yaw << " 25\n";
        std::vector<std::string> expected;
        for (int i = 0; i < 9; ++i) {
            auto [r, c] = i % 2 == 0 ? even[i / 2] : odd[i / 2];
            script << "place " << r << " " << c << "\nsettle\ndump\n";
            expected.push_back(std::string(i % 2 == 0 ? "C," : "D,") + std::to_string(r) + "," +
                               std::to_string(c) + ";");
        }
        std::string dump = RunScript("input_ring_" + std::to_string(yaw), script.str(), presets.str());
        size_t from = 0;
        for (const std::string& line : expected) {
            size_t end = dump.find("end\n", from);
            ASSERT_NE(end, std::string::npos) << "no state block after placing " << line << "\n" << dump;
            auto board = hr::test_support::StateSection(dump.substr(from, end + 4 - from), "board");
            EXPECT_NE(std::find(board.begin(), board.end(), line), board.end()) << line << "\n" << dump;
            from = end + 4;
        }
    }
}
