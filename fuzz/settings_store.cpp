// Fuzz target for the settings store opened on damaged bytes: whatever the file holds, the store
// opens (or, when SQLite does not call the file damaged, leaves it untouched), reads what it can,
// takes a write and a flush, and opens again with that write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        hr::Debug::SetEchoToStderr(false);
        std::string d =
            std::filesystem::temp_directory_path() / ("highrise-fuzz-store-" + std::to_string(::getpid()));
        return d;
    }();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = hr::SettingsStore::FileIn(dir);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        hr::SettingsStore store(path);
        // A file SQLite does not call damaged, yet cannot use, stays exactly as it was.
        if (!store.IsPersistent()) {
            std::string kept;
            if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
                char buffer[4096];
                for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) kept.append(buffer, n);
                std::fclose(f);
            }
            if (kept != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
        }
        store.GetInt("HighScore");
        store.GetString("GameBoard");
        store.SetInt("HighScore", 7);
        store.Flush();
    }
    hr::SettingsStore again(path);
    if (again.IsWritable() && again.GetInt("HighScore") != 7) __builtin_trap();
    return 0;
}
