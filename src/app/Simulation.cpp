// The simulation loop, the two bots and the report.
#include "app/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <vector>

#include "content/RulesSettings.h"
#include "platform/TextAssets.h"
#include "rules/Game.h"

namespace hr {
namespace {

// A game that never fills its board (a bot that only bombs) still ends.
constexpr int kMoveLimit = 100000;
// The random bot's own stream, apart from the pieces' one.
constexpr std::uint64_t kBotStream = 0x9e3779b97f4a7c15ull;

// Plays whole games with a bot and turns the outcomes into a text report. RunSimulation reads the
// preset files once, then for each game reseeds the random source, starts a new game and lets
// Player choose fields until the game is over, a move fails or the move limit is reached. One
// GameStats is kept per game, and Spread and Quantile reduce those lists to mean, median and
// quartiles. Seeding comes before the draws and NewGame, so that a game depends on its seed and
// not on the games played before it.
struct GameStats {
    int score = 0;
    int moves = 0;
    int tallest = 0;
};

// Interpolates linearly between the two nearest values; the input must be sorted ascending and p
// must lie in 0 to 1. For 10, 20, 30, 40 and p = 0.25, at is 0.75, so the result is 10 + 0.75 * 10
// = 17.5.
double Quantile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t low = static_cast<size_t>(at);
    // At p = 1, or with a single value, low is already the last index, so high is held there.
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (at - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

// Takes its list by value because it sorts it, and the caller's order must stay as it was; an
// empty list reports zeros.
std::string Spread(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (int v : values) sum += v;
    char text[160];
    std::snprintf(text, sizeof text, "mean %.1f, median %.1f, quartiles %.1f %.1f",
                  values.empty() ? 0.0 : sum / static_cast<double>(values.size()), Quantile(values, 0.5),
                  Quantile(values, 0.25), Quantile(values, 0.75));
    return text;
}

// Only picks fields; the caller makes the move. It holds a reference, so the game must outlive it.
class Player {
public:
    Player(rules::Game& game, bool greedy) : _game(game), _greedy(greedy) {}
    // The pieces start from the same number, so the XOR gives the bot a different stream. Without
    // a call per game the bot would carry on its stream from the previous game.
    void Seed(std::uint64_t seed) { _random.Seed(seed ^ kBotStream); }

    // The field of the next move.
    int Choose() {
        const rules::Board& board = _game.GetBoard();
        if (_game.FrontIsBomb()) {
            // A negative field means there is no building to hit, and the bomb goes on to the
            // empty fields below.
            const int tallest = board.TallestField();
            if (tallest >= 0) return tallest;
        }
        int empties[rules::kFields];
        int n = 0;
        for (int f = 0; f < rules::kFields; ++f)
            if (!board.HasBuilding(f)) empties[n++] = f;
        // Tells the caller that no field can be chosen, and keeps the lines below from reading an
        // empty list.
        if (n == 0) return -1;
        if (_game.FrontIsBomb()) return empties[0];  // nothing to bomb: thrown away
        if (!_greedy) return empties[_random.Range(0, n - 1)];
        // Starting below zero lets a placement worth 0 points win, and the strict comparison keeps
        // the first of equals: previews of 0, 40 and 40 choose the second empty field.
        int best = empties[0], bestPoints = -1;
        for (int i = 0; i < n; ++i) {
            const int points = _game.Preview(empties[i]).pointsGained;
            if (points > bestPoints) {
                best = empties[i];
                bestPoints = points;
            }
        }
        return best;
    }

private:
    rules::Game& _game;
    bool _greedy;
    rules::RandomSource _random;
};

}  // namespace

int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& err) {
    TextAssets::Rescan();
    const PresetSource source = ScenePresetSource();
    std::vector<std::vector<rules::PresetLine>> files;
    // Reading is finished before the first game, so an unreadable file ends the run with code 2
    // and no report.
    for (const std::string& name : source.files) {
        std::optional<std::string> text =
            source.fromDisk ? TextAssets::ReadFile(name) : TextAssets::Read(name);
        if (!text) {
            err << "highrise: --simulate: cannot read the preset file '" << name << "'\n";
            return 2;
        }
        if (std::optional<std::string> fault = rules::FirstPresetFault(*text); fault && !fault->empty())
            err << "highrise: the preset file '" << name << "' is not well formed (" << *fault
                << "); it is used as read\n";
        files.push_back(rules::ReadPresetDocument(*text));
    }
    int fixedIndex = source.index;
    if (!source.fromDisk && (fixedIndex < 0 || fixedIndex >= static_cast<int>(files.size()))) fixedIndex = 0;

    rules::RandomSource random;
    rules::Game game(random);
    game.Configure(SceneRulesSettings());
    Player player(game, options.bot == "greedy");

    std::vector<GameStats> stats;
    // Capped at 16,777,216 entries, so a huge game count does not claim all its memory up front;
    // the vector can still grow past that.
    stats.reserve(static_cast<size_t>(std::min<std::uint64_t>(options.games, 1u << 24)));
    long long moves = 0, placements = 0, merged = 0, bombsGranted = 0, bombsUsed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < options.games; ++i) {
        const std::uint64_t seed = options.seed + i;
        random.Seed(seed);
        // The scene's first draw picks the audio set; the pieces follow it in the stream.
        random.Range(0, kAudioSetCount - 1);
        // A random file is drawn after the audio draw and before NewGame; moving this draw would
        // change which game a seed gives.
        int index = fixedIndex;
        if (!source.fromDisk && source.useRandomFile && !files.empty())
            index = random.Range(0, static_cast<int>(files.size()) - 1);
        game.NewGame(files.empty() ? std::vector<rules::PresetLine>{} : files[static_cast<size_t>(index)]);
        player.Seed(seed);
        GameStats game_stats;
        for (int move = 0; move < kMoveLimit && !game.IsGameOver(); ++move) {
            const int field = player.Choose();
            if (field < 0) break;  // a full board that is not over: the opening filled it
            // Read before the move, since playing can change what is at the front; the same answer
            // then selects the call and the counters.
            const bool bomb = game.FrontIsBomb();
            const rules::MoveResult& result = bomb ? game.UseBomb(field) : game.Place(field);
            if (!result.valid) break;
            ++game_stats.moves;
            // A bomb counts as a move but not as a placement, which keeps it out of the merge
            // percentage.
            if (bomb) {
                ++bombsUsed;
                continue;
            }
            ++placements;
            if (result.merged) ++merged;
            const rules::Board& board = game.GetBoard();
            if (board.HasBuilding(field))
                game_stats.tallest = std::max(game_stats.tallest, board.BuildingHeight(field));
            // A move can score on fields other than the one played, so those are measured too, at
            // their height after the whole move.
            for (int r = 0; r < result.roundCount; ++r) {
                const rules::Round& round = result.rounds[static_cast<size_t>(r)];
                if (round.bombGranted) ++bombsGranted;
                for (const rules::PointsEvent& points : round.points)
                    if (board.HasBuilding(points.field))
                        game_stats.tallest = std::max(game_stats.tallest, board.BuildingHeight(points.field));
            }
        }
        game_stats.score = game.GetBoard().CurrentPoints();
        moves += game_stats.moves;
        stats.push_back(game_stats);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<int> scores, lengths, tallest;
    int tallestOfAll = 0;
    for (const GameStats& s : stats) {
        scores.push_back(s.score);
        lengths.push_back(s.moves);
        tallest.push_back(s.tallest);
        tallestOfAll = std::max(tallestOfAll, s.tallest);
    }
    char line[256];
    out << "bot " << options.bot << ", seeds " << options.seed << " to " << options.seed + options.games - 1
        << "\n";
    out << "games " << options.games << "\n";
    out << "moves " << moves << " (" << placements << " placements, " << bombsUsed << " bombs used)\n";
    out << "score: " << Spread(scores) << "\n";
    out << "game length in moves: " << Spread(lengths) << "\n";
    out << "bombs granted " << bombsGranted << ", used " << bombsUsed << "\n";
    out << "tallest building " << tallestOfAll << " floors; per game: " << Spread(tallest) << "\n";
    // Merges are set against placements alone: 30 merged out of 120 gives 25.0%, and no placements
    // gives 0.0%.
    std::snprintf(
        line, sizeof line, "moves that merged: %.1f%%\n",
        placements > 0 ? 100.0 * static_cast<double>(merged) / static_cast<double>(placements) : 0.0);
    out << line;
    // Only the divisor is raised, to avoid dividing by zero after a very short run; the printed
    // time stays as measured.
    const double s = std::max(seconds, 1e-9);
    std::snprintf(line, sizeof line,
                  "simulated %llu games, %lld moves in %.2f s: %.0f moves/s, %.0f games/s\n",
                  static_cast<unsigned long long>(options.games), moves, seconds,
                  static_cast<double>(moves) / s, static_cast<double>(options.games) / s);
    out << line << std::flush;
    return 0;
}

}  // namespace hr
