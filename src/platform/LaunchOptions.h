// Options of this run, set once from the command line before the scenes are built.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hr {

struct LaunchOptions {
    bool headless = false;
    bool window = false;
    double frameTime = 1.0 / 60.0;
    std::string scriptFile;
    std::string dataDir;    // empty: the per-user data folder
    std::string assetsDir;  // empty: found next to the binary, in the install prefix or the source tree
    std::optional<std::uint64_t> seed;
    std::string presetFile;     // replaces the preset files of standard games when set
    int width = 0, height = 0;  // 0: the default of the mode
    std::string screenshotFile;
    std::string audioWavFile;
    std::uint64_t simulateGames = 0;  // --simulate: whole games on the rules alone, no frames
    std::string bot = "random";       // the player of --simulate
    std::string replayFile;           // play this recorded game back
    std::string date;                 // YYYY-MM-DD: the day of the daily city; empty: today in UTC

    static LaunchOptions& Get();
};

}  // namespace hr
