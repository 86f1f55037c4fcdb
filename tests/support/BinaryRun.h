// Running the real highrise binary from a test: its exit code and output, and the sections of the
// state blocks it printed.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace hr::test_support {

struct BinaryRun {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command and collects what it writes to stdout.
inline BinaryRun RunCommand(const std::string& command) {
    BinaryRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The lines of one section ("board", "production") of the first state block in the text.
inline std::vector<std::string> StateSection(const std::string& dump, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "end" && inside) break;
        if (line == "board" || line == "production" || line == "end") {
            inside = line == name;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

}  // namespace hr::test_support
