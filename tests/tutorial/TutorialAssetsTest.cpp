// The shipped tutorial levels: every preset file passes the strict check and offers a piece for the
// line, every grid file has five rows of five fields, and each level has a way to end.
#include <gtest/gtest.h>

#include <sstream>

#include "content/TutorialLevels.h"
#include "platform/TextAssets.h"
#include "production/BuildingPreset.h"
#include "records/PersistenceManager.h"

using namespace hr;

TEST(TutorialAssets, PresetAndGridFilesAreWellFormed) {
    ASSERT_FALSE(TutorialLevels().empty());
    for (const TutorialLevel& level : TutorialLevels()) {
        SCOPED_TRACE(level.name);
        std::optional<std::string> presets = TextAssets::Read(level.presetFile);
        ASSERT_TRUE(presets.has_value());
        EXPECT_TRUE(PersistenceManager::IsValidPresetsString(*presets)) << *presets;
        bool unplaced = false;
        std::istringstream lines(*presets);
        for (std::string line; std::getline(lines, line);) unplaced |= !BuildingPreset(line).DoPlace;
        EXPECT_TRUE(unplaced) << "the production line needs a line that is not placed";

        if (!level.gridFile.empty()) {
            std::optional<std::string> grid = TextAssets::Read(level.gridFile);
            ASSERT_TRUE(grid.has_value());
            std::istringstream rows(*grid);
            int count = 0;
            for (std::string row; std::getline(rows, row) && count < 5; ++count)
                EXPECT_GE(row.size(), 5u) << row;
            EXPECT_EQ(count, 5);
        }
        if (level.condition == TutorialLevel::Condition::Height) {
            EXPECT_GE(level.conditionValue, 1.0f);
        }
        if (level.condition == TutorialLevel::Condition::CamYaw ||
            level.condition == TutorialLevel::Condition::CamPitch) {
            EXPECT_GT(level.conditionValue, 0.0f);
        }
    }
    EXPECT_TRUE(TutorialLevels().front().resetBoard) << "the first level opens on its own board";
}

// With a mouse the slides say "click"; on a touch screen they say "tap"; other words stay whole.
TEST(TutorialAssets, SlidesSpeakOfThePointerThePlayerHas) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tap an empty field", "Click an empty field"},
        {"can be\ntapped through them", "can be\nclicked through them"},
        {"a tap on an empty field; two taps.", "a click on an empty field; two clicks."},
        {"tape, stapler and Tapestry", "tape, stapler and Tapestry"},
        {"tap", "click"},
    };
    for (auto [touchText, mouseText] : cases) {
        EXPECT_EQ(TextForPointer(touchText, false), mouseText);
        EXPECT_EQ(TextForPointer(touchText, true), touchText);
    }
    for (const TutorialLevel& level : TutorialLevels()) {
        std::string mouse = TextForPointer(level.text, false);
        for (char& c : mouse) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(mouse.find("tap"), std::string::npos) << level.name << ": " << mouse;
    }
}
