// The game's records through the real binary: the daily city is the same for everyone on a day,
// every finished game is kept as a replay that plays back to its end, a tampered replay is refused,
// the statistics count the game, and SHARE writes the score card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/StoreTable.h"
#include "support/BinaryRun.h"

namespace fs = std::filesystem;
using hr::test_support::RunCommand;
using hr::test_support::StateSection;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RecordsBinary : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("records-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Runs the binary; stderr goes to dir/err.
    hr::test_support::BinaryRun Run(const std::string& args, const std::string& env = "") {
        return RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " '" + HIGHRISE_BINARY +
                          "' " + args + " 2>'" + (dir / "err").string() + "' </dev/null");
    }
    std::string Err() const { return Slurp(dir / "err"); }
    std::vector<fs::path> Replays(const fs::path& data) const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data / "replays", ec)) files.push_back(e.path());
        return files;
    }
};

// Three sweeps over the board, a bomb thrown wherever one comes up, until the board is full.
std::string WholeGame() {
    std::string s = "settle\nbutton start\nsettle\n";
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                s += "place " + std::to_string(r) + " " + std::to_string(c) + "\nsettle\n";
    return s + "dump\nquit\n";
}

std::string Line(const std::string& block, const std::string& key) {
    std::istringstream in(block);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key + " ", 0) == 0) return l.substr(key.size() + 1);
    return "?";
}

TEST_F(RecordsBinary, DailyCityIsTheSameForEveryoneOnTheDay) {
    fs::path script = Write("daily.txt", "settle\nbutton daily\nsettle\ndump\n");
    auto run = [&](const std::string& date, const std::string& seed) {
        fs::path data = dir / ("data-" + date + "-" + seed);
        auto r = Run("--script '" + script.string() + "' --data-dir '" + data.string() + "' --date " + date +
                     " --seed " + seed + " --set TutorialManager.noTutorials=true");
        EXPECT_EQ(r.exitCode, 0) << Err();
        EXPECT_EQ(Line(r.output, "daily"), "1") << r.output;
        return StateSection(r.output, "board").size() > 0
                   ? Line(r.output, "points") + "|" +
                         ::testing::PrintToString(StateSection(r.output, "board")) +
                         ::testing::PrintToString(StateSection(r.output, "production"))
                   : std::string("no board");
    };
    // Different launch seeds, different builds' clocks: the same city on the same day.
    std::string day = run("2026-12-24", "1");
    EXPECT_EQ(day, run("2026-12-24", "987654321"));
    EXPECT_NE(day, run("2026-12-25", "1"));
}

