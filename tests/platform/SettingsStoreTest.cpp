// The settings store: reopen, a corrupt file moved aside, missing keys, and crash safety between flushes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {
struct SettingsStoreTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("highrise-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = SettingsStore::FileIn(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
};
}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveReopenAndMissingKeysReadEmpty) {
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("HighScore", 300);
        store.SetInt("Negative", -7);
        store.SetString("GameBoard", "AAA,C,3,2;\nB,1,1;");
        store.SetString("Empty", "");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("HighScore"), 300);
    EXPECT_EQ(store.GetInt("Negative"), -7);
    EXPECT_EQ(store.GetString("GameBoard"), "AAA,C,3,2;\nB,1,1;");
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_FALSE(store.HasKey("Gone"));
    // Missing keys, and keys of the other kind, read as 0 and as empty text.
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_EQ(store.GetInt("GameBoard"), 0);
    EXPECT_EQ(store.GetString("HighScore"), "");
}

TEST_F(SettingsStoreTest, DeleteAllIsCommittedOnFlush) {
    {
        SettingsStore store(path);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.Flush();
        store.DeleteAll();
        store.SetInt("C", 3);  // written after the clear, so it stays
        EXPECT_FALSE(store.HasKey("A"));
        store.Flush();
    }
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_EQ(store.GetInt("C"), 3);
}

TEST_F(SettingsStoreTest, GarbageFileIsMovedAsideAndAFreshStoreWorks) {
    fs::create_directories(dir);
    const std::string garbage = "this is not a database, just some bytes\n";
    std::string big;
    while (big.size() < 8192) big += garbage;
    for (const std::string& content : {garbage, big}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(path, std::ios::binary) << content; }
        LogCapture log;
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("HighScore"));
            store.SetInt("HighScore", 42);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(log.Contains("Moved the unreadable settings store"));
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The broken file is kept as it was, for a bug report.
        std::ifstream in(dir / aside[0], std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, content);
        SettingsStore again(path);
        EXPECT_EQ(again.GetInt("HighScore"), 42);
    }
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    fs::create_directories(dir);
    // The folder of the store is a plain file: nothing can be created below it.
    { std::ofstream(dir / "blocker") << "x"; }
    std::string blocked = SettingsStore::FileIn((dir / "blocker").string());
    LogCapture log;
    SettingsStore store(blocked);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("SoundOn", 1);
    EXPECT_EQ(store.GetInt("SoundOn"), 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Contains("cannot be created"));
}

TEST_F(SettingsStoreTest, KillBetweenFlushesLosesOnlyUnflushedChanges) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes two batches and dies before the second reaches the disk.
        SettingsStore store(path);
        store.SetInt("ValidSafeGame", 1);
        store.SetString("GameBoard", "first");
        store.SetInt("CurrentPoints", 10);
        if (!store.Flush()) ::_exit(3);
        store.SetString("GameBoard", "second");
        store.SetInt("CurrentPoints", 20);
        store.DeleteKey("ValidSafeGame");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("ValidSafeGame"), 1);
    EXPECT_EQ(store.GetString("GameBoard"), "first");
    EXPECT_EQ(store.GetInt("CurrentPoints"), 10);
}

TEST_F(SettingsStoreTest, TickFlushesSoonAfterAChange) {
    {
        SettingsStore store(path);
        store.Tick(10.0);  // nothing pending: nothing to do
        store.SetInt("Theme", 2);
        store.Tick(SettingsStore::FlushDelay / 2);
        EXPECT_TRUE(store.HasUnflushedChanges());
        store.Tick(SettingsStore::FlushDelay / 2);
        EXPECT_FALSE(store.HasUnflushedChanges());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("Theme"), 2);
}

TEST_F(SettingsStoreTest, GameInstanceIsAlwaysThere) {
    SettingsStore::CloseInstance();
    SettingsStore* memory = SettingsStore::Instance();
    ASSERT_NE(memory, nullptr);
    EXPECT_FALSE(memory->IsPersistent());
    SettingsStore::Instance()->SetInt("DoubleTapOn", 1);
    SettingsStore::OpenInstance(path)->SetInt("MusicOn", 1);
    SettingsStore::CloseInstance();  // flushes
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("MusicOn"), 1);
    EXPECT_FALSE(store.HasKey("DoubleTapOn"));
}
