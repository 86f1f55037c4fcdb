// Text assets found by folder, missing files named in the log, and the digits-only matcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/TextAssets.h"

using namespace hr;
namespace fs = std::filesystem;

// Runs the text reader on real files in temporary folders named by process id, and checks IsDigits
// against a table. The assets folder comes from the options shared by the whole process, so the
// first test points it at its own folder and calls Rescan before reading, then puts the old value
// back and rescans for the tests that follow. ReadFile takes a full path and needs none of this.
TEST(TextAssets, ReadsFromTheChosenFolderAndNamesWhatIsMissing) {
    fs::path dir = fs::temp_directory_path() / ("highrise-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "presets");
    { std::ofstream(dir / "presets" / "a.txt", std::ios::binary) << "R,1;\r\nB,2;\n"; }
    std::string saved = LaunchOptions::Get().assetsDir;
    LaunchOptions::Get().assetsDir = dir.string();
    TextAssets::Rescan();

    EXPECT_EQ(TextAssets::Folder(), dir.string());
    // Carriage returns come through unchanged; the file was written in binary mode to keep them
    // exact.
    EXPECT_EQ(TextAssets::Read("presets/a.txt"), std::optional<std::string>("R,1;\r\nB,2;\n"));
    EXPECT_TRUE(TextAssets::Exists("presets/a.txt"));
    {
        LogCapture log;
        EXPECT_FALSE(TextAssets::Read("presets/missing.txt"));
        EXPECT_TRUE(log.Contains("presets/missing.txt"));
        EXPECT_FALSE(TextAssets::Read("presets"));  // a folder is not a text
        EXPECT_FALSE(TextAssets::ReadFile((dir / "nope.txt").string()));
        EXPECT_TRUE(log.Contains("nope.txt"));
    }
    EXPECT_EQ(TextAssets::ReadFile((dir / "presets" / "a.txt").string()),
              std::optional<std::string>("R,1;\r\nB,2;\n"));

    LaunchOptions::Get().assetsDir = saved;
    TextAssets::Rescan();
    fs::remove_all(dir);
}

TEST(TextAssets, DigitsMatcher) {
    struct Case {
        const char* text;
        bool digits;
    };
    // Leading zeros pass, while a sign, a point, a space or a line break on either side does not.
    // The last row holds two bytes outside ASCII.
    const Case cases[] = {{"0", true},   {"12", true},   {"0005", true},     {"", false},   {"-1", false},
                          {"+1", false}, {"1.5", false}, {" 1", false},      {"1 ", false}, {"1\n", false},
                          {"x", false},  {"1a", false},  {"\xd9\xa3", false}};
    for (const Case& c : cases) EXPECT_EQ(IsDigits(c.text), c.digits) << '"' << c.text << '"';
}

// A byte order mark is dropped; a file past 100,000 lines or 16 MiB is cut at a line end, and said so.
TEST(TextAssets, ReadingStripsAByteOrderMarkAndCutsHugeFiles) {
    fs::path dir = fs::temp_directory_path() / ("highrise-assets-big-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::string content;
        size_t expectedSize;
        const char* logged;
    };
    std::string manyLines;
    // Five lines too many at 3 bytes each: the first 100,000 are kept, 300,000 bytes.
    for (int i = 0; i < 100005; ++i) manyLines += "A;\n";
    std::string bigLine(1 << 20, 'A');
    std::string bigFile;
    // Each line has 1,048,577 bytes with its line break. Sixteen of them are 16 bytes over 16 MiB,
    // so the limit falls inside the sixteenth line and 15 whole lines remain.
    for (int i = 0; i < 17; ++i) bigFile += bigLine + "\n";
    const Case cases[] = {
        {"bom",
         "\xEF\xBB\xBF"
         "A,1,1;\nB;\n",
         10, nullptr},
        {"lines", manyLines, 300000, "more than 100000 lines"},
        {"bytes", bigFile, 15 * ((1u << 20) + 1), "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir / c.name;
        { std::ofstream(file, std::ios::binary) << c.content; }
        LogCapture log;
        std::optional<std::string> text = TextAssets::ReadFile(file.string());
        // An oversized file still gives a text, only a shorter one.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->size(), c.expectedSize);
        EXPECT_EQ(text->back(), '\n');
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(*text, "A,1,1;\nB;\n");
        }
    }
    fs::remove_all(dir);
}