TEST_F(RecordsBinary, ReplayEndsAsRecordedAndTamperedOnesAreRefused) {
    fs::path data = dir / "data";
    fs::path script = Write("game.txt", WholeGame());
    auto game = Run("--script '" + script.string() + "' --data-dir '" + data.string() +
                    "' --seed 2026 --set TutorialManager.noTutorials=true");
    ASSERT_EQ(game.exitCode, 0) << Err();
    ASSERT_EQ(Line(game.output, "screen"), "Fail") << game.output;
    std::vector<fs::path> replays = Replays(data);
    ASSERT_EQ(replays.size(), 1u) << Err();
    const std::string record = Slurp(replays[0]);
    ASSERT_NE(record.find("\nplace 1 2\n"), std::string::npos) << record;

    // Statistics of the one game played.
    hr::SettingsStore::OpenInstance(hr::SettingsStore::FileIn(data.string()));
    hr::StoreTable::Rows stats = hr::StoreTable("statistics").Load();
    hr::SettingsStore::CloseInstance();
    EXPECT_EQ(stats["games_played"], 1);
    EXPECT_EQ(std::to_string(stats["best_score"]) + " " + std::to_string(stats["total_score"]),
              Line(game.output, "highscore") + " " + Line(game.output, "highscore"));
    EXPECT_GT(stats["merges"], 0);
    EXPECT_GE(stats["tallest_building"], 3);

    auto replay = Run("--headless --replay '" + replays[0].string() + "'");
    EXPECT_EQ(replay.exitCode, 0) << Err();
    for (const char* key : {"mode", "screen", "points", "daily"})
        EXPECT_EQ(Line(replay.output, key), Line(game.output, key)) << key;
    // A game played back counts for nothing: its own empty store keeps no high score.
    EXPECT_EQ(Line(replay.output, "highscore"), "0");
    EXPECT_EQ(Err().find("Saved local highscore"), std::string::npos) << Err();
    EXPECT_EQ(StateSection(replay.output, "board"), StateSection(game.output, "board"));
    EXPECT_TRUE(Replays(dir / "none").empty());

    int tamperedCount = 0;
    auto tampered = [&](const std::string& from, const std::string& to) {
        std::string t = record;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return Write("tampered-" + std::to_string(++tamperedCount) + ".txt", t);
    };
    std::string points = "points " + Line(game.output, "points");
    struct Case {
        fs::path file;
        std::string mentions;
    };
    const Case cases[] = {
        {tampered("\nplace 1 2\n", "\nplace 1 1\n"), "already holds a building"},
        {tampered(points, "points 1 1"), "ends with points"},
        {tampered("\nend\n", "\nA,5,5;\nend\n"), "ends with the board"},
        {tampered("presets/standard.txt ", "presets/gentle_start.txt "), "preset file"},
        {tampered("highrise-replay 1", "highrise-replay 9"), "version 9"},
        {tampered("seed 2026", "seed 2027"), "refused"},
    };
    for (const Case& c : cases) {
        auto r = Run("--headless --replay '" + c.file.string() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.mentions << "\n" << Err();
        EXPECT_NE(Err().find(c.mentions), std::string::npos) << Err();
    }
}

// Quitting a game watched again loses nothing, so QUIT on its pause screen does not ask: even the
// script's `quit-no` leaves it.
TEST_F(RecordsBinary, QuitWhileWatchingAsksNothing) {
    std::string script = WholeGame();
    script.replace(script.rfind("dump\nquit\n"), std::string::npos,
                   "button watch\nframes 240\nbutton pause\nframes 30\ndump\n"
                   "button quit-no\nframes 60\ndump\n");
    auto r = Run("--script '" + Write("watch.txt", script).string() + "' --data-dir '" +
                 (dir / "d").string() + "' --seed 2026 --set TutorialManager.noTutorials=true");
    ASSERT_EQ(r.exitCode, 0) << Err();
    std::vector<std::string> blocks;
    for (size_t at = 0, end; (end = r.output.find("\nend\n", at)) != std::string::npos; at = end + 5)
        blocks.push_back(r.output.substr(at, end + 5 - at));
    ASSERT_EQ(blocks.size(), 2u) << r.output;
    EXPECT_EQ(Line(blocks[0], "screen"), "PauseGame") << blocks[0];
    EXPECT_EQ(Line(blocks[1], "screen"), "ReturnToTitel") << blocks[1];
}

// WATCH opens on the game's first board and lets it stand before the first move; a click of the
// watcher's meanwhile builds nothing, so the replay still ends as recorded.
TEST_F(RecordsBinary, WatchOpensOnTheFirstBoardAndIgnoresTheWatchersClicks) {
    fs::path preset = fs::path(HIGHRISE_SOURCE_DIR) / "scripts" / "full_board_preset.txt";
    std::string script = "settle\nbutton start\nsettle\ndump\nplace 5 5\nsettle\nbutton watch\n";
    const int step = 6;  // frames of 1/60 s between two looks
    for (int i = 0; i < 40; ++i) {
        // Two seconds in, the opening board shown: the watcher clicks its empty field.
        if (i == 20) script += "place 5 5\n";
        script += "frames " + std::to_string(step) + "\ndump\n";
    }
    script += "settle\ndump\n";
    auto r =
        Run("--script '" + Write("watch.txt", script).string() + "' --data-dir '" + (dir / "d").string() +
            "' --preset-file '" + preset.string() + "' --set TutorialManager.noTutorials=true" +
            " --set BuildingGenerator.RandomizePresets=false --frame-time 0.0166667");
    ASSERT_EQ(r.exitCode, 0) << Err();
    std::vector<std::string> blocks;
    for (size_t at = 0, end; (end = r.output.find("\nend\n", at)) != std::string::npos; at = end + 5)
        blocks.push_back(r.output.substr(at, end + 5 - at));
    ASSERT_EQ(blocks.size(), 42u);
    const std::vector<std::string> opening = StateSection(blocks[0], "board");
    ASSERT_EQ(opening.size(), 24u);
    // How long the opening board stands in play, the line shown, before the first move lands.
    int standing = 0;
    bool reopened = false, moved = false;
    for (size_t i = 1; i + 1 < blocks.size() && !moved; ++i) {
        std::vector<std::string> board = StateSection(blocks[i], "board");
        if (board == opening) {
            reopened = true;
            if (Line(blocks[i], "paused") == "0") ++standing;
        }
        moved = reopened && board.size() == 25u;
    }
    EXPECT_TRUE(moved) << "the replay made its move";
    EXPECT_GE(standing * step, 60) << "the opening board stands at least a second";
    EXPECT_EQ(StateSection(blocks.back(), "board").size(), 25u);
    EXPECT_EQ(Err().find("Replay refused"), std::string::npos) << Err();
    EXPECT_NE(Err().find("Replay: the game ends as recorded"), std::string::npos) << Err();
}

TEST_F(RecordsBinary, WatchPlaysTheLastGameAgainAndShareWritesTheCard) {
    fs::path preset = fs::path(HIGHRISE_SOURCE_DIR) / "scripts" / "full_board_preset.txt";
    fs::path pictures = dir / "pictures";
    fs::path script = Write("one.txt",
                            "settle\nbutton start\nsettle\nplace 5 5\nsettle\ndump\nbutton share\nframes 3\n"
                            "button watch\nsettle\ndump\n");
    std::string args = "--script '" + script.string() + "' --data-dir '" + (dir / "d").string() +
                       "' --preset-file '" + preset.string() + "' --set TutorialManager.noTutorials=true" +
                       " --set BuildingGenerator.RandomizePresets=false";
    std::string env = "XDG_PICTURES_DIR='" + pictures.string() + "'";

    // Headless without a renderer: the result line only.
    auto headless = Run(args, env);
    ASSERT_EQ(headless.exitCode, 0) << Err();
    EXPECT_NE(Err().find("Score card: Highrise "), std::string::npos) << Err();
    EXPECT_FALSE(fs::exists(pictures));
    // WATCH played the one move again and ended on the same board, without a second replay file.
    std::string first = headless.output.substr(0, headless.output.find("\nend\n") + 5);
    std::string second = headless.output.substr(first.size());
    EXPECT_EQ(Line(first, "screen"), "Fail");
    EXPECT_EQ(Line(second, "screen"), "Fail");
    EXPECT_EQ(StateSection(second, "board"), StateSection(first, "board"));
    EXPECT_EQ(StateSection(first, "board").size(), 25u);
    EXPECT_EQ(Replays(dir / "d").size(), 1u);
    // The watched game counts for nothing: one game in the statistics, the game's own high score.
    hr::SettingsStore::OpenInstance(hr::SettingsStore::FileIn((dir / "d").string()));
    EXPECT_EQ(hr::StoreTable("statistics").Load()["games_played"], 1);
    EXPECT_EQ(std::to_string(hr::SettingsStore::Instance()->GetInt("HighScore")), Line(first, "highscore"));
    hr::SettingsStore::CloseInstance();

    // With a renderer the card is a PNG in the pictures folder.
    fs::remove_all(dir / "d");
    auto drawn = Run(args + " --size 270x480 --screenshot '" + (dir / "shot.png").string() + "'",
                     env + " ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(drawn.exitCode, 0) << Err();
    std::vector<fs::path> cards;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pictures, ec)) cards.push_back(e.path());
    ASSERT_EQ(cards.size(), 1u) << Err();
    EXPECT_EQ(cards[0].filename().string().rfind("highrise-", 0), 0u);
    EXPECT_EQ(Slurp(cards[0]).substr(0, 4), "\x89PNG");
    EXPECT_NE(Err().find("CARD SAVED TO " + cards[0].string()), std::string::npos) << Err();
}

}  // namespace

