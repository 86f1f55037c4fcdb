// Fuzz target for every reader of preset text: the lenient line reader, the document reader, the
// writer and the strict check. Besides not crashing, a text the strict check accepts must read to one
// preset per line, and each of those presets must write back a line the check accepts again.
// Built by fuzz/CMakeLists.txt: `make fuzz` runs it, the corpus replays in every test run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Log.h"
#include "production/BuildingPreset.h"
#include "records/PersistenceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = [] {
        hr::Debug::SetEchoToStderr(false);
        return true;
    }();
    (void)muted;
    std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<hr::BuildingPreset> presets = hr::BuildingPreset::ReadDocument(text);
    for (hr::BuildingPreset& preset : presets) {
        for (int i = 0; i < preset.BracketCount(); ++i) preset.GetNextBracket();
        (void)preset.GetSpecifiedColors();
        (void)preset.AsString();
    }

    if (!hr::PersistenceManager::IsValidPresetsString(text)) return 0;
    std::size_t lines = hr::BuildingPreset::Split(text, '\n').size();
    if (presets.size() != lines) __builtin_trap();
    for (const hr::BuildingPreset& preset : presets) {
        std::string written = preset.AsString();
        if (written.empty()) {
            if (!preset.isSmartBomb) __builtin_trap();
            continue;
        }
        written.pop_back();  // the writer's line feed
        if (!hr::PersistenceManager::IsValidPresetsString(written)) __builtin_trap();
        hr::BuildingPreset reread(written);
        if (reread.AsString() != preset.AsString()) __builtin_trap();
    }
    return 0;
}
