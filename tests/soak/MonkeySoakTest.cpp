// Monkey soak of the real game: seeded sessions of random placements, taps, drags, buttons, app pauses
// and quits with restarts. After every settle the board must pass the audit and the solver must be idle
// or the game over; after a quit that saved the game, the restarted game must show the saved board.
// HIGHRISE_SOAK_MOVES sets the number of moves per seed range (default: a short run for every test pass).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/gui/UiPanel.h"
#include "platform/gui/UiScreenAnimator.h"
#include "records/PersistenceManager.h"
#include "soak/BoardAudit.h"
#include "soak/SoakHost.h"

namespace hr::soak {
namespace {

// HIGHRISE_SOAK_SEED replays the sessions from that seed on, to chase a reported failure.
unsigned FirstSeed() {
    const char* env = std::getenv("HIGHRISE_SOAK_SEED");
    return env && *env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 1u;
}

long long MovesWanted() {
    const char* env = std::getenv("HIGHRISE_SOAK_MOVES");
    if (env && *env) {
        long long n = std::atoll(env);
        if (n > 0) return n;
    }
    return 240;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// What the sessions got to do, so a soak that never reaches the board shows up as a failure.
struct Coverage {
    long long moves = 0;
    long long buildingsPlaced = 0;
    long long restoresChecked = 0;
    long long gamesOver = 0;
};

class MonkeySession {
public:
    MonkeySession(unsigned seed, const std::string& dir, double frameTime)
        : _seed(seed), _monkey(seed), _host(dir + "/store.db", frameTime) {
        Random::Seed(seed);
    }

    // Plays until `moves` moves are made or a fault stops the session; returns the moves made.
    long long Play(long long moves, Coverage& coverage) {
        _coverage = &coverage;
        Command("settle");
        long long made = 0;
        while (made < moves && _faults.empty()) {
            int roll = Pick(0, 99);
            if (roll < 55) {
                size_t before = ScriptHooks::Section("board").size();
                // Half the placements aim at an empty field, so boards fill up and games end.
                int row = Pick(1, 5), column = Pick(1, 5);
                if (Pick(0, 1)) EmptyField(row, column);
                Command("place " + std::to_string(row) + " " + std::to_string(column));
                if (ScriptHooks::Section("board").size() > before) ++_coverage->buildingsPlaced;
                ++made;
                // Mostly wait for the solve; sometimes go on while it still runs.
                Command(Pick(0, 4) ? "settle" : "frames " + std::to_string(Pick(1, 40)));
            } else if (roll < 63) {
                Command("tap " + std::to_string(Pick(0, 1079)) + " " + std::to_string(Pick(0, 1919)));
                ++made;
            } else if (roll < 69) {
                Command("drag " + std::to_string(Pick(0, 1079)) + " " + std::to_string(Pick(0, 1919)) + " " +
                        std::to_string(Pick(-600, 600)) + " " + std::to_string(Pick(-600, 600)));
                ++made;
            } else if (roll < 84) {
                PressSomeButton();
            } else if (roll < 90) {
                Command("app-pause");
                Command("frames " + std::to_string(Pick(0, 20)));
                Command("app-resume");
            } else if (roll < 93) {
                QuitAndRestart();
            } else {
                Command(Pick(0, 1) ? "settle" : "frames " + std::to_string(Pick(1, 60)));
            }
        }
        if (_faults.empty()) Command("settle");
        return made;
    }

    // The faults found, each with the seed and the actions that led to it.
    std::string Report() const {
        if (_faults.empty()) return "";
        std::string s = "seed " + std::to_string(_seed) + "\n";
        for (const std::string& f : _faults) s += "  " + f + "\n";
        s += "last actions:\n";
        for (const std::string& a : _recent) s += "  " + a + "\n";
        return s;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_monkey); }

    void Command(const std::string& line) {
        if (!_faults.empty()) return;
        _recent.push_back(line);
        if (_recent.size() > 30) _recent.pop_front();
        ScriptRunner runner;
        std::string error;
        if (!runner.Parse(line + "\n", error)) {
            _faults.push_back("the soak wrote a bad line: " + error);
            return;
        }
        std::ostringstream out;
        int code = runner.Run(_host, out);
        if (code == ScriptRunner::SettleTimeout) {
            std::string waiting;
            for (const std::string& name : ScriptHooks::Unsettled()) waiting += " " + name;
            SolverServer* server = SolverServer::Instance;
            _faults.push_back("settle timed out, still waiting for:" + waiting + "; solving " +
                              std::to_string(server && server->IsSolving()) + ", placement callbacks due " +
                              std::to_string(server ? server->ExpectedPlacementDoneCallbacks() : -1) +
                              ", merge callbacks due " +
                              std::to_string(server ? server->ExpectedMergeDoneCallbacks() : -1) + "\n" +
                              Join(ScriptHooks::Section("board")) + ScreenDiagnosis());
            return;
        }
        if (code != ScriptRunner::Done) {
            _faults.push_back("'" + line + "' ended with code " + std::to_string(code));
            return;
        }
        if (line == "settle") CheckSettled();
    }

    // Why the screens count as busy: the animator's state against the applied one, pending triggers,
    // moving panels, a playing clip.
    std::string ScreenDiagnosis() {
        auto* screens = _host.GetScene().FindComponent<UiScreenAnimator>();
        if (!screens) return "no screen animator\n";
        std::string s = "screens applied '" + screens->AppliedState() + "'";
        if (auto* animator = screens->GetComponent<Animator>()) {
            s += ", animator in '" + animator->CurrentState() + "', triggers set:";
            for (const auto& t : animator->transitions)
                if (animator->IsTriggerSet(t.trigger))
                    s += " " + t.trigger + " (" + t.from + "->" + t.to + ")";
        }
        for (const Ref<UiPanel>& ref : screens->panels)
            if (UiPanel* p = ref.Get(); p && p->IsTransitioning())
                s += ", panel " + p->gameObject()->GetName() + " moving";
        if (auto* player = screens->GetComponent<AnimationPlayer>(); player && player->IsPlaying())
            s += ", clip playing";
        return s + "\n";
    }

    // Some empty field's row and column (from 1), if there is one.
    void EmptyField(int& row, int& column) {
        if (!GridManager::Instance) return;
        std::vector<GroundField*> empty;
        for (GroundField* field : GridManager::Instance->GetGroundFields())
            if (field && !field->HasBuilding()) empty.push_back(field);
        if (empty.empty()) return;
        GroundField* field = empty[static_cast<size_t>(Pick(0, static_cast<int>(empty.size()) - 1))];
        row = field->Row + 1;
        column = field->Column + 1;
    }

    void CheckSettled() {
        if (SolverServer* server = SolverServer::Instance) {
            if (server->IsSolving() && !server->IsGameOver())
                _faults.push_back("settled while the solver still runs");
            if (server->IsGameOver() && !_wasOver) ++_coverage->gamesOver;
            _wasOver = server->IsGameOver();
        }
        for (const std::string& f : AuditBoard(_host.GetScene())) _faults.push_back(f);
    }

    void PressSomeButton() {
        // Half the presses move the game on, so sessions keep reaching the board.
        static const std::vector<std::string> onward = {"start", "replay", "resume", "tutorial-skip",
                                                        "tutorial-next"};
        const std::vector<std::string>& all = ScriptRunner::ButtonNames();
        const std::string& name = Pick(0, 1) ? onward[Pick(0, static_cast<int>(onward.size()) - 1)]
                                             : all[Pick(0, static_cast<int>(all.size()) - 1)];
        Command("button " + name);
        Command(Pick(0, 2) ? "settle" : "frames " + std::to_string(Pick(1, 30)));
    }

    void QuitAndRestart() {
        if (Pick(0, 1)) Command("settle");
        if (!_faults.empty()) return;
        _recent.push_back("(quit and restart)");
        _host.AppQuit();
        SettingsStore* store = SettingsStore::Instance();
        bool saved = store->GetInt(PersistenceManager::ValidKey) == 1;
        std::string board = store->GetString(PersistenceManager::BoardKey);
        _host.Restart();
        Command("settle");
        if (!_faults.empty() || !saved) return;
        ++_coverage->restoresChecked;
        std::vector<std::string> shown = ScriptHooks::Section("board");
        if (shown != Lines(board))
            _faults.push_back("the restored board differs from the saved one\nsaved:\n" + board + "shown:\n" +
                              Join(shown));
    }

    unsigned _seed;
    std::mt19937 _monkey;
    SoakHost _host;
    std::vector<std::string> _faults;
    std::deque<std::string> _recent;
    Coverage* _coverage = nullptr;
    bool _wasOver = false;
};

// Plays sessions from firstSeed on until `wanted` moves are made; the first fault fails the test.
void PlaySessions(unsigned firstSeed, long long wanted, Coverage& coverage) {
    const long long perSession = 120;
    const double frameTimes[] = {1.0 / 60.0, 1.0 / 30.0, 0.1};
    for (unsigned seed = firstSeed; wanted > 0; ++seed) {
        std::string dir = testing::TempDir() + "highrise_soak_" + std::to_string(seed);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        long long moves = 0;
        std::string report;
        {
            MonkeySession session(seed, dir, frameTimes[seed % 3]);
            moves = session.Play(std::min(perSession, wanted), coverage);
            report = session.Report();
        }
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(report.empty()) << report;
        coverage.moves += moves;
        wanted -= std::max(moves, 1LL);
    }
}

// HIGHRISE_SOAK_SEEDS: the first seeds of the seed ranges, each played for the moves wanted.
std::vector<unsigned> FirstSeeds() {
    std::vector<unsigned> seeds;
    if (const char* env = std::getenv("HIGHRISE_SOAK_SEEDS")) {
        std::istringstream in(env);
        for (unsigned long seed; in >> seed;) seeds.push_back(static_cast<unsigned>(seed));
    }
    if (seeds.empty()) seeds.push_back(FirstSeed());
    return seeds;
}

TEST(MonkeySoak, SeededSessionsKeepTheBoardSoundAndRestoreWhatWasSaved) {
    Debug::SetEchoToStderr(false);
    Coverage coverage;
    for (unsigned first : FirstSeeds()) {
        PlaySessions(first, MovesWanted(), coverage);
        if (HasFatalFailure()) return;
    }
    std::printf("soak: %lld moves, %lld buildings placed, %lld restores checked, %lld games over\n",
                coverage.moves, coverage.buildingsPlaced, coverage.restoresChecked, coverage.gamesOver);
    EXPECT_GT(coverage.buildingsPlaced, 0);
    EXPECT_GT(coverage.restoresChecked, 0);
}

// Seeds that once found a fault, replayed in every run: 100054 placed a piece while a tutorial skip
// reset the board, and the solve never ended.
TEST(MonkeySoak, SeedsThatFoundFaultsStaySound) {
    Debug::SetEchoToStderr(false);
    Coverage coverage;
    for (unsigned seed : {100054u}) {
        PlaySessions(seed, 120, coverage);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(coverage.buildingsPlaced, 0);
}

}  // namespace
}  // namespace hr::soak