namespace {

// The state blocks a run printed, in order.
std::vector<std::string> Blocks(const std::string& output) {
    std::vector<std::string> blocks;
    for (size_t at = 0, end; (end = output.find("\nend\n", at)) != std::string::npos; at = end + 5)
        blocks.push_back(output.substr(at, end + 5 - at));
    return blocks;
}

std::string WithoutLine(const std::string& block, const std::string& key) {
    std::string out;
    std::istringstream in(block);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key + " ", 0) != 0) out += l + "\n";
    return out;
}

const char* const kUndoOn =
    "settle\nbutton options\nsettle\nbutton undo-option\nsettle\nbutton options\nsettle\n";

// A game in which undo was used says at its end that it counts for no high score or leaderboard.
TEST_F(RecordsBinary, AnUndoneGameSaysItCountsForNothing) {
    // The screenshot board without its last two buildings: two pieces fill it.
    std::ifstream full(fs::path(HIGHRISE_SOURCE_DIR) / "scripts" / "full_board_preset.txt");
    std::string preset;
    for (std::string line; std::getline(full, line);)
        if (line.rfind("BBB,5,4", 0) != 0) preset += line + "\n";
    fs::path presetFile = Write("two_free.txt", preset);
    for (bool undo : {false, true}) {
        SCOPED_TRACE(undo);
        std::string script = std::string(kUndoOn) + "button start\nsettle\nplace 5 4\nsettle\n" +
                             (undo ? "button undo\nsettle\nplace 5 4\nsettle\n" : "") +
                             "place 5 5\nsettle\ndump\n";
        auto r =
            Run("--script '" + Write("u.txt", script).string() + "' --data-dir '" +
                (dir / (undo ? "u" : "n")).string() + "' --preset-file '" + presetFile.string() +
                "' --set TutorialManager.noTutorials=true --set BuildingGenerator.RandomizePresets=false");
        ASSERT_EQ(r.exitCode, 0) << Err();
        EXPECT_EQ(Line(r.output, "screen"), "Fail") << r.output;
        EXPECT_EQ(Err().find("Game over: UNDO USED: NO HIGH SCORE OR LEADERBOARD") != std::string::npos, undo)
            << Err();
    }
}

