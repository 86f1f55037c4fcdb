// Reading a level's grid text: `x` marks an active field in the first five characters of the first
// five lines; short or missing lines leave their fields inactive and nothing past the text is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "tutorial/TutorialSetup.h"

using namespace hr;

namespace {

// The grid as five rows of '1' (active) and '0'.
std::string Picture(const std::vector<GridPosition>& positions) {
    std::string rows(5 * 6, '0');
    for (int r = 0; r < 5; ++r) rows[static_cast<size_t>(r * 6 + 5)] = '/';
    for (const GridPosition& p : positions) {
        EXPECT_TRUE(p.Row >= 0 && p.Row < 5 && p.Column >= 0 && p.Column < 5);
        rows[static_cast<size_t>(p.Row * 6 + p.Column)] = '1';
    }
    return rows;
}

TEST(TutorialGrid, MarksComeFromTheFirstFiveCharactersOfTheFirstFiveLines) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {".....\n.xxx.\n.xxx.\n.xxx.\n.....", "00000/01110/01110/01110/00000/"},
        {"xxxxx\nxxxxx\nxxxxx\nxxxxx\nxxxxx\n", "11111/11111/11111/11111/11111/"},
        {"xxxxxxx\n.....x\nx\n\nXoxox\nxxxxx", "11111/00000/10000/00000/00101/"},
        {"xx\n..x", "11000/00100/00000/00000/00000/"},
        {"", "00000/00000/00000/00000/00000/"},
        {"x\r\nx\r\n\r\r\r\rx", "10000/10000/00001/00000/00000/"},
        {"\n\n\n\nxxxxx", "00000/00000/00000/00000/11111/"},
    };
    for (const auto& [text, picture] : cases)
        EXPECT_EQ(Picture(TutorialSetup::ParseGrid(text)), picture) << text;
}

TEST(TutorialGrid, PositionsComeRowByRowWithColumnsAscending) {
    std::vector<GridPosition> expected = {{0, 4}, {1, 0}, {1, 3}, {4, 1}};
    EXPECT_EQ(TutorialSetup::ParseGrid("....x\nx..x.\n\n\n.x"), expected);
}

// A readable grid that marks nothing would leave no field to play on; it falls back like a
// missing one, with a warning.
TEST(TutorialGrid, GridThatMarksNoFieldKeepsEveryField) {
    const std::string path = ::testing::TempDir() + "qa_unmarked_grid.txt";
    std::ofstream(path) << "hello\nworld\n";
    Scene scene;
    LogCapture log;
    scene.BeginBuild();
    auto* level = scene.CreateObject("Level")->AddComponent<TutorialSetup>();
    level->tutorialGridFile = path;
    scene.EndBuild();
    EXPECT_FALSE(level->GetActiveGridFields().has_value());
    EXPECT_TRUE(log.Contains("marks no field"));
    std::remove(path.c_str());
}

TEST(TutorialGrid, LevelWithoutOrWithUnreadableGridKeepsEveryField) {
    Scene scene;
    GameObject* level = scene.CreateObject("Level");
    level->AddComponent<TutorialSetup>();
    auto* none = level->GetComponent<TutorialSetup>();
    EXPECT_FALSE(none->GetActiveGridFields().has_value());

    scene.BeginBuild();
    auto* missing = scene.CreateObject("Missing")->AddComponent<TutorialSetup>();
    missing->tutorialGridFile = "tutorial/no_such_grid.txt";
    auto* real = scene.CreateObject("Real")->AddComponent<TutorialSetup>();
    real->tutorialGridFile = "tutorial/06_fields_grid.txt";
    scene.EndBuild();
    EXPECT_FALSE(missing->GetActiveGridFields().has_value());
    ASSERT_TRUE(real->GetActiveGridFields().has_value());
    EXPECT_EQ(real->GetActiveGridFields()->size(), 13u);
}

}  // namespace
