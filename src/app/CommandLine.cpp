// Flag parsing with a clear message for every bad argument.
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "platform/EditorValues.h"
#include "platform/TextAssets.h"
#include "records/DailyCity.h"

namespace hr {
namespace {
// Turns the argument list into LaunchOptions and builds the help text, both from one flag table.
// The table decides whether a name is known and whether it takes a value; a chain of branches in
// Parse then checks that value and stores it. Parsing runs left to right and ends at the first bad
// argument, or at a help or version request. Rules that join several flags wait until the whole
// list is read. Options are written along the way, so after an error those set by earlier flags
// remain.
struct Flag {
    const char* name;
    const char* argument;  // nullptr for a switch
    const char* help;
};

// A new flag needs an entry here and a branch in Parse. With the entry alone it would be accepted
// and shown in the help, yet do nothing.
const Flag kFlags[] = {
    {"--headless", nullptr, "no window, no audio device; fixed frame time"},
    {"--frame-time", "S",
     "fixed frame duration in headless runs, 0.0001 to 600 (default 1/60); large values fast-forward"},
    {"--script", "FILE", "run the commands of FILE, then exit; implies --headless unless --window"},
    {"--window", nullptr, "with --script: show a real window while the script runs"},
    {"--data-dir", "DIR",
     "folder of the settings store, created if missing (default: the per-user data folder)"},
    {"--assets", "DIR", "folder of the game's text assets (default: found next to the binary)"},
    {"--seed", "N", "seed of the random source (default: from the clock)"},
    {"--preset-file", "FILE", "use FILE as the only preset file of standard games"},
    {"--set", "NAME.FIELD=VALUE", "override an editor value (repeatable); the names are listed below"},
    {"--size", "WxH", "screen size in pixels (window default 540x960, headless default 1080x1920)"},
    {"--screenshot", "FILE", "write the last rendered frame as PNG when the run ends (needs a renderer)"},
    {"--audio-wav", "FILE", "headless: write the mixed audio of the run to FILE"},
    {"--simulate", "GAMES", "play GAMES whole games on the rules alone and print a balance report"},
    {"--bot", "random|greedy", "the player of --simulate (default random)"},
    {"--replay", "FILE",
     "play a recorded game back (window, or headless with --headless); exit 2 if refused"},
    {"--date", "YYYY-MM-DD", "the day of the daily city (default: today in UTC)"},
    {"--help", nullptr, "show this text"},
    {"--version", nullptr, "show the version"},
};

// Matches the whole name exactly, without abbreviations. The result points into the static table,
// so it stays valid; nullptr means unknown.
const Flag* FindFlag(const std::string& name) {
    for (const auto& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

// Accepts plain decimal digits only and leaves out untouched on failure. The digits are checked by
// hand because strtoull would also take leading spaces and a sign, and would wrap "-1" to a huge
// number.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. A 20-digit number above it
    // passes here and is caught by errno below.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" fails because "20x30"
// is not all digits. Both outputs are written only after both halves pass.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
    constexpr std::uint64_t kMax = 16384;
    // Checked while still 64 bits wide, so the casts to int below cannot lose anything.
    if (a == 0 || b == 0 || a > kMax || b > kMax) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

CommandLine Fail(std::string message) {
    CommandLine r;
    r.action = CommandLine::Action::Error;
    r.message = std::move(message);
    return r;
}
}  // namespace

// Skips argv[0] and passes the rest on; with no further arguments the list is empty and the result
// is a plain Run.
CommandLine CommandLine::Parse(int argc, char** argv, LaunchOptions& options) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, options);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args, LaunchOptions& options) {
    // Kept apart from options.headless, which a script also switches on: only a typed --headless
    // may contradict --window.
    bool explicitHeadless = false;
    bool botGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Accept --flag=value as well as --flag value.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Only the first equals sign splits, so "--set=NAME.FIELD=VALUE" gives the name
            // "--set" and the value "NAME.FIELD=VALUE".
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Flag* flag = FindFlag(name);
        if (!flag) return Fail("unknown argument '" + Printable(args[i]) + "' (see --help)");
        if (flag->argument && !inlineValue) {
            if (i + 1 >= args.size()) return Fail(name + " needs " + flag->argument);
            // Moves i onto the value so that the loop does not read it again as a flag. An inline
            // value may be empty, as in "--script=", which is why the branches below test for that
            // themselves.
            value = args[++i];
        } else if (!flag->argument && inlineValue) {
            return Fail(name + " takes no value");
        }
        // Returns at once, so a mistake after --help goes unnoticed while one before it is still
        // reported.
        if (name == "--help") {
            CommandLine r;
            r.action = Action::Help;
            return r;
        } else if (name == "--version") {
            CommandLine r;
            r.action = Action::Version;
            return r;
        } else if (name == "--headless") {
            explicitHeadless = true;
        } else if (name == "--window") {
            options.window = true;
        } else if (name == "--frame-time") {
            char* end = nullptr;
            errno = 0;
            // strtod also reads "nan" and "inf", hence the finite test. The end pointer refuses
            // trailing text such as "1s", but for an empty value it already stands on the
            // terminator, so emptiness needs its own test.
            double s = std::strtod(value.c_str(), &end);
            // Below a ten-thousandth of a second a settle would take for ever to reach its 600 s.
            if (value.empty() || errno != 0 || *end != '\0' || !std::isfinite(s) || s < MinFrameTime ||
                s > MaxFrameTime)
                return Fail("--frame-time needs a number of seconds from 0.0001 to 600, got '" +
                            Printable(value) + "'");
            options.frameTime = s;
        } else if (name == "--script") {
            if (value.empty()) return Fail("--script needs FILE");
            options.scriptFile = value;
        } else if (name == "--data-dir") {
            if (value.empty()) return Fail("--data-dir needs DIR");
            options.dataDir = value;
        } else if (name == "--assets") {
            // With an error code the query answers false on a file system error instead of
            // throwing.
            std::error_code ec;
            if (value.empty() || !std::filesystem::is_directory(value, ec))
                return Fail("--assets: '" + Printable(value) + "' is not a folder");
            options.assetsDir = value;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseUnsigned(value, seed))
                return Fail("--seed needs a whole number from 0, got '" + Printable(value) + "'");
            // Zero is a valid seed and differs from no seed, which makes the program take one from
            // the clock.
            options.seed = seed;
        } else if (name == "--preset-file") {
            std::error_code ec;
            if (value.empty() || !std::filesystem::is_regular_file(value, ec))
                return Fail("--preset-file: cannot read '" + Printable(value) + "'");
            options.presetFile = value;
        } else if (name == "--set") {
            std::string error;
            // Goes straight into the shared registry rather than into options, and the registry
            // supplies the reason for a refusal.
            if (!EditorValues::Instance().AddOverride(value, error)) return Fail("--set: " + error);
        } else if (name == "--size") {
            if (!ParseSize(value, options.width, options.height))
                return Fail("--size needs WxH with both from 1 to 16384, got '" + Printable(value) + "'");
        } else if (name == "--screenshot") {
            if (value.empty()) return Fail("--screenshot needs FILE");
            options.screenshotFile = value;
        } else if (name == "--simulate") {
            std::uint64_t games = 0;
            // Zero is refused because simulateGames == 0 stands for no simulation in the checks
            // below and at start-up.
            if (!ParseUnsigned(value, games) || games == 0 || games > 1000000000u)
                return Fail("--simulate needs a number of games from 1 to 1000000000, got '" + value + "'");
            options.simulateGames = games;
        } else if (name == "--bot") {
            if (value != "random" && value != "greedy")
                return Fail("--bot needs random or greedy, got '" + value + "'");
            options.bot = value;
            botGiven = true;
        } else if (name == "--replay") {
            std::error_code ec;
            if (value.empty() || !std::filesystem::is_regular_file(value, ec))
                return Fail("--replay: cannot read '" + value + "'");
            options.replayFile = value;
        } else if (name == "--date") {
            if (!DailyCity::IsValidDate(value))
                return Fail("--date needs a day YYYY-MM-DD from 1970-01-01 to 9999-12-31, got '" + value +
                            "'");
            options.date = value;
        } else if (name == "--audio-wav") {
            if (value.empty()) return Fail("--audio-wav needs FILE");
            options.audioWavFile = value;
        }
    }
    // These checks follow the loop so that the order of the flags does not matter.
    if (explicitHeadless && options.window) return Fail("--headless and --window contradict each other");
    if (botGiven && options.simulateGames == 0) return Fail("--bot needs --simulate");
    if (options.simulateGames > 0 && !options.scriptFile.empty())
        return Fail("--simulate plays on the rules alone and runs no script");
    if (!options.replayFile.empty() && !options.scriptFile.empty())
        return Fail("--replay and --script cannot run together");
    // Cleared only after the contradiction check above, so --headless with --window is refused
    // even without a script.
    if (options.window && options.scriptFile.empty())
        options.window = false;  // a window is the default anyway
    // A script alone runs headless, a script with --window gets a window, and a run with neither a
    // script nor --headless gets one too.
    options.headless = explicitHeadless || (!options.scriptFile.empty() && !options.window);
    // Has to follow the line that derives headless: --script with --audio-wav is accepted because
    // the script already implies a headless run.
    if (!options.audioWavFile.empty() && !options.headless) return Fail("--audio-wav needs a headless run");
    return CommandLine{};
}

