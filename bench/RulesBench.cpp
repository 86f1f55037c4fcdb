// The rules core alone: whole random games (moves and games per second on one core) and one solve of
// the crowded board the scene's solver benchmark uses, for a side-by-side figure.
#include <benchmark/benchmark.h>

#include "content/RulesSettings.h"
#include "platform/TextAssets.h"
#include "rules/Game.h"

namespace {

// A source index outside the file list, negative ones included, makes at() throw; a text that
// cannot be read becomes an empty document instead.
std::vector<hr::rules::PresetLine> StandardPresets() {
    hr::TextAssets::Rescan();
    const hr::PresetSource source = hr::ScenePresetSource();
    return hr::rules::ReadPresetDocument(
        hr::TextAssets::Read(source.files.at(static_cast<size_t>(source.index))).value_or(""));
}

// One iteration is one whole game of the random bot with the scene's settings and preset file.
void BM_RulesRandomGames(benchmark::State& state) {
    const std::vector<hr::rules::PresetLine> presets = StandardPresets();
    hr::rules::Game game;
    game.Configure(hr::SceneRulesSettings());
    // The bot draws from its own generator, apart from the game's. With both seeds fixed, game
    // number k is the same in every run.
    hr::rules::RandomSource bot(3);
    std::uint64_t seed = 1;
    double moves = 0, points = 0;
    for (auto _ : state) {
        // Seeding comes before NewGame so that anything drawn while the game is set up already
        // belongs to this game's seed: 1, 2, 3 and so on.
        game.Random().Seed(seed++);
        game.NewGame(presets);
        while (!game.IsGameOver()) {
            const hr::rules::Board& board = game.GetBoard();
            int empties[hr::rules::kFields], n = 0;
            for (int f = 0; f < hr::rules::kFields; ++f)
                if (!board.HasBuilding(f)) empties[n++] = f;
            // A bomb at the front is used before the empty fields are considered, so it can be
            // played on a full board too. It goes to the tallest field, or to the first empty one
            // when TallestField returns a negative index.
            if (game.FrontIsBomb()) {
                const int tallest = board.TallestField();
                game.UseBomb(tallest >= 0 ? tallest : empties[0]);
            } else if (n > 0) {
                game.Place(empties[bot.Range(0, n - 1)]);
            } else {
                // With no bomb and no empty field there is no move to make; without this break the
                // loop would spin for as long as the game is not over.
                break;
            }
            ++moves;
        }
        points += game.GetBoard().CurrentPoints();
    }
    state.counters["moves_per_s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["points_per_game"] = points / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RulesRandomGames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A crowded board built like the one of BM_SolverFullSolveCrowdedBoard, solved by the core alone.
void BM_RulesFullSolveCrowdedBoard(benchmark::State& state) {
    using hr::BlockColor;
    hr::rules::Board board;
    board.Configure(hr::SceneRulesSettings());
    hr::rules::MoveResult result;
    std::vector<hr::rules::PresetBracket> stack;
    double points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Clear();
        // Seeding inside the loop gives every iteration the same board, so the timings compare
        // like with like.
        unsigned seed = 12345u;
        auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after short
            // periods. The first call turns 12345 into 3554416254, whose upper half is 54236, so
            // next(2) gives 0 and the first building gets two brackets.
            return (seed >> 16) % range;
        };
        const BlockColor colors[] = {BlockColor::R, BlockColor::B, BlockColor::G, BlockColor::Y};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                if (r == 2 && c == 2) continue;
                stack.clear();
                const int brackets = 2 + static_cast<int>(next(2));
                for (int b = 0; b < brackets; ++b) {
                    // The block count is drawn before the colour; swapping the two draws would
                    // build a different board from the same seed.
                    const int blocks = 1 + static_cast<int>(next(2));
                    stack.push_back({colors[next(4)], blocks});
                }
                board.PlaceBuilding(hr::rules::FieldIndex(r, c), stack, true);
            }
        board.AdjustBlockVisuals(nullptr);
        // The three-bracket piece fills the centre field left open above, and only the solve that
        // follows is timed.
        stack = {{BlockColor::R, 1}, {BlockColor::B, 1}, {BlockColor::G, 1}};
        board.PlaceBuilding(hr::rules::FieldIndex(2, 2), stack, false);
        result.Clear();
        state.ResumeTiming();
        board.Solve(result);
        points = board.CurrentPoints();
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_RulesFullSolveCrowdedBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