TEST_F(RecordsBinary, UndoRestoresTheStateBeforeTheMove) {
    fs::path data = dir / "data";
    std::string script = std::string(kUndoOn) + "button start\nsettle\n";
    for (int c = 1; c <= 5; ++c) script += "place 1 " + std::to_string(c) + "\nsettle\n";
    script +=
        "place 2 1\nsettle\ndump\nplace 2 2\nsettle\ndump\nbutton undo\nsettle\ndump\nplace 2 "
        "2\nsettle\ndump\n";
    // The rest of the game: the undone move is not in its replay, which still plays back to its end.
    for (int pass = 0; pass < 6; ++pass)
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                script += "place " + std::to_string(r) + " " + std::to_string(c) + "\nsettle\ndump\n";
    auto r = Run("--script '" + Write("undo.txt", script).string() + "' --data-dir '" + data.string() +
                 "' --seed 2026 --set TutorialManager.noTutorials=true");
    ASSERT_EQ(r.exitCode, 0) << Err();
    std::vector<std::string> b = Blocks(r.output);
    ASSERT_GT(b.size(), 5u) << r.output;
    // The first block after the game ended (later presses may start another).
    auto over = std::find_if(b.begin() + 4, b.end(),
                             [](const std::string& x) { return Line(x, "screen") == "Fail"; });
    ASSERT_NE(over, b.end()) << b.back();
    EXPECT_EQ(Line(b[0], "options"), "sound 1 music 1 doubletap 0 undo 1 preview 1 rumble 1 focuspause 1");
    ASSERT_NE(Line(b[1], "points"), Line(b[0], "points")) << "the undone move should earn points";
    EXPECT_EQ(Line(b[1], "undo"), "1");
    // Everything the next moves depend on is back; one step only, so no second undo is offered. The
    // pointer still rests where the undone piece went, now an empty field with a preview.
    EXPECT_EQ(WithoutLine(WithoutLine(b[2], "undo"), "preview"),
              WithoutLine(WithoutLine(b[0], "undo"), "preview"));
    EXPECT_EQ(Line(b[2], "undo"), "0");
    // The same move again draws the same pieces: the random source came back too.
    EXPECT_EQ(b[3], b[1]);
    EXPECT_EQ(Line(*over, "highscore"), "0") << "a game that used undo sets no high score";

    std::vector<fs::path> replays = Replays(data);
    ASSERT_EQ(replays.size(), 1u);
    auto replay = Run("--headless --replay '" + replays[0].string() + "'");
    EXPECT_EQ(replay.exitCode, 0) << Err();
    EXPECT_EQ(StateSection(replay.output, "board"), StateSection(*over, "board"));
    EXPECT_EQ(Line(replay.output, "points"), Line(*over, "points"));
}

