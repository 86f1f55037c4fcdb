// The preset line reader, the document reader and the writers, checked against tables of lines.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "production/BuildingPreset.h"

namespace hr {
namespace {

// A compact description of everything the reader sets, so one table row checks every field.
std::string Describe(const BuildingPreset& p) {
    std::string out = p.isSmartBomb ? "bomb " : "";
    if (p.DoPlace) out += "at " + std::to_string(p.GridX) + "," + std::to_string(p.GridY) + " ";
    out += "[";
    for (int i = 0; i < p.BracketCount(); ++i) {
        BracketPreset b = *p.GetBracket(i);
        if (i > 0) out += " ";
        out += std::string(ToString(b.Color)) + std::to_string(b.BlockCount);
    }
    return out + "]";
}

struct ReadCase {
    const char* line;
    const char* expected;
};

TEST(PresetReader, ReadsLinesLeniently) {
    const ReadCase cases[] = {
        {"AA,B;", "[R2 B1]"},
        {"AAA,C,3,2;", "at 3,2 [R3 G1]"},
        {"X;", "bomb []"},
        {"??,D;", "[Any2 Y1]"},
        {"AB,C;", "[R2 G1]"},          // only the first character picks the colour
        {"AA;BB", "[R2]"},             // everything after the first ";" is ignored
        {"AA,4;", "at 4,0 [R2]"},      // one number still makes a placed line
        {"AA,1,2,3;", "at 1,2 [R2]"},  // a third number is ignored
        {"3,2,AA;", "at 3,2 [R2]"},    // numbers may come first
        {"X,2,2;", "bomb at 2,2 []"},
        {"1,2;", "at 1,2 []"},
        {"AAA\r", "[R4]"},  // a carriage return counts as a block
        {"DDDD", "[Y4]"},   // no ";" at all
        {"", "[]"},
        {";", "[]"},
        {"\n", "[]"},
        {"AA,,B;", "[R2 B1]"},  // empty tokens are skipped
        {",AA,;", "[R2]"},
        {"AA,99999999999,2;", "at 2,0 [R2]"},  // too large for 32 bits: not a number
        {"AA,2147483647,1;", "at 2147483647,1 [R2]"},
        {"Z,-1,a;", "[]"},  // unknown first characters are ignored
        {"AA,X,B;", "bomb [R2 B1]"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(Describe(BuildingPreset(c.line)), c.expected) << "line: " << c.line;
}

TEST(PresetReader, DocumentKeepsOnlyLinesWithBracketsOrBombs) {
    std::vector<BuildingPreset> presets =
        BuildingPreset::ReadDocument("AA,1,1;\n\n;\n1,2;\nX;\r\nB,?? ; two brackets\nQQ;\nC");
    std::vector<std::string> described;
    for (const BuildingPreset& p : presets) described.push_back(Describe(p));
    EXPECT_EQ(described, (std::vector<std::string>{"at 1,1 [R2]", "bomb []", "[B1 Any3]", "[G1]"}));
    EXPECT_TRUE(BuildingPreset::ReadDocument("").empty());
    EXPECT_TRUE(BuildingPreset::ReadDocument("\n\n;\n").empty());
}

struct WriteCase {
    const char* line;
    const char* written;
};

TEST(PresetWriter, WritesCanonicalLines) {
    const WriteCase cases[] = {
        {"AA,B,3,2;", "AA,B,3,2;\n"}, {"3,2,AA,B;", "AA,B,3,2;\n"},  // numbers go after the brackets
        {"AB,C;", "AA,C;\n"},         {"??,D", "??,D;\n"},
        {"AA,4;", "AA,4,0;\n"},       {"X;", ""},  // a bomb has no brackets to write
        {"X,AA;", "AA;\n"},           {"", ""},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(BuildingPreset(c.line).AsString(), c.written) << "line: " << c.line;

    BuildingPreset built;
    built.AddBracket(BlockColor::R, 2);
    built.AddBracket(BlockColor::B, 1);
    built.DoPlace = true;
    built.GridX = 3;
    built.GridY = 2;
    EXPECT_EQ(built.AsString(), "AA,B,3,2;\n");
}

TEST(PresetWriter, BracketSymbols) {
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::R), "A");
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::B), "B");
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::G), "C");
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::Y), "D");
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::Any), "?");
    EXPECT_EQ(BracketPreset::ColorToString(BlockColor::None), "?");
    EXPECT_EQ(BracketPreset::ColorToString(static_cast<BlockColor>(17)), "?");
    EXPECT_EQ(BracketPreset::BracketDataToString(BlockColor::G, 0), "");
    EXPECT_EQ(BracketPreset::BracketDataToString(BlockColor::G, -3), "");
    EXPECT_EQ(BracketPreset::BracketDataToString(BlockColor::Y, 3), "DDD");
    EXPECT_EQ(BracketPreset(BlockColor::Any, 2).AsString(), "??");
}

TEST(PresetBrackets, CursorCyclesAndIndexIsChecked) {
    BuildingPreset preset("A,BB,CCC;");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(preset.GetNextBracket()->Color, BlockColor::R);
        EXPECT_EQ(preset.GetNextBracket()->Color, BlockColor::B);
        EXPECT_EQ(preset.GetNextBracket()->BlockCount, 3);
    }
    preset.GetNextBracket();
    preset.ResetCursor();
    EXPECT_EQ(preset.GetNextBracket()->Color, BlockColor::R);

    EXPECT_FALSE(preset.GetBracket(-1));
    EXPECT_FALSE(preset.GetBracket(3));
    EXPECT_EQ(preset.GetBracket(2)->Color, BlockColor::G);
    EXPECT_FALSE(BuildingPreset("X;").GetNextBracket());
}

TEST(PresetBrackets, SpecifiedColorsLeaveOutAnyAndKeepRepeats) {
    EXPECT_EQ(BuildingPreset("??,D,D;").GetSpecifiedColors(),
              (std::vector<BlockColor>{BlockColor::Y, BlockColor::Y}));
    EXPECT_EQ(BuildingPreset("B,?,A;").GetSpecifiedColors(),
              (std::vector<BlockColor>{BlockColor::B, BlockColor::R}));
    EXPECT_TRUE(BuildingPreset("?,??;").GetSpecifiedColors().empty());
}

}  // namespace
}  // namespace hr

// Pieces larger than any board can hold are cut as they are read: 99 blocks a bracket, 16 brackets a
// piece, with one log line for the text.
TEST(PresetReader, OversizedPiecesAreCutWithOneLogLine) {
    using namespace hr;
    std::string tall(1000, 'A');
    std::string wide;
    for (int i = 0; i < 10000; ++i) wide += (i ? "," : "") + std::string(i % 2 ? "B" : "C");
    LogCapture log;
    std::vector<BuildingPreset> presets = BuildingPreset::ReadDocument(tall + ",2,2;\n" + wide + ";\nD;");
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].AsString(), std::string(99, 'A') + ",2,2;\n");
    EXPECT_EQ(presets[1].BracketCount(), 16);
    EXPECT_EQ(presets[2].AsString(), "D;\n");
    EXPECT_EQ(log.Count("Preset text: 2 lines were cut"), 1);
}
