// Script reading and the commands' effect on frames, pointer and app notifications.
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScriptHooks.h"
#include "platform/TextAssets.h"

namespace hr {
namespace {
// Turns script text into a list of checked commands, then plays them in order against a
// ScriptHost. Parse splits each line with Tokens, checks names and numbers, and keeps no commands
// if a line is bad, so Run only meets arguments in range. Run moves the game on through the host's
// frames, handing pointer input over as a callback for that frame, and reaches buttons, fields,
// camera and state text through ScriptHooks. A quit request is looked at before each command, and
// the result of Run is the exit code.
std::vector<std::string> Tokens(const std::string& line) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts the line wherever
    // it stands, so no argument can contain one.
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Accepts a token only if all of it is a decimal number within lo and hi, both included; out keeps
// its old value on failure.
bool ReadInt(const std::string& t, long long lo, long long hi, long long& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // errno catches numbers too large for long long, and the end check catches trailing text:
    // "12x" stops at 'x' and is refused.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadNumber(const std::string& t, double lo, double hi, double& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod also reads "nan" and "inf". NaN would pass both range comparisons, as each is false
    // for it, so the isfinite test has to stay.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

constexpr long long kMaxFrames = 1000000000LL;
constexpr double kMaxSeconds = 1.0e6;
constexpr double kMaxPixels = 1.0e6;
}  // namespace

// The names a script may use with the button command. Parse checks against this list, so a
// misspelled name stops the script before its first frame, while a listed button that is not on
// screen is only logged by Run.
const std::vector<std::string>& ScriptRunner::ButtonNames() {
    static const std::vector<std::string> names = {
        "start",          "options", "credits",     "credits-back", "tutorial",      "pause",
        "resume",         "replay",  "quit",        "share",        "theme-next",    "theme-previous",
        "sound",          "music",   "double-tap",  "debug",        "tutorial-next", "tutorial-skip",
        "leaderboard",    "daily",   "statistics",  "watch",        "undo",          "undo-option",
        "preview-option", "rumble",  "focus-pause", "quit-no"};
    return names;
}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    auto text = TextAssets::ReadFile(path);
    if (!text) {
        error = "cannot read script '" + Printable(path) + "'";
        return false;
    }
    if (!Parse(*text, error)) {
        // Parse's message begins with the line number, so the result reads like "path:3: settle
        // takes no arguments: 'settle 1'".
        error = path + ":" + error;
        return false;
    }
    return true;
}

// Replaces the commands of any earlier script. Text with only blank lines and comments is valid
// and gives an empty list.
bool ScriptRunner::Parse(const std::string& text, std::string& error) {
    _commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline removes only the '\n', so a file with Windows line ends leaves a '\r'. Tokens
        // would skip it, but the error message quotes raw.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto t = Tokens(raw);
        // Skipped lines have already been counted, so reported line numbers match the file.
        if (t.empty()) continue;
        // Fills error and drops the commands read so far; it returns false so that a branch can
        // end with "return bad(...)".
        auto bad = [&](const std::string& why) {
            error = std::to_string(lineNumber) + ": " + why + ": '" + Printable(raw) + "'";
            _commands.clear();
            return false;
        };
        // t[0] is the command itself, hence n + 1. Test this before reading t[1] or later: the ||
        // chains below rely on it to stay inside the vector.
        auto wantArgs = [&](size_t n) { return t.size() == n + 1; };
        Command c;
        c.line = lineNumber;
        const std::string& cmd = t[0];
        if (cmd == "frames") {
            if (!wantArgs(1) || !ReadInt(t[1], 0, kMaxFrames, c.count))
                return bad("frames needs a whole number from 0 to " + std::to_string(kMaxFrames));
            c.kind = Command::Kind::Frames;
        } else if (cmd == "seconds") {
            if (!wantArgs(1) || !ReadNumber(t[1], 0.0, kMaxSeconds, c.seconds))
                return bad("seconds needs a number of seconds from 0 to 1000000");
            c.kind = Command::Kind::Seconds;
        } else if (cmd == "settle") {
            if (!wantArgs(0)) return bad("settle takes no arguments");
            c.kind = Command::Kind::Settle;
        } else if (cmd == "button") {
            if (!wantArgs(1)) return bad("button needs one NAME");
            const auto& names = ButtonNames();
            if (std::find(names.begin(), names.end(), t[1]) == names.end()) {
                std::string list;
                for (const auto& n : names) list += " " + n;
                return bad("unknown button '" + Printable(t[1]) + "' (buttons:" + list + ")");
            }
            c.kind = Command::Kind::Button;
            c.name = t[1];
        } else if (cmd == "place" || cmd == "hover") {
            long long r = 0, col = 0;
            if (!wantArgs(2) || !ReadInt(t[1], 1, 5, r) || !ReadInt(t[2], 1, 5, col))
                return bad(cmd + " needs a row and a column, each from 1 to 5");
            c.kind = cmd == "place" ? Command::Kind::Place : Command::Kind::Hover;
            c.row = static_cast<int>(r);
            c.column = static_cast<int>(col);
        } else if (cmd == "tap" || cmd == "drag") {
            size_t n = cmd == "tap" ? 2 : 4;
            // A tap fills only the first two values; the zeros left in the others give it a delta
            // of (0, 0).
            double v[4] = {};
            bool ok = wantArgs(n);
            for (size_t i = 0; ok && i < n; ++i) ok = ReadNumber(t[i + 1], -kMaxPixels, kMaxPixels, v[i]);
            if (!ok) return bad(cmd == "tap" ? "tap needs X Y in pixels" : "drag needs X Y DX DY in pixels");
            c.kind = cmd == "tap" ? Command::Kind::Tap : Command::Kind::Drag;
            c.point = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            c.delta = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        } else if (cmd == "app-pause" || cmd == "app-resume" || cmd == "quit" || cmd == "dump") {
            if (!wantArgs(0)) return bad(cmd + " takes no arguments");
            c.kind = cmd == "app-pause"    ? Command::Kind::AppPause
                     : cmd == "app-resume" ? Command::Kind::AppResume
                     : cmd == "quit"       ? Command::Kind::Quit
                                           : Command::Kind::Dump;
        } else if (cmd == "live") {
            if (!wantArgs(1) || !ReadNumber(t[1], 0.0, kMaxSeconds, c.seconds))
                return bad("live needs a number of seconds from 0 to 1000000");
            c.kind = Command::Kind::Live;
        } else if (cmd == "camera") {
            double v[2] = {};
            if (!wantArgs(2) || !ReadNumber(t[1], -360.0, 360.0, v[0]) ||
                !ReadNumber(t[2], -90.0, 90.0, v[1]))
                return bad("camera needs YAW from -360 to 360 and PITCH from -90 to 90, in degrees");
            c.kind = Command::Kind::Camera;
            c.yaw = static_cast<float>(v[0]);
            c.pitch = static_cast<float>(v[1]);
        } else {
            return bad("unknown command '" + Printable(cmd) + "'");
        }
        _commands.push_back(std::move(c));
    }
    return true;
}

