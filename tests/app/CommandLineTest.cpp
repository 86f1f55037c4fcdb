// Flags into launch options, the headless rules, and the errors of bad arguments.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/EditorValues.h"

using namespace hr;

namespace {
// Checks the command line parser by feeding it argument lists and looking at the returned action,
// the message and the filled launch options. Single runs cover typical flags, while tables of
// cases cover the headless rules and the rejected arguments. The help test compares the text with
// the editor value registry, and the last tests cover the frame time limits and the quoting of
// hostile input. The fixture clears the shared editor value overrides after each test, so one
// test's settings cannot reach the next.
struct CommandLineTest : ::testing::Test {
    void TearDown() override { EditorValues::Instance().ClearOverrides(); }
    CommandLine Parse(std::vector<std::string> args, LaunchOptions& options) {
        return CommandLine::Parse(args, options);
    }
};
}  // namespace

TEST_F(CommandLineTest, FlagsFillTheLaunchOptions) {
    LaunchOptions o;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so a parser going through a signed
    // or floating type would fail here. The audio flag uses the "=" form to cover both ways of
    // giving a value.
    auto r = Parse({"--script", "s.txt", "--frame-time", "0.5", "--data-dir", "/tmp/d", "--seed",
                    "18446744073709551615", "--size", "720x1280", "--screenshot", "shot.png",
                    "--audio-wav=out.wav", "--preset-file", "/etc/hostname"},
                   o);
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.message;
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_DOUBLE_EQ(o.frameTime, 0.5);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.audioWavFile, "out.wav");
    // The preset path has to name an existing file, since a missing one is an error; this one is
    // expected on the machine running the test.
    EXPECT_EQ(o.presetFile, "/etc/hostname");
    EXPECT_TRUE(o.headless);  // a script runs headless
    LaunchOptions replay;
    // 2028 is divisible by 4 and so a leap year, which makes 29 February a real date. The rejected
    // 2026-02-29 is its counterpart.
    ASSERT_EQ(Parse({"--replay", "/etc/hostname", "--date", "2028-02-29"}, replay).action,
              CommandLine::Action::Run);
    EXPECT_EQ(replay.replayFile, "/etc/hostname");
    EXPECT_EQ(replay.date, "2028-02-29");
    EXPECT_FALSE(replay.headless);  // a replay plays in the window unless told otherwise
}

TEST_F(CommandLineTest, HeadlessRules) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        bool window;
    };
    // Each row gives the arguments, then the expected headless and window values. A script alone
    // turns headless on, and adding --window turns it off again.
    const Case cases[] = {
        {{}, false, false},
        {{"--headless"}, true, false},
        {{"--script", "s"}, true, false},
        {{"--script", "s", "--window"}, false, true},
        {{"--window"}, false, false},
    };
    for (const Case& c : cases) {
        // Parse writes into the caller's options, so each case needs a fresh object or flags from
        // an earlier row would carry over.
        LaunchOptions o;
        auto r = Parse(c.args, o);
        ASSERT_EQ(r.action, CommandLine::Action::Run) << r.message;
        EXPECT_EQ(o.headless, c.headless) << ::testing::PrintToString(c.args);
        EXPECT_EQ(o.window, c.window) << ::testing::PrintToString(c.args);
    }
}

TEST_F(CommandLineTest, BadArgumentsAreErrorsThatSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row pairs arguments with a piece of text the error must contain, usually the flag or
    // path at fault. The replay and script row names an existing replay file, so the conflict is
    // what gets reported and not a missing file.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"play"}, "play"},
        {{"--script"}, "needs FILE"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "-1"}, "--frame-time"},
        {{"--frame-time", "fast"}, "--frame-time"},
        {{"--frame-time", "inf"}, "--frame-time"},
        // Outside 0.0001 to 600: a settle would never end, or a frame would skip a whole game.
        {{"--frame-time", "1e-300"}, "0.0001 to 600"},
        {{"--frame-time", "0.00009"}, "0.0001 to 600"},
        {{"--frame-time", "601"}, "0.0001 to 600"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "100000x100"}, "--size"},
        {{"--headless", "--window"}, "contradict"},
        {{"--audio-wav", "a.wav"}, "headless"},
        {{"--headless=yes"}, "takes no value"},
        {{"--preset-file", "/no/such/file"}, "/no/such/file"},
        {{"--assets", "/no/such/folder"}, "/no/such/folder"},
        {{"--set", "Nobody.Field=1"}, "known names"},
        {{"--date", "2026-02-29"}, "--date"},
        {{"--date", "24-12-2026"}, "--date"},
        {{"--replay", "/no/such/file"}, "/no/such/file"},
        {{"--replay", "/etc/hostname", "--script", "s"}, "cannot run together"},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        auto r = Parse(c.args, o);
        // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the printed
        // arguments tell which row it was.
        EXPECT_EQ(r.action, CommandLine::Action::Error) << ::testing::PrintToString(c.args);
        EXPECT_NE(r.message.find(c.mentions), std::string::npos)
            << ::testing::PrintToString(c.args) << " gave: " << r.message;
    }
}

TEST_F(CommandLineTest, HelpListsEveryFlagAndTheEditorValues) {
    LaunchOptions o;
    // Help is the result even though a valid flag comes before it.
    EXPECT_EQ(Parse({"--seed", "1", "--help"}, o).action, CommandLine::Action::Help);
    EXPECT_EQ(Parse({"--version"}, o).action, CommandLine::Action::Version);
    std::string help = CommandLine::HelpText();
    for (const char* flag : {"--headless", "--frame-time", "--script", "--window", "--data-dir", "--seed",
                             "--preset-file", "--set", "--size", "--screenshot", "--audio-wav", "--assets",
                             "--replay", "--date", "--help", "--version"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // The names come from the registry at run time, so a newly registered editor value is checked
    // here without changing the test.
    for (const auto& name : EditorValues::Instance().KnownNames())
        EXPECT_NE(help.find(name), std::string::npos) << name;
    for (const char* code : {"0 done", "1 the game failed", "2 bad arguments", "3 settle timed out", "4 a place"})
        EXPECT_NE(help.find(code), std::string::npos) << code;
}

// Both ends of the range are inclusive; the error cases try 0.00009 and 601, just outside them.
TEST_F(CommandLineTest, FrameTimeLimitsAreAccepted) {
    for (const char* value : {"0.0001", "600"}) {
        LaunchOptions o;
        EXPECT_EQ(Parse({"--frame-time", value}, o).action, CommandLine::Action::Run) << value;
    }
}

// A bad argument is quoted cut short and with its control bytes escaped, so no terminal sequence
// reaches the terminal and a huge one does not flood it.
TEST_F(CommandLineTest, BadArgumentsAreQuotedShortAndEscaped) {
    LaunchOptions o;
    // The argument is 5 bytes of escape sequence and bell, ten million nines and a final x: 5 +
    // 10000000 + 1 = 10000006, the size the message must report.
    auto r = Parse({"--seed", "\x1b[2J\x07" + std::string(10000000, '9') + "x"}, o);
    ASSERT_EQ(r.action, CommandLine::Action::Error);
    EXPECT_LT(r.message.size(), 400u) << r.message.substr(0, 400);
    // The doubled backslashes look for the escapes as visible text, followed by the first nines,
    // so the quote must keep the start of the argument.
    EXPECT_NE(r.message.find("\\x1B[2J\\x07999"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("(10000006 bytes)"), std::string::npos) << r.message;
    // Accepts printable ASCII only. Bytes of 0x80 and above fail whether char is signed or not:
    // they are either negative or too large.
    for (char c : r.message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}
