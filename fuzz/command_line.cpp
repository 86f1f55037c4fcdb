// Fuzz target for the command line: the input is the argument list, one argument a line. Parsing never
// exits or throws; an error always has a message; an accepted run has a usable frame time and size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = [] {
        hr::Debug::SetEchoToStderr(false);
        return true;
    }();
    (void)muted;
    std::vector<std::string> args{"highrise"};
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // --set keeps its overrides for the scene to come; each input starts without them.
    hr::EditorValues::Instance().ClearOverrides();
    hr::LaunchOptions options;
    hr::CommandLine cl = hr::CommandLine::Parse(args, options);
    if (cl.action == hr::CommandLine::Action::Error && cl.message.empty()) __builtin_trap();
    if (cl.action == hr::CommandLine::Action::Run) {
        if (!std::isfinite(options.frameTime) || options.frameTime <= 0) __builtin_trap();
        if (options.width < 0 || options.height < 0) __builtin_trap();
    }
    return 0;
}