// Press and Release each take a frame of their own, so the game sees the button held before it
// goes up. They write to Input directly, not through MouseButtonQueue, which would otherwise keep
// the two apart.
void ScriptRunner::Press(ScriptHost& host, glm::vec2 point) {
    host.StepFrame([point] {
        Input::SetMousePosition(point);
        Input::SetMouseButton(0, true);
    });
}

void ScriptRunner::Release(ScriptHost& host, glm::vec2 point) {
    host.StepFrame([point] {
        Input::SetMousePosition(point);
        Input::SetMouseButton(0, false);
    });
}

// Steps until ScriptHooks reports nothing unsettled, asking after each frame. The limit counts
// frame time, not wall time, so a slow machine does not time out sooner. A quit also ends the wait
// as Done.
int ScriptRunner::RunSettle(ScriptHost& host, const Command& c, std::ostream& out) {
    double waited = 0.0;
    double step = host.FrameTime();
    // At least one frame, so that what the previous command set in motion has begun.
    do {
        host.StepFrame({});
        waited += step;
        if (ScriptHooks::Unsettled().empty()) return Done;
        if (host.QuitRequested()) return Done;
    } while (waited < SettleLimitSeconds);
    std::string names;
    for (const auto& n : ScriptHooks::Unsettled()) names += " " + n;
    // Pushes out earlier dumps before the error line is logged.
    out.flush();
    Debug::LogError("settle (line " + std::to_string(c.line) + ") timed out after " +
                    std::to_string(static_cast<int>(SettleLimitSeconds)) + " s; not settled:" + names);
    return SettleTimeout;
}

// The plain version for hosts that do not draw on demand: every frame counts as drawn, and the
// wall time is simply the time asked for.
ScriptHost::LiveFigures ScriptHost::RunLive(double seconds) {
    LiveFigures f;
    // Multiplying the frame count avoids the rounding error a running sum would collect, and 1e-9
    // stops what is left from adding a frame: 1 s at 0.25 s gives 4 frames.
    for (; f.frames * FrameTime() < seconds - 1e-9 && !QuitRequested(); ++f.frames) StepFrame({});
    f.drawn = f.frames;
    f.wallSeconds = seconds;
    return f;
}

