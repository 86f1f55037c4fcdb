// The strict check of preset texts: which texts pass, and the one message each rejected text logs.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "records/PersistenceManager.h"

namespace hr {
namespace {

// Runs each text through IsValidPresetsString and compares both the verdict and the captured log
// lines with one table row, so the wording and number of messages are fixed along with the
// verdict. A row without a message means accepted with a silent log. The empty text has its own
// test because it is rejected without a message, which no row can express.
struct CheckCase {
    const char* text;
    const char* message;  // nullptr: accepted
};

TEST(PresetStrictCheck, AcceptsWellFormedAndNamesTheFirstFault) {
    const CheckCase cases[] = {
        {"AA,B;", nullptr},
        {"AAA,C,3,2;\nX;\n??,D; a comment, with commas", nullptr},
        {"5,5,D;", nullptr},
        {"X,XX;", nullptr},
        {"AA", nullptr},  // the ";" itself is optional
        {"AA;\n", "Persistence Error: Empty Line"},
        {"AA;\n\nB;", "Persistence Error: Empty Line"},
        {";", "Persistence Error: Empty Line"},
        {"AB;", "Persistence Error: Mixed Symbol bracket: B"},
        {"AAA\r", "Persistence Error: Mixed Symbol bracket: \r"},
        {"AA,1;", "Persistence Error: Invalid placement coordinates."},
        {"AA,0,3;", "Persistence Error: Invalid placement coordinates."},
        {"AA,7,8;", "Persistence Error: Invalid placement coordinates."},
        {"AA,1,2,3;", "Persistence Error: Invalid placement coordinates."},
        {"3,3;", "Persistence Error: No block or bom in line."},
        {"AA,,B;", "Persistence Error: Exceptipn was thrown."},
        {"AA,;", "Persistence Error: Exceptipn was thrown."},
        {"AA,99999999999,1;", "Persistence Error: Exceptipn was thrown."},
        {"E;", "Persistence Error: Invalid Symbol bracket."},
        {" AA;", "Persistence Error: Invalid Symbol bracket."},
        {"-1,AA;", "Persistence Error: Invalid Symbol bracket."},
        {"B;\nAA,6,1;\nZZ;",
         "Persistence Error: Invalid placement coordinates."},  // stops at the first bad line
    };
    for (const CheckCase& c : cases) {
        // A new capture for each row, so the lines compared below belong to this text alone.
        LogCapture log;
        bool accepted = PersistenceManager::IsValidPresetsString(c.text);
        EXPECT_EQ(accepted, c.message == nullptr) << "text: " << c.text;
        if (c.message) {
            // Compares the whole list, so a second message fails the row too: for
            // "B;\nAA,6,1;\nZZ;" the coordinates of the second line are logged and nothing about
            // ZZ.
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message}) << "text: " << c.text;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << "text: " << c.text;
        }
    }
}

TEST(PresetStrictCheck, EmptyTextIsRejectedSilently) {
    LogCapture log;
    EXPECT_FALSE(PersistenceManager::IsValidPresetsString(""));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace hr
