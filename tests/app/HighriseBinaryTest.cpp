// The real highrise binary run headless: state block on stdout, exit codes for bad input,
// and the data folder it creates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {
// One finished run of the binary. The code stays -1 unless the process exited normally, which
// keeps it apart from real exit codes, as those are not negative.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// Reads the whole file in binary mode, so PNG bytes come through unchanged. A file that cannot be
// opened gives an empty string and no error, so callers that need the file check for it first.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? "'\\''"s : std::string(1, c);
    return q + "'";
}

// Gives each test a folder of its own. The process id and the test name are both part of the path,
// so tests running in parallel do not share scripts, captured output or saves.
struct BinaryTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("highrise-bin-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an aborted run could have the same name. It
        // is emptied before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // There is one script file per test folder, so a second call overwrites the first script and a
    // returned path then reads the new text. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::string Script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Runs the binary through the shell and waits for it to end. Arguments are quoted here, but
    // env is pasted in as it is, so that it can hold several assignments; callers quote the values
    // themselves.
    RunResult Run(const std::vector<std::string>& args, const std::string& env = "") {
        std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " " + Quote(HIGHRISE_BINARY);
        for (const auto& a : args) cmd += " " + Quote(a);
        // Both streams go to files that the next run overwrites, which is why their contents are
        // copied into the result. Input comes from /dev/null, so a read from stdin ends at once
        // and cannot hang the test.
        cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
        int status = std::system(cmd.c_str());
        RunResult r;
        // The value from system is a wait status and not the exit code itself, so it has to be
        // unpacked before it can be compared with 0 or 2.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir / "out");
        r.err = Slurp(dir / "err");
        return r;
    }
};
}  // namespace

