// Fuzz target for the script reader: any text is read or refused with a message naming a line, and an
// accepted script holds only commands whose arguments are in their documented ranges.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptRunner.h"

// Hands the raw bytes to Parse as one script and traps, which the fuzzer reports as a crash, when
// the result breaks a rule. A refusal has to leave a non-empty error. An accepted script is walked
// command by command, with the line number checked for each and the arguments according to its
// kind. The commands are only inspected here, not run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = hr::ScriptRunner::Command::Kind;
    std::string text(reinterpret_cast<const char*>(data), size);
    hr::ScriptRunner runner;
    std::string error;
    if (!runner.Parse(text, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // One more than the line feeds, so a last line without one still counts: "frames 1\nquit"
    // holds one line feed and gives 2.
    long long lines = std::count(text.begin(), text.end(), '\n') + 1;
    const auto& buttons = hr::ScriptRunner::ButtonNames();
    for (const hr::ScriptRunner::Command& c : runner.Commands()) {
        if (c.line < 1 || c.line > lines) __builtin_trap();
        switch (c.kind) {
            case Kind::Frames:
                if (c.count < 0) __builtin_trap();
                break;
            case Kind::Seconds:
                // The finite test is needed beside the sign test, because NaN < 0 is false and
                // would slip through.
                if (!std::isfinite(c.seconds) || c.seconds < 0) __builtin_trap();
                break;
            case Kind::Button:
                if (std::find(buttons.begin(), buttons.end(), c.name) == buttons.end()) __builtin_trap();
                break;
            case Kind::Place:
                if (c.row < 1 || c.row > 5 || c.column < 1 || c.column > 5) __builtin_trap();
                break;
            case Kind::Tap:
            case Kind::Drag:
                if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y) || !std::isfinite(c.delta.x) ||
                    !std::isfinite(c.delta.y))
                    __builtin_trap();
                break;
            default:
                break;
        }
    }
    return 0;
}
