// The settings store: reopen, a corrupt file moved aside, missing keys, and crash safety between flushes.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "ChildProcess.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/StoreTable.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {
// Most tests here run the settings store on a real SQLite file in a folder of their own: one store
// writes and flushes, then a second one opened on the same path shows what reached the disk. Inner
// braces close the first store before the file is reopened or damaged. Cases that need other
// permissions, a full disk or a read-only mount run their body through InChild, where a failed
// check comes back as text. An empty text means success, and no result at all means that the
// machine cannot set up the case, so the test is skipped.
std::string Joined(const LogCapture& log) {
    std::string all;
    for (const std::string& line : log.Lines()) all += line + "\n";
    return all;
}

struct SettingsStoreTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("highrise-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folder is not
        // made again here: the store creates it on opening, and tests that put a file there first
        // create it themselves.
        fs::remove_all(dir);
        path = SettingsStore::FileIn(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        // The iterator throws if the folder does not exist, so call this only after a store or the
        // test has made it. The listing has no fixed order.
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
        // An empty text is a stored value. GetString returns "" for a missing key too, so only
        // HasKey can tell the two apart after the reopen.
        store.SetString("Empty", "");
        // Set and deleted before the first flush, so the key must not turn up in the file at all.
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
        // Puts A and B on the disk first, so that the clear below has to remove saved rows and not
        // just pending changes.
        store.Flush();
        store.DeleteAll();
        store.SetInt("C", 3);  // written after the clear, so it stays
        // The clear is visible at once in the same store, before any flush.
        EXPECT_FALSE(store.HasKey("A"));
        store.Flush();
    }
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_EQ(store.GetInt("C"), 3);
}

TEST_F(SettingsStoreTest, GarbageFileIsMovedAsideUnderANewNameEachTimeAndAFreshStoreWorks) {
    fs::create_directories(dir);
    const std::string garbage = "this is not a database, just some bytes\n";
    // Grows in steps of 40 bytes to 205 copies, 8200 bytes. The short text is smaller than
    // SQLite's 100-byte file header, the long one covers it, and both must be recognised as no
    // database.
    std::string big;
    while (big.size() < 8192) big += garbage;
    // Twice within one second: the second copy must not overwrite the first.
    std::vector<std::string> contents = {garbage, big};
    for (size_t i = 0; i < contents.size(); ++i) {
        // On the second round the path holds the healthy store made by the first one.
        fs::remove(path);
        { std::ofstream(path, std::ios::binary) << contents[i]; }
        LogCapture log;
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.IsWritable());
            EXPECT_FALSE(store.HasKey("HighScore"));
            EXPECT_EQ(store.TakeNotice(),
                      "The save file was damaged and could not be read; a new one was started.");
            store.SetInt("HighScore", 42);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(log.Contains("is damaged (file is not a database)")) << Joined(log);
        auto aside = AsideFiles();
        // One more file after each round: 1, then 2. A reused name would leave the count at 1 on
        // the second round.
        ASSERT_EQ(aside.size(), i + 1);
        SettingsStore again(path);
        EXPECT_EQ(again.GetInt("HighScore"), 42);
    }
    // Each broken file is kept as it was, for a bug report.
    std::vector<std::string> kept;
    for (const std::string& name : AsideFiles()) {
        std::ifstream in(dir / name, std::ios::binary);
        kept.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The folder listing comes in no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents);
}