// Plays the parsed commands and returns Done, or the code of the settle or place that failed,
// which ends the script there.
int ScriptRunner::Run(ScriptHost& host, std::ostream& out) {
    using Kind = Command::Kind;
    for (const Command& c : _commands) {
        if (host.QuitRequested()) break;
        switch (c.kind) {
            case Kind::Frames:
                for (long long i = 0; i < c.count && !host.QuitRequested(); ++i) host.StepFrame({});
                break;
            case Kind::Seconds: {
                // Enough whole frames to cover the time; the tolerance keeps 1 s at 1/60 at 60 frames.
                double frames = std::ceil(c.seconds / host.FrameTime() - 1e-6);
                for (long long i = 0; i < static_cast<long long>(frames) && !host.QuitRequested(); ++i)
                    host.StepFrame({});
                break;
            }
            case Kind::Settle:
                // A settle cut short by a quit returns Done too; the check at the top of the loop
                // then ends the script.
                if (int code = RunSettle(host, c, out); code != Done) return code;
                break;
            case Kind::Button:
                // No frame is stepped here, so game time moves on only with a later command that
                // steps frames.
                if (!ScriptHooks::PressButton(c.name))
                    Debug::Log("Script line " + std::to_string(c.line) + ": button '" + c.name +
                               "' is not shown; ignored");
                break;
            case Kind::Place:
            case Kind::Hover: {
                glm::vec2 screen(0.0f);
                ScriptHooks::PlaceAim aim = ScriptHooks::AimPlace(c.row, c.column, screen);
                // A missing field is only logged, for place and hover alike, and the script goes
                // on.
                if (aim == ScriptHooks::PlaceAim::NoField) {
                    Debug::Log("Script line " + std::to_string(c.line) + ": no field at row " +
                               std::to_string(c.row) + ", column " + std::to_string(c.column) + "; ignored");
                    break;
                }
                if (aim == ScriptHooks::PlaceAim::Unreachable) {
                    out.flush();
                    // A hover only rests the pointer: a field it cannot reach is skipped.
                    if (c.kind == Kind::Hover) {
                        Debug::Log("Script line " + std::to_string(c.line) + ": the field at row " +
                                   std::to_string(c.row) + ", column " + std::to_string(c.column) +
                                   " cannot be reached by the pointer; ignored");
                        break;
                    }
                    Debug::LogError("place (line " + std::to_string(c.line) + "): the empty field at row " +
                                    std::to_string(c.row) + ", column " + std::to_string(c.column) +
                                    " cannot be reached by the pointer");
                    return PlaceUnreachable;
                }
                if (c.kind == Kind::Place) {
                    Press(host, screen);
                    Release(host, screen);
                    break;
                }
                // The pointer stays there: one frame to highlight the field, one for what follows it.
                for (int i = 0; i < 2; ++i) host.StepFrame([screen] { Input::SetMousePosition(screen); });
                break;
            }
            case Kind::Tap:
                Press(host, c.point);
                Release(host, c.point);
                break;
            case Kind::Drag: {
                Press(host, c.point);
                for (int i = 1; i <= DragFrames; ++i) {
                    // Press already held the start point, so i begins at 1. Halfway through
                    // DragFrames, a delta of (80, 0) puts the pointer 40 pixels to the right; the
                    // last step lands on the end point, where Release lets go.
                    glm::vec2 p = c.point + c.delta * (static_cast<float>(i) / DragFrames);
                    host.StepFrame([p] { Input::SetMousePosition(p); });
                }
                Release(host, c.point + c.delta);
                break;
            }
            case Kind::AppPause:
                host.AppPause(true);
                break;
            case Kind::AppResume:
                host.AppPause(false);
                break;
            case Kind::Quit:
                host.AppQuit();
                // Returning here skips the commands after quit and the AppQuit call below the
                // loop, so the host is told once.
                return Done;
            case Kind::Camera:
                if (!ScriptHooks::TurnCamera(c.yaw, c.pitch))
                    Debug::Log("Script line " + std::to_string(c.line) + ": no camera to turn; ignored");
                break;
            case Kind::Dump:
                out << StateBlock();
                out.flush();
                break;
            case Kind::Live: {
                ScriptHost::LiveFigures f = host.RunLive(c.seconds);
                char line[160];
                std::snprintf(line, sizeof line, "live %.3f s: %lld frames, %lld drawn, cpu %.3f s\n",
                              f.wallSeconds, f.frames, f.drawn, f.cpuSeconds);
                out << line;
                out.flush();
                break;
            }
        }
    }
    // Reached when the quit was requested during a frame or another command rather than by the
    // script's own quit.
    if (host.QuitRequested()) host.AppQuit();
    return Done;
}

// Builds the text that dump prints: "key value" lines in a fixed order, then the two sections,
// each with its name on a line of its own.
std::string ScriptRunner::StateBlock() {
    std::string s;
    auto line = [&](const char* key, const char* fallback) {
        s += std::string(key) + " " + ScriptHooks::Line(key, fallback) + "\n";
    };
    line("mode", "Standard");
    line("screen", "None");
    line("theme", "BRIGHT DAY");
    line("options", "sound 1 music 1 doubletap 0 undo 0 preview 1 rumble 1 focuspause 1");
    line("paused", "0");
    line("solving", "0");
    line("bomb", "0");
    line("points", "0 0");
    line("highscore", "0");
    line("daily", "0");
    line("undo", "0");
    line("preview", "-");
    // A section without lines still prints its name.
    for (const char* section : {"board", "production"}) {
        s += std::string(section) + "\n";
        for (const auto& l : ScriptHooks::Section(section)) s += l + "\n";
    }
    // Marks the end of the block, so a reader can tell several dumps in one output apart.
    s += "end\n";
    return s;
}

}  // namespace hr