TEST_F(BinaryTest, ScriptPrintsStateBlockAndCreatesTheDataFolder) {
    // Neither data nor nested exists yet, so the binary has to create the whole chain of folders.
    fs::path data = dir / "data" / "nested";
    auto r = Run({"--script", Script("frames 10\ndump\nquit\n"), "--data-dir", data.string(), "--seed", "7"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.rfind("mode ", 0), 0u) << r.out;
    // The leading newline ties each key to the start of a line. The mode line opens the output
    // with no newline before it, so it is checked separately above.
    for (const char* key : {"\nscreen ", "\ntheme ", "\noptions sound ", "\npaused ", "\nsolving ", "\nbomb ",
                            "\npoints ", "\nhighscore ", "\nboard\n", "\nproduction\n"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_GE(r.out.size(), 4u);
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "end\n");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::exists(data / "settings.db"));
}

TEST_F(BinaryTest, SameSeedSameStateBlock) {
    std::string script = Script("seconds 3\ndump\n");
    // The two runs get separate data folders, so the second cannot start from settings or scores
    // that the first one saved.
    auto a = Run({"--script", script, "--data-dir", (dir / "a").string(), "--seed", "42"});
    auto b = Run({"--script", script, "--data-dir", (dir / "b").string(), "--seed", "42"});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(b.code, 0) << b.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST_F(BinaryTest, BadInputExitsTwoWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    std::string bad = Script("frames 2\n\n# fine so far\ndump\nbutton fly\n");
    const Case cases[] = {
        {{"--script", bad}, "5:"},
        {{"--script", (dir / "missing.txt").string()}, "missing.txt"},
        {{"--set", "Nobody.Field=1"}, "known names"},
        {{"--frame-time", "zero"}, "--frame-time"},
        {{"--what"}, "--what"},
        {{"--simulate", "0"}, "--simulate"},
        {{"--simulate", "3", "--bot", "smart"}, "--bot"},
        {{"--bot", "greedy"}, "--simulate"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing runs before the script is checked: " << r.out;
    }
}

TEST_F(BinaryTest, SimulateReportsTheSameGamesForTheSameSeed) {
    // Everything but the timing figures of the last line repeats; the last line has its fixed form.
    auto withoutTiming = [](const std::string& out) { return out.substr(0, out.rfind("simulated ")); };
    for (const char* bot : {"random", "greedy"}) {
        auto first = Run({"--simulate", "40", "--bot", bot, "--seed", "9"});
        auto second = Run({"--simulate", "40", "--bot", bot, "--seed", "9"});
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_EQ(withoutTiming(first.out), withoutTiming(second.out));
        EXPECT_NE(first.out.find("games 40\n"), std::string::npos) << first.out;
        const std::string last = first.out.substr(first.out.rfind("simulated "));
        unsigned games = 0;
        long long moves = 0, perSecond = 0, gamesPerSecond = 0;
        double seconds = 0;
        char tail = 0;
        // The count is 6 only if all five numbers and one more character were read. %c does not
        // skip white space, so tail shows that the newline follows the last figure directly.
        ASSERT_EQ(
            std::sscanf(last.c_str(), "simulated %u games, %lld moves in %lf s: %lld moves/s, %lld games/s%c",
                        &games, &moves, &seconds, &perSecond, &gamesPerSecond, &tail),
            6)
            << last;
        EXPECT_EQ(games, 40u);
        EXPECT_EQ(tail, '\n');
        EXPECT_GT(moves, 40 * 20) << "a game fills 25 fields and merges on the way";
    }
    // Equal output for equal seeds would also come from a binary that ignored the seed, so two
    // different seeds have to give different reports.
    auto other = Run({"--simulate", "40", "--seed", "10"});
    auto nine = Run({"--simulate", "40", "--seed", "9"});
    EXPECT_NE(other.out.substr(0, other.out.rfind("simulated ")),
              nine.out.substr(0, nine.out.rfind("simulated ")));
}

TEST_F(BinaryTest, HelpAndVersion) {
    auto help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--set NAME.FIELD=VALUE"), std::string::npos);
    auto version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("highrise ", 0), 0u);
}

TEST_F(BinaryTest, ScreenshotRunGetsAnOffscreenWindowAndWritesPng) {
    fs::path shot = dir / "shot.png";
    // A GL context: Mesa's drivers leak inside unloaded modules at exit.
    auto r = Run({"--script", Script("frames 3\ndump\n"), "--data-dir", (dir / "d").string(), "--size",
                  "270x480", "--screenshot", shot.string()},
                 "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nend\n"), std::string::npos);
    ASSERT_TRUE(fs::exists(shot)) << r.err;
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so four bytes are enough
    // to tell that an image was written.
    EXPECT_EQ(Slurp(shot).substr(0, 4), "\x89PNG");
}

// Where the game saves without --data-dir: an empty XDG_DATA_HOME counts as unset, and a folder that
// cannot be made is named in one error while the game still plays (it just keeps nothing).
TEST_F(BinaryTest, SaveFolderFromTheEnvironment) {
    // HOME points into the test folder, so the default save path is resolved there and the real
    // home folder of whoever runs the test stays untouched.
    fs::path home = dir / "home";
    fs::create_directories(home);
    // No folder can be made below a regular file, whatever rights the user has, so a path through
    // this file fails reliably.
    std::ofstream(dir / "plain-file") << "x";
    std::string script = Script("button start\nsettle\nplace 1 1\nsettle\ndump\nquit\n");
    std::string homeEnv = "HOME=" + Quote(home.string());

    // The assignment ends right after the equals sign, so the variable is set but empty, which
    // differs from leaving it out.
    auto empty = Run({"--script", script, "--seed", "5"}, homeEnv + " XDG_DATA_HOME=");
    EXPECT_EQ(empty.code, 0) << empty.err;
    EXPECT_TRUE(fs::exists(home / ".local/share/Highrise/highrise/settings.db")) << empty.err;
    EXPECT_EQ(empty.err.find("Cannot create the save folder"), std::string::npos) << empty.err;

    fs::path blocked = dir / "plain-file" / "data";
    auto bad =
        Run({"--script", script, "--seed", "5"}, homeEnv + " XDG_DATA_HOME=" + Quote(blocked.string()));
    EXPECT_EQ(bad.code, 0) << bad.err;
    EXPECT_NE(bad.err.find("Cannot create the save folder '" + blocked.string() + "/Highrise/highrise/'"),
              std::string::npos)
        << bad.err;
    EXPECT_NE(bad.err.find("the game runs without saving"), std::string::npos);
    EXPECT_EQ(bad.out, empty.out) << "the game plays the same without a save folder";
}
