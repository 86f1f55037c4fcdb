// `highrise --simulate GAMES`: whole games on the rules core alone, no scene and no frames, played by
// a bot, with a balance report for puzzle designers on stdout.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

namespace hr {

struct SimulationOptions {
    std::uint64_t games = 1;
    std::uint64_t seed = 0;  // game i plays with seed + i
    std::string bot = "random";
};

// Returns the process exit code: 0, or 2 when the preset file cannot be read.
int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hr
