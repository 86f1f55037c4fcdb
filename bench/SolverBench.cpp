// Solver timings: one whole solve after a placement on a crowded board, and the calculation pass
// (match finding and negotiation over every bracket) on its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Log.h"
#include "solver/SolverBoard.h"

using namespace hr;
using namespace hr::test;

namespace {

// Every field but the centre holds two or three brackets of one or two blocks, colours from a fixed
// sequence, so neighbours share colours and floors often enough for the piece to set off merges.
void FillCrowded(SolverBoard& board) {
    unsigned state = 12345u;
    auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    const char letters[] = {'R', 'B', 'G', 'Y'};
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            if (r == 3 && c == 3) continue;
            std::string stack;
            int brackets = 2 + static_cast<int>(next(2));
            for (int b = 0; b < brackets; ++b) {
                if (!stack.empty()) stack += '|';
                stack += std::string(1 + next(2), letters[next(4)]);
            }
            board.Preset(r, c, stack);
        }
}

void BM_SolverFullSolveCrowdedBoard(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<SolverBoard>();
        FillCrowded(*board);
        board->Place(3, 3, "R|B|G", false);
        state.ResumeTiming();
        board->server->StartSolving();
        state.PauseTiming();
        // What the solve did, so a change of the board that stops the merges shows in the figures.
        state.counters["points"] = board->scoring->GetCurrentPoints();
        state.counters["brackets_left"] = static_cast<double>(board->server->RegisteredClients().size());
        board.reset();
        state.ResumeTiming();
    }
    Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_SolverFullSolveCrowdedBoard)->Unit(benchmark::kMicrosecond);

void BM_SolverCalculationPassCrowdedBoard(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    SolverBoard board;
    FillCrowded(board);
    for (auto _ : state) {
        bool anyValid = board.server->IssueRequests();
        benchmark::DoNotOptimize(anyValid);
        // Leave the requests as a fresh round finds them.
        for (SolverClient* client : board.server->RegisteredClients()) client->FinalizeSolve();
    }
    Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_SolverCalculationPassCrowdedBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
