// Finding the assets folder and reading whole text files.
#include "platform/TextAssets.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/LaunchOptions.h"
#include "platform/Log.h"

namespace hr {
namespace fs = std::filesystem;
namespace {
// Finds the assets folder once and reads whole files from it. Folder takes the first existing
// directory among Candidates and remembers it here: an unset optional means not searched yet, an
// empty string means searched without success. Exists and Read join a name to that folder, while
// ReadFile takes its path as given. Rescan clears the memory, so the next call searches again.
std::optional<std::string>& Cached() {
    static std::optional<std::string> folder;
    return folder;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing.
    return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::string> Slurp(const fs::path& path) {
    std::error_code ec;
    // On some systems a folder opens as a stream too, so only regular files go further.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on the output stream only, so testing bad() on the input
    // lets it through as an empty text.
    if (in.bad()) return std::nullopt;
    return text.str();
}
}  // namespace

std::vector<std::string> TextAssets::Candidates() {
    std::vector<std::string> out;
    const std::string& chosen = LaunchOptions::Get().assetsDir;
    if (!chosen.empty()) {
        // An explicit folder is the only one: silently using another would hide a typo.
        out.push_back(chosen);
        return out;
    }
    // The string from SDL is the caller's to free, once the path has copied it. A binary in
    // /opt/game/bin/ gives /opt/game/share/games/highrise, then /opt/game/bin/assets; a null base
    // skips both.
    if (char* base = SDL_GetBasePath()) {
        fs::path bin(base);
        SDL_free(base);
        out.push_back((bin / ".." / "share" / "games" / "highrise").lexically_normal().string());
        out.push_back((bin / "assets").lexically_normal().string());
    }
#ifdef HIGHRISE_INSTALL_ASSETS
    out.push_back(HIGHRISE_INSTALL_ASSETS);
#endif
#ifdef HIGHRISE_SOURCE_ASSETS
    out.push_back(HIGHRISE_SOURCE_ASSETS);
#endif
    return out;
}

std::string TextAssets::Folder() {
    auto& cached = Cached();
    if (!cached) {
        // Set before the search, so a failed one is remembered too and logs its error once, not on
        // every call.
        cached = std::string();
        for (const auto& dir : Candidates())
            if (IsFolder(dir)) {
                cached = dir;
                break;
            }
        if (cached->empty())
            Debug::LogError("No assets folder found (try --assets DIR)");
        else
            Debug::Log("Assets folder " + *cached);
    }
    return *cached;
}

void TextAssets::Rescan() {
    Cached().reset();
}

bool TextAssets::Exists(const std::string& name) {
    std::string folder = Folder();
    std::error_code ec;
    return !folder.empty() && !name.empty() && fs::is_regular_file(fs::path(folder) / name, ec);
}

std::optional<std::string> TextAssets::Read(const std::string& name) {
    std::string folder = Folder();
    if (name.empty()) {
        Debug::LogError("Text asset without a name requested");
        return std::nullopt;
    }
    if (!folder.empty())
        if (auto text = Slurp(fs::path(folder) / name)) return text;
    Debug::LogError("Text asset '" + name + "' not found in '" + folder + "'");
    return std::nullopt;
}

std::optional<std::string> TextAssets::ReadFile(const std::string& path) {
    if (auto text = Slurp(path)) return text;
    Debug::LogError("Cannot read file '" + path + "'");
    return std::nullopt;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace hr
