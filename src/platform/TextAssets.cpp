// Finding the assets folder and reading whole text files.
#include "platform/TextAssets.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/LaunchOptions.h"
#include "platform/Log.h"

namespace hr {
namespace fs = std::filesystem;
namespace {
std::optional<std::string>& Cached() {
    static std::optional<std::string> folder;
    return folder;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::string> Slurp(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte past the limit shows whether there was more; no more than the file is allocated.
    std::uintmax_t size = fs::file_size(path, ec);
    std::string text(ec ? TextAssets::MaxBytes + 1 : std::min<std::uintmax_t>(size, TextAssets::MaxBytes) + 1,
                     '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<size_t>(in.gcount()));
    std::string name = Printable(path.string());
    if (text.size() > TextAssets::MaxBytes) {
        text.resize(TextAssets::MaxBytes);
        // Whole lines only: half a line would read as a different line.
        size_t lastLine = text.rfind('\n');
        text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
        Debug::LogWarning("File '" + name + "' is larger than 16 MiB; only its first 16 MiB are read");
    }
    size_t lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (++lines == TextAssets::MaxLines) {
            if (at + 1 < text.size())
                Debug::LogWarning("File '" + name +
                                  "' has more than 100000 lines; only the first 100000 are read");
            text.resize(at + 1);
            break;
        }
    // A byte order mark from an editor would stick to the first word.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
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

std::string Printable(const std::string& text, size_t maxBytes) {
    std::string out;
    size_t shown = std::min(text.size(), maxBytes);
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace hr
