// Text data shipped with the game (preset and tutorial files), read as whole texts, and the
// digits-only matcher the readers of those texts use.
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

    // The assets folder: --assets DIR, else next to the binary (../share/games/highrise or ./assets),
    // else the install prefix, else the source tree. Empty when none of them exists.
    static std::string Folder();
    // Candidate folders in the order they are tried.
    static std::vector<std::string> Candidates();
    // Forgets the folder found so far (after --assets changed, in tests).
    static void Rescan();
};

// True when text is one or more ASCII decimal digits and nothing else (the pattern "^\d+$").
bool IsDigits(const std::string& text);

}  // namespace hr
