// The real game headless: one frame of a game in play on a full board, and whole games played move by move
// with a fast-forward frame time (moves and games per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "FullBoard.h"
#include "app/ScriptRunner.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "records/PersistenceManager.h"
#include "soak/SoakHost.h"
#include "solver/SolverServer.h"

namespace {

int Run(hr::soak::SoakHost& host, const std::string& script) {
    hr::ScriptRunner runner;
    std::string error;
    if (!runner.Parse(script, error)) return hr::ScriptRunner::BadInput;
    std::ostringstream out;
    return runner.Run(host, out);
}

void BM_HeadlessFrameFullBoard(benchmark::State& state) {
    hr::Debug::SetEchoToStderr(false);
    // A saved game of a full board, continued from the title: the frame of a game in play.
    std::string file = hr::bench::WriteFullBoardStore("highrise_bench_full_board.db");
    {
        hr::soak::SoakHost host(file, 1.0 / 60.0);
        if (Run(host, "settle\nbutton start\nsettle\n") != hr::ScriptRunner::Done) {
            state.SkipWithError("the saved game did not settle in play");
            return;
        }
        int buildings = 0;
        for (hr::GroundField* field : hr::GridManager::Instance->GetGroundFields())
            buildings += field->HasBuilding();
        for (auto _ : state) host.StepFrame({});
        state.counters["buildings"] = buildings;
    }
    std::filesystem::remove(file);
    hr::EditorValues::Instance().ClearOverrides();
    hr::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_HeadlessFrameFullBoard)->Unit(benchmark::kMicrosecond);

// One iteration is one move on a random empty field, solved to the end; a full board starts a new
// game. A field hidden behind taller buildings cannot be reached by the pointer; when no empty field
// takes a piece the game is given up and counted apart.
void BM_HeadlessGamesFastForward(benchmark::State& state) {
    hr::Debug::SetEchoToStderr(false);
    double games = 0, givenUp = 0;
    std::string error;
    // New players would get the tutorial with its few open fields.
    hr::EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error);
    {
        hr::soak::SoakHost host("", 0.1);
        hr::Random::Seed(7);
        std::mt19937 pick(7);
        if (Run(host, "settle\nbutton start\nsettle\n") != hr::ScriptRunner::Done)
            state.SkipWithError("the game did not start");
        std::vector<hr::GroundField*> unreachable;
        for (auto _ : state) {
            std::vector<hr::GroundField*> empty;
            for (hr::GroundField* field : hr::GridManager::Instance->GetGroundFields())
                if (!field->HasBuilding() &&
                    std::find(unreachable.begin(), unreachable.end(), field) == unreachable.end())
                    empty.push_back(field);
            hr::SolverServer* server = hr::SolverServer::Instance;
            if (empty.empty() || (server && server->IsGameOver())) {
                (unreachable.empty() ? games : givenUp) += 1;
                unreachable.clear();
                Run(host, "button pause\nsettle\nbutton replay\nsettle\n");
                continue;
            }
            hr::GroundField* field = empty[std::uniform_int_distribution<size_t>(0, empty.size() - 1)(pick)];
            std::string before = hr::ScriptRunner::StateBlock();
            std::string move = "place " + std::to_string(field->Row + 1) + " " +
                               std::to_string(field->Column + 1) + "\nsettle\n";
            if (Run(host, move) != hr::ScriptRunner::Done) {
                state.SkipWithError("a move did not settle");
                break;
            }
            if (hr::ScriptRunner::StateBlock() == before) unreachable.push_back(field);
        }
    }
    hr::EditorValues::Instance().ClearOverrides();
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["games_given_up"] = givenUp;
    hr::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_HeadlessGamesFastForward)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
