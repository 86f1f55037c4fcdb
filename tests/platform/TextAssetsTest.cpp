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

TEST(TextAssets, ReadsFromTheChosenFolderAndNamesWhatIsMissing) {
    fs::path dir = fs::temp_directory_path() / ("highrise-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "presets");
    { std::ofstream(dir / "presets" / "a.txt", std::ios::binary) << "R,1;\r\nB,2;\n"; }
    std::string saved = LaunchOptions::Get().assetsDir;
    LaunchOptions::Get().assetsDir = dir.string();
    TextAssets::Rescan();

    EXPECT_EQ(TextAssets::Folder(), dir.string());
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
    const Case cases[] = {{"0", true},   {"12", true},   {"0005", true},     {"", false},   {"-1", false},
                          {"+1", false}, {"1.5", false}, {" 1", false},      {"1 ", false}, {"1\n", false},
                          {"x", false},  {"1a", false},  {"\xd9\xa3", false}};
    for (const Case& c : cases) EXPECT_EQ(IsDigits(c.text), c.digits) << '"' << c.text << '"';
}