TEST_F(SettingsStoreTest, ADamagedPageLosesOnlyWhatWasOnIt) {
    {
        SettingsStore store(path);
        store.SetInt("HighScore", 300);
        store.SetString("GameBoard", "AAA,C,3,2;");
        ASSERT_TRUE(store.Flush());
        // Another table of the same file, as the local leaderboard keeps one.
        sqlite3* db = SettingsStore::OpenConnection(path, true);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE leaderboard_scores (leaderboard TEXT, player TEXT, score INTEGER, "
                         "date TEXT); INSERT INTO leaderboard_scores VALUES ('hs', 'me', 300, 'today')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close_v2(db);
    }
    // The settings store closed last, so the journal is folded into the file; find the table's page.
    int page = 0, pageSize = 0;
    {
        sqlite3* db = SettingsStore::OpenConnection(path, false);
        ASSERT_NE(db, nullptr);
        sqlite3_stmt* s = nullptr;
        // rootpage is the number of the page where the table's tree starts. With a single short
        // row the whole table fits on that page, so overwriting it touches no settings.
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = 'leaderboard_scores'",
                           -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        page = sqlite3_column_int(s, 0);
        pageSize = sqlite3_column_int(s, 1);
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    // SQLite prefers pages in the write-ahead log to those in the main file, so a log with content
    // could hide the damage done below.
    ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Pages are numbered from 1: with 4096-byte pages, page 4 starts at byte 3 * 4096 = 12288.
        f.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
        std::string junk(static_cast<size_t>(pageSize), '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.IsWritable());
        EXPECT_EQ(store.GetInt("HighScore"), 300);
        EXPECT_EQ(store.GetString("GameBoard"), "AAA,C,3,2;");
        EXPECT_EQ(store.TakeNotice(), "The save file was damaged; what could be read was kept.");
    }
    // SQLite's own words on the damage, not "not an error".
    EXPECT_TRUE(log.Contains("is damaged (")) << Joined(log);
    EXPECT_FALSE(log.Contains("not an error")) << Joined(log);
    // The damaged file is kept aside even though its settings could be carried over into the new
    // one.
    EXPECT_EQ(AsideFiles().size(), 1u);
    SettingsStore again(path);
    EXPECT_EQ(again.GetInt("HighScore"), 300);
    // The rebuilt file opens as a healthy one, so the player is not told again.
    EXPECT_EQ(again.TakeNotice(), "");
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    fs::create_directories(dir);
    // The folder of the store is a plain file: nothing can be created below it.
    { std::ofstream(dir / "blocker") << "x"; }
    // A path below a plain file fails for root as well, which a folder without write permission
    // would not.
    std::string blocked = SettingsStore::FileIn((dir / "blocker").string());
    LogCapture log;
    SettingsStore store(blocked);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("SoundOn", 1);
    EXPECT_EQ(store.GetInt("SoundOn"), 1);
    // In memory mode a flush counts as done. A store that has a file but may not write it returns
    // false instead, as CheckReadOnlyStore expects.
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
        // Exit code 3 tells the parent that the first batch was not saved, which would make the
        // later checks meaningless.
        if (!store.Flush()) ::_exit(3);
        // This batch is left pending. The _exit below runs no destructors, so the store gets no
        // chance to flush on its way out, and the child never reaches TearDown, which would delete
        // the folder under the parent.
        store.SetString("GameBoard", "second");
        store.SetInt("CurrentPoints", 20);
        store.DeleteKey("ValidSafeGame");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SettingsStore store(path);
    // All three values must come from the first batch: 1, "first" and 10. A mix with the second
    // batch would mean that a save can be split.
    EXPECT_EQ(store.GetInt("ValidSafeGame"), 1);
    EXPECT_EQ(store.GetString("GameBoard"), "first");
    EXPECT_EQ(store.GetInt("CurrentPoints"), 10);
}

TEST_F(SettingsStoreTest, TickFlushesSoonAfterAChange) {
    {
        SettingsStore store(path);
        // Time that passes with nothing pending must not count towards the delay of a later
        // change, or the first half-delay tick below could already flush.
        store.Tick(10.0);  // nothing pending: nothing to do
        store.SetInt("Theme", 2);
        store.Tick(SettingsStore::FlushDelay / 2);
        EXPECT_TRUE(store.HasUnflushedChanges());
        // The two halves add up to FlushDelay, and reaching it is enough to write.
        store.Tick(SettingsStore::FlushDelay / 2);
        EXPECT_FALSE(store.HasUnflushedChanges());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("Theme"), 2);
}

TEST_F(SettingsStoreTest, GameInstanceIsAlwaysThere) {
    // Closes an instance that an earlier test in this process may have left open.
    SettingsStore::CloseInstance();
    SettingsStore* memory = SettingsStore::Instance();
    ASSERT_NE(memory, nullptr);
    EXPECT_FALSE(memory->IsPersistent());
    // This goes to the memory store. The last check shows that it is not carried over into the
    // file opened next.
    SettingsStore::Instance()->SetInt("DoubleTapOn", 1);
    SettingsStore::OpenInstance(path)->SetInt("MusicOn", 1);
    SettingsStore::CloseInstance();  // flushes
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("MusicOn"), 1);
    EXPECT_FALSE(store.HasKey("DoubleTapOn"));
}

// Reading a table that was never written finds no rows and writes nothing (start-up reads the
// statistics and the daily bests of a new store); the first save makes the table.
TEST_F(SettingsStoreTest, ReadingATableNeverWrittenWritesNothing) {
    SettingsStore::OpenInstance(path);
    // Counts through a connection of its own, so it sees what is committed in the file. It gives 0
    // for no such table and -1 if the file could not be read, so the two are not confused.
    auto tables = [&] {
        sqlite3* db = nullptr;
        int n = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'daily_best'", -1, &s,
                               nullptr);
            if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
        }
        // Stands outside the if because a failed open usually still hands back a handle that has
        // to be closed; closing null does nothing.
        sqlite3_close_v2(db);
        return n;
    };
    LogCapture log;
    EXPECT_TRUE(StoreTable("daily_best").Load().empty());
    EXPECT_EQ(tables(), 0) << "no table made by a read";
    EXPECT_EQ(Joined(log), "") << "an unwritten table is not an error";
    ASSERT_TRUE(StoreTable("daily_best").Put("2026-12-24", 720));
    EXPECT_EQ(tables(), 1);
    EXPECT_EQ(StoreTable("daily_best").Load(), (StoreTable::Rows{{"2026-12-24", 720}}));
    SettingsStore::CloseInstance();
}