TEST_F(RecordsBinary, PreviewPointsAreThePointsTheMoveEarns) {
    int previews = 0, scoring = 0;
    for (const char* seed : {"7", "2026", "31337"}) {
        SCOPED_TRACE(seed);
        std::string hovered = "settle\nbutton start\nsettle\n", plain = hovered;
        for (int pass = 0; pass < 3; ++pass)
            for (int r = 1; r <= 5; ++r)
                for (int c = 1; c <= 5; ++c) {
                    std::string field = std::to_string(r) + " " + std::to_string(c);
                    hovered += "hover " + field + "\ndump\nplace " + field + "\nsettle\n";
                    plain += "place " + field + "\nsettle\n";
                }
        hovered += "dump\n";
        plain += "dump\n";
        std::string common = std::string(" --seed ") + seed + " --set TutorialManager.noTutorials=true";
        auto a = Run("--script '" + Write("hovered.txt", hovered).string() + "' --data-dir '" +
                     (dir / "a").string() + "'" + common);
        ASSERT_EQ(a.exitCode, 0) << Err();
        std::vector<std::string> blocks = Blocks(a.output);
        ASSERT_FALSE(blocks.empty());
        if (std::string(seed) == "7") {
            // The previews drew nothing from the game's random source: the game ends as it does without them.
            auto b = Run("--script '" + Write("plain.txt", plain).string() + "' --data-dir '" +
                         (dir / "b").string() + "'" + common);
            ASSERT_EQ(b.exitCode, 0) << Err();
            EXPECT_EQ(blocks.back(), b.output);
        }
        for (size_t i = 0; i + 1 < blocks.size(); ++i) {
            std::string preview = Line(blocks[i], "preview");
            if (preview == "-") continue;
            int before = std::stoi(Line(blocks[i], "points"));
            int after = std::stoi(Line(blocks[i + 1], "points"));
            EXPECT_EQ(std::stoi(preview), after - before) << "move " << i + 1 << "\n" << blocks[i];
            ++previews;
            if (after > before) ++scoring;
        }
        fs::remove_all(dir / "a");
        fs::remove_all(dir / "b");
    }
    EXPECT_GT(previews, 30);
    EXPECT_GT(scoring, 3) << "the boards should hold moves that earn points";
}

