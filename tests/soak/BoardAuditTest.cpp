// The soak is only as good as its audit: a restored real board passes it, and each kind of corruption
// the soak looks for is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/ScriptRunner.h"
#include "platform/Log.h"
#include "records/PersistenceManager.h"
#include "soak/BoardAudit.h"
#include "soak/SoakHost.h"

namespace hr::soak {
namespace {

// Field 1 holds red 2 under blue 1; field 13 a green 3.
class BoardAuditTest : public testing::Test {
protected:
    // Writes a saved game into a fresh store and closes it before the host opens the same file, so
    // the board comes up through the real restore path. The settle at the end is needed because
    // the audit is meant for a board at rest.
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        // One store per test: CTest runs the tests of this fixture side by side.
        _file = testing::TempDir() + "highrise_board_audit_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(getpid()) + ".db";
        RemoveStore();
        SettingsStore* store = SettingsStore::OpenInstance(_file);
        store->SetInt(PersistenceManager::ValidKey, 1);
        store->SetString(PersistenceManager::BoardKey, "AA,B,1,1;\nCCC,3,3;");
        store->SetString(PersistenceManager::ProductionKey, "A;\nB;\nC;");
        SettingsStore::CloseInstance();
        _host = std::make_unique<SoakHost>(_file, 0.1);
        ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.Parse("settle\n", error)) << error;
        std::ostringstream out;
        ASSERT_EQ(runner.Run(*_host, out), ScriptRunner::Done) << out.str();
    }
    // The host goes first because it works on the store files that are deleted next. The
    // corruption test also calls this by hand between cases, so it must leave things ready for
    // another SetUp.
    void TearDown() override {
        _host.reset();
        RemoveStore();
        Debug::SetEchoToStderr(true);
    }

    void RemoveStore() {
        // The two suffixes are SQLite's side files. Removing a file that does not exist is not an
        // error, so this also works before the first run.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_file + suffix);
    }

    // Row and column count from 0, one less than in the saved text, and index 0 is the bracket on
    // the ground. A missing field, building or bracket gives null.
    BracketLogic* Bracket(int row, int column, int index) {
        GroundField* field = GridManager::Instance->GetGroundField(row, column);
        if (!field || !field->GetBase()) return nullptr;
        const auto& brackets = field->GetBase()->GetBrackets();
        return index < static_cast<int>(brackets.size()) ? brackets[index].Get() : nullptr;
    }

    std::string Faults() {
        std::string all;
        for (const std::string& f : AuditBoard(_host->GetScene())) all += f + "\n";
        return all;
    }

    std::string _file;
    std::unique_ptr<SoakHost> _host;
};

TEST_F(BoardAuditTest, ARestoredBoardIsSound) {
    // A board without buildings would also give no faults, so the test first makes sure that both
    // buildings were restored.
    ASSERT_NE(Bracket(0, 0, 1), nullptr);
    ASSERT_NE(Bracket(2, 2, 0), nullptr);
    EXPECT_EQ(Faults(), "");
}

TEST_F(BoardAuditTest, EachCorruptionIsReported) {
    struct Case {
        const char* name;
        std::function<void(BracketLogic* bottom, BracketLogic* top, BracketLogic* lone)> corrupt;
        const char* expected;
    };
    // One corruption can cause several faults, so only a part of the expected message is searched
    // for. Raising the top bracket's base from 3 to 4 gives "floor base 4, expected 3" and also a
    // floor range that no longer fits its block.
    const Case cases[] = {
        {"floor gap", [](BracketLogic*, BracketLogic* top, BracketLogic*) { top->FloorBase += 1; },
         "floor base"},
        {"count without blocks",
         [](BracketLogic*, BracketLogic*, BracketLogic* lone) { lone->BlockCount += 1; },
         "block objects for a count"},
        {"broken link", [](BracketLogic* bottom, BracketLogic*, BracketLogic*) { bottom->BracketAbove = {}; },
         "wrong bracket above"},
        {"unregistered",
         [](BracketLogic*, BracketLogic* top, BracketLogic*) {
             SolverServer::Instance->UnregisterSolverClient(top->SolverClient.Get());
         },
         "not registered"},
        {"registered twice",
         [](BracketLogic*, BracketLogic*, BracketLogic* lone) {
             SolverServer::Instance->RegisterSolverClient(lone->SolverClient.Get());
         },
         "registered 2 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly restored board, so damage from one case cannot produce the
        // fault the next one looks for.
        TearDown();
        SetUp();
        BracketLogic* bottom = Bracket(0, 0, 0);
        BracketLogic* top = Bracket(0, 0, 1);
        BracketLogic* lone = Bracket(2, 2, 0);
        // The corruptions use these pointers unchecked, so a failed restore has to stop the test
        // here.
        ASSERT_TRUE(bottom && top && lone);
        c.corrupt(bottom, top, lone);
        EXPECT_NE(Faults().find(c.expected), std::string::npos) << Faults();
    }
}

}  // namespace
}  // namespace hr::soak