namespace {
using hr::test_support::InChild;
using hr::test_support::SmallTmpfsAt;

// Returns the failed condition as text from the enclosing function, so it fits only where a
// std::string is returned. A gtest failure recorded in the child would not reach the parent's
// results.
#define CHILD_EXPECT(cond) \
    if (!(cond)) return std::string("failed: " #cond " at line ") + std::to_string(__LINE__)

// Saves the two values that CheckReadOnlyStore looks for, and closes the store on return, so the
// file is complete before a test changes its surroundings.
void WriteHealthyStore(const std::string& path) {
    SettingsStore store(path);
    store.SetInt("HighScore", 300);
    store.SetString("GameBoard", "AAA,C,3,2;");
    store.Flush();
}

// A store that cannot be written is read, kept where it is, written never, and the player told once.
std::string CheckReadOnlyStore(const std::string& path, const std::string& notice) {
    // Capture starts before the store opens, so messages from the opening are counted too.
    LogCapture log;
    SettingsStore store(path);
    CHILD_EXPECT(store.IsPersistent());
    CHILD_EXPECT(!store.IsWritable());
    CHILD_EXPECT(store.GetInt("HighScore") == 300);
    CHILD_EXPECT(store.GetString("GameBoard") == "AAA,C,3,2;");
    std::string told = store.TakeNotice();
    if (told != notice) return "notice '" + told + "', wanted '" + notice + "'";
    store.SetInt("HighScore", 400);
    // Gives the pending change 40 ticks, 20 in total, in which it could be tried. None of them may
    // log a failure or raise a second notice.
    for (int i = 0; i < 40; ++i) store.Tick(0.5);
    CHILD_EXPECT(!store.Flush());
    // The new value is still served from memory, although it cannot be saved.
    CHILD_EXPECT(store.GetInt("HighScore") == 400);
    CHILD_EXPECT(store.TakeNotice().empty());
    CHILD_EXPECT(log.Count("failed") == 0);
    // A store that cannot be written must not be mistaken for a damaged one and moved aside.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        CHILD_EXPECT(e.path().filename().string().find(".corrupt-") == std::string::npos);
    return "";
}
}  // namespace

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReadAndLeftAlone) {
    struct Case {
        const char* name;
        // The folder matters as well as the file, because SQLite creates its journal files beside
        // the database.
        fs::perms folder, file;
        const char* notice;
    };
    const Case cases[] = {
        {"read-only folder", fs::perms(0755), fs::perms(0644),
         "Saving is off: the game may not write its save file."},
        {"read-only file", fs::perms(0777), fs::perms(0444),
         "Saving is off: the game may not write its save file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        WriteHealthyStore(path);
        fs::permissions(dir, c.folder);
        fs::permissions(path, c.file);
        // The last argument asks for an unprivileged user, since root is not held back by
        // permission bits.
        std::optional<std::string> found = InChild([&] { return CheckReadOnlyStore(path, c.notice); }, true);
        // Restored before the skip, which leaves the test at once; TearDown needs a folder it can
        // delete from.
        fs::permissions(dir, fs::perms(0755));
        if (!found) GTEST_SKIP() << "cannot drop to an unprivileged user here";
        EXPECT_EQ(*found, "");
        SettingsStore store(path);
        // The 400 set in the child stayed in its memory.
        EXPECT_EQ(store.GetInt("HighScore"), 300);
    }
}

using hr::test_support::FillTheDisk;

TEST_F(SettingsStoreTest, AFullDiskAtStartLeavesTheStoreAloneAndReadsIt) {
    std::optional<std::string> found = InChild(
        [&] {
            // Written inside the lambda so that the store lies on the small tmpfs, and before the
            // disk is filled, while there is still room.
            WriteHealthyStore(path);
            FillTheDisk(dir);
            return CheckReadOnlyStore(path, "Saving is off: the storage is full.");
        },
        false, SmallTmpfsAt(dir));
    if (!found) GTEST_SKIP() << "this machine refuses a size-limited tmpfs";
    EXPECT_EQ(*found, "");
}

TEST_F(SettingsStoreTest, ADiskThatFillsDuringPlayIsToldOnceAndKeepsTheLastSave) {
    std::optional<std::string> found = InChild(
        [&]() -> std::string {
            WriteHealthyStore(path);
            LogCapture log;
            SettingsStore store(path);
            // The disk still has room at this point, so saving starts enabled and the later
            // failure gets a different notice from a disk that is full at the start.
            CHILD_EXPECT(store.IsWritable());
            FillTheDisk(dir);
            std::string big(100000, 'B');
            for (int i = 0; i < 100; ++i) {
                // The number at the end makes every round a real change, so there is always
                // something to save.
                store.SetString("GameBoard", big + std::to_string(i));
                // Each tick is as long as the longest wait between tries, so the growing delay
                // cannot keep the store from trying again.
                store.Tick(SettingsStore::MaxRetryDelay);
            }
            CHILD_EXPECT(store.HasUnflushedChanges());
            std::string told = store.TakeNotice();
            if (told != "Saving failed: the storage is full.") return "notice '" + told + "' " + Joined(log);
            CHILD_EXPECT(store.TakeNotice().empty());
            // Logged when the reason changes, not at every try.
            CHILD_EXPECT(log.Count("failed") <= 2);
            // The file still holds the last save that was made.
            sqlite3* db = SettingsStore::OpenConnection(path, false);
            CHILD_EXPECT(db != nullptr);
            sqlite3_stmt* s = nullptr;
            // Asks the file directly, since the store itself would answer with the large text it
            // still holds in memory.
            sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'GameBoard'", -1, &s, nullptr);
            CHILD_EXPECT(sqlite3_step(s) == SQLITE_ROW);
            std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
            sqlite3_close_v2(db);
            // After this check the child exits without returning a text, and the parent sees that
            // as the empty result.
            CHILD_EXPECT(kept == "AAA,C,3,2;");
            ::_exit(0);  // killed: nothing more is written
        },
        false, SmallTmpfsAt(dir));
    if (!found) GTEST_SKIP() << "this machine refuses a size-limited tmpfs";
    EXPECT_EQ(*found, "");
}

TEST_F(SettingsStoreTest, AStoreOnAReadOnlyMountIsRead) {
    fs::create_directories(dir);
    std::optional<std::string> found = InChild(
        [&]() -> std::string {
            WriteHealthyStore(path);
            // A remount only changes the flags of the existing mount, so source and type can be
            // null and the files just written stay.
            if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return "remount failed";
            return CheckReadOnlyStore(path, "Saving is off: the game may not write its save file.");
        },
        false, SmallTmpfsAt(dir));
    if (!found) GTEST_SKIP() << "this machine refuses a private mount";
    EXPECT_EQ(*found, "");
}

TEST_F(SettingsStoreTest, ASecondGameOnTheSameFolderReadsAndWritesNothing) {
    WriteHealthyStore(path);
    // Stays open while the other process runs; this is what makes that process find the store in
    // use.
    SettingsStore first(path);
    ASSERT_TRUE(first.IsWritable());
    std::string script = (dir / "script.txt").string();
    { std::ofstream(script) << "settle\ndump\n"; }
    // Error output is merged into the pipe, so the notice and the dump can both be searched in one
    // text.
    std::string command = std::string(HIGHRISE_BINARY) + " --seed 1 --script " + script + " --data-dir " +
                          dir.string() + " --set GameState.deleteSettingsStore=true 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << out;
    EXPECT_NE(out.find("Notice: Saving is off: Highrise is already running."), std::string::npos) << out;
    // It reads the store, and even the clear it was told to make at start stays in its memory.
    EXPECT_NE(out.find("highscore 300\n"), std::string::npos) << out;
    sqlite3* db = SettingsStore::OpenConnection(path, false);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'HighScore'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 300);
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    // The first game can still save after the second one has come and gone.
    first.SetInt("HighScore", 500);
    EXPECT_TRUE(first.Flush());
}