TEST_F(RecordsBinary, PreviewIsOffInTheDailyCityAndWhenSwitchedOff) {
    auto run = [&](const std::string& prelude, const std::string& start) {
        std::string script = prelude + "settle\nbutton " + start + "\nsettle\nhover 1 1\ndump\n";
        auto r = Run("--script '" + Write("p.txt", script).string() + "' --data-dir '" +
                     (dir / "p").string() + "' --date 2026-12-24 --set TutorialManager.noTutorials=true");
        EXPECT_EQ(r.exitCode, 0) << Err();
        fs::remove_all(dir / "p");
        return Line(r.output, "preview");
    };
    EXPECT_NE(run("", "start"), "-");
    EXPECT_EQ(run("", "daily"), "-");
    EXPECT_EQ(run("settle\nbutton options\nsettle\nbutton preview-option\nsettle\nbutton options\n", "start"),
              "-");
}

TEST_F(RecordsBinary, UndoIsNeverOfferedInTheDailyCity) {
    std::string script =
        std::string(kUndoOn) + "button daily\nsettle\nplace 1 1\nsettle\ndump\nbutton undo\nsettle\ndump\n";
    auto r = Run("--script '" + Write("d.txt", script).string() + "' --data-dir '" + (dir / "d").string() +
                 "' --date 2026-12-24 --set TutorialManager.noTutorials=true");
    ASSERT_EQ(r.exitCode, 0) << Err();
    std::vector<std::string> b = Blocks(r.output);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(Line(b[0], "daily"), "1");
    EXPECT_EQ(Line(b[0], "undo"), "0");
    EXPECT_EQ(b[1], b[0]);
}

}  // namespace

namespace {

TEST_F(RecordsBinary, ASavedGameGoesOnAsItWouldHaveAndKeepsItsReplay) {
    std::vector<std::string> moves;
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                moves.push_back("place " + std::to_string(r) + " " + std::to_string(c));
    struct Case {
        const char* start;
        size_t before, total;  // moves before the app goes away, moves in all
    };
    // A daily city keeps its own saved game; it goes on as it would have too.
    for (const Case& c : {Case{"start", 9, moves.size()}, Case{"daily", 3, 8}}) {
        SCOPED_TRACE(c.start);
        std::string head = std::string("settle\nbutton ") + c.start + "\nsettle\n";
        std::string first = head, second = head, whole = head;
        for (size_t i = 0; i < c.total; ++i) {
            (i < c.before ? first : second) += moves[i] + "\nsettle\n";
            whole += moves[i] + "\nsettle\n";
        }
        // The app goes to the background and is killed there.
        first += "app-pause\n";
        second += "dump\n";
        whole += "dump\n";
        std::string common = " --date 2026-12-24 --set TutorialManager.noTutorials=true";
        fs::path data = dir / "data", other = dir / "other";
        ASSERT_EQ(Run("--script '" + Write("first.txt", first).string() + "' --data-dir '" + data.string() +
                      "' --seed 2026" + common)
                      .exitCode,
                  0)
            << Err();
        // Another launch seed: the continued game must not depend on it.
        auto continued = Run("--script '" + Write("second.txt", second).string() + "' --data-dir '" +
                             data.string() + "' --seed 99" + common);
        ASSERT_EQ(continued.exitCode, 0) << Err();
        auto uninterrupted = Run("--script '" + Write("whole.txt", whole).string() + "' --data-dir '" +
                                 other.string() + "' --seed 2026" + common);
        ASSERT_EQ(uninterrupted.exitCode, 0) << Err();
        EXPECT_EQ(continued.output, uninterrupted.output);
        if (c.total == moves.size()) {
            ASSERT_EQ(Line(continued.output, "screen"), "Fail");
            std::vector<fs::path> replays = Replays(data);
            ASSERT_EQ(replays.size(), 1u) << Err();
            auto replay = Run("--headless --replay '" + replays[0].string() + "'");
            EXPECT_EQ(replay.exitCode, 0) << Err();
            EXPECT_EQ(StateSection(replay.output, "board"), StateSection(continued.output, "board"));
        }
        fs::remove_all(data);
        fs::remove_all(other);
    }
}

}  // namespace
