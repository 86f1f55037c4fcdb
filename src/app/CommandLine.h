// The highrise command line: reads the flags into LaunchOptions and the editor value overrides,
// and writes the help text.
#pragma once
#include <string>
#include <vector>

#include "platform/LaunchOptions.h"

namespace hr {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string message;  // the error for Action::Error

    // Parses the arguments after the program name into options (and --set into EditorValues);
    // never exits itself.
    static CommandLine Parse(const std::vector<std::string>& args, LaunchOptions& options);
    // argv[0] is the program name and is skipped.
    static CommandLine Parse(int argc, char** argv, LaunchOptions& options);
    static std::string HelpText();
    // The range --frame-time accepts, in seconds.
    static constexpr double MinFrameTime = 0.0001;
    static constexpr double MaxFrameTime = 600.0;
    static std::string VersionText();
};

}  // namespace hr
