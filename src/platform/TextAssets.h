// Text data shipped with the game (preset and tutorial files) and the player's own (scripts, preset
// files), read as whole texts within a size limit, and the helpers the readers of those texts use.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hr {

class TextAssets {
public:
    // The text of an asset by its name relative to the assets folder ("presets/standard.txt");
    // none, with a log line naming it, when it is missing or unreadable.
    static std::optional<std::string> Read(const std::string& name);
    // The text of a file at any path (--preset-file); none with a log line when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    static bool Exists(const std::string& name);
    // What is read of one file at most; the rest is cut with a log line, at a line end.
    static constexpr size_t MaxBytes = 16u << 20;
    static constexpr size_t MaxLines = 100000;

    // The assets folder: --assets DIR, else next to the binary (../share/games/highrise or ./assets),
    // else the install prefix, else the source tree. Empty when none of them exists.
    static std::string Folder();
    // Candidate folders in the order they are tried.
    static std::vector<std::string> Candidates();
    // Forgets the folder found so far (after --assets changed, in tests).
    static void Rescan();
};

// Outside text made fit for a log line or an error message: at most maxBytes of it, control bytes,
// escape sequences and bytes past ASCII written as \xNN, and the length said when it was cut.
std::string Printable(const std::string& text, size_t maxBytes = 200);

// True when text is one or more ASCII decimal digits and nothing else (the pattern "^\d+$").
bool IsDigits(const std::string& text);

}  // namespace hr