std::string CommandLine::VersionText() {
    return std::string("highrise ") + HIGHRISE_VERSION + "\n";
}

// The flag and editor value lists are generated, but the script commands and exit codes are fixed
// text that must be kept in step with the script runner by hand.
std::string CommandLine::HelpText() {
    std::string out =
        "Usage: highrise [options]\n"
        "Highrise, a 3D merge-puzzle game. Without options it opens a window and plays.\n\nOptions:\n";
    for (const auto& f : kFlags) {
        std::string left = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : "");
        // Pads the left column to 30 characters: "  --headless" has 12 and gets 18 spaces.
        // Anything that fills the column gets two spaces instead, so the help never runs into it.
        if (left.size() < 30)
            left.resize(30, ' ');
        else
            left += "  ";
        out += left + f.help + "\n";
    }
    out +=
        "\nScript commands (one a line, # starts a comment):\n"
        "  frames N | seconds S | settle | button NAME | place R C | tap X Y | drag X Y DX DY\n"
        "  app-pause | app-resume | quit | dump | hover R C\n"
        "\nExit codes: 0 done, 1 the game failed, 2 bad arguments or script line, 3 settle timed out,\n"
        "4 a place on an empty field the pointer could not reach.\n";
    const auto& registry = EditorValues::Instance();
    auto names = registry.KnownNames();
    out += "\nEditor values for --set (enumerations take the name or the number):\n";
    if (names.empty()) out += "  (none)\n";
    for (const auto& n : names) {
        const EditorValues::Field* f = registry.Find(n);
        if (!f) continue;
        out += "  " + n + " (" + f->type + ", default " + registry.DefaultText(*f) + ")  " + f->description +
               "\n";
    }
    return out;
}

}  // namespace hr
