// Fuzz target for the saved-game restore: the input is a saved board string and a saved production
// string (split at the first line "--", an optional third part the saved points), stored as a valid
// saved game; the real game then starts from it. The start must settle and leave a sound board.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/TextAssets.h"
#include "production/BuildingPreset.h"
#include "records/PersistenceManager.h"
#include "rules/Random.h"
#include "soak/BoardAudit.h"

namespace {

// The part of text before the next "--" line (without its line feed), moving pos past it.
std::string NextPart(const std::string& text, std::size_t& pos) {
    std::size_t sep = text.find("\n--\n", pos);
    std::size_t end = sep == std::string::npos ? text.size() : sep;
    std::string part = text.substr(pos, end - pos);
    pos = sep == std::string::npos ? text.size() : sep + 4;
    return part;
}

// The board lines as the game writes them, when the saved board is one the restore must show as it
// stands: well formed, every line a placed building of named colours, fields in id order.
std::optional<std::vector<std::string>> ExpectedBoard(const std::string& board,
                                                      const std::string& production) {
    if (!hr::PersistenceManager::IsValidPresetsString(board) ||
        !hr::PersistenceManager::IsValidPresetsString(production))
        return std::nullopt;
    std::vector<std::string> lines;
    int lastId = 0;
    for (const std::string& line : hr::BuildingPreset::Split(board, '\n')) {
        hr::BuildingPreset preset(line);
        if (preset.isSmartBomb || !preset.DoPlace) return std::nullopt;
        for (int i = 0; i < preset.BracketCount(); ++i)
            if (preset.GetBracket(i)->Color == hr::BlockColor::Any) return std::nullopt;
        int id = 5 * (preset.GridX - 1) + preset.GridY;
        if (id <= lastId) return std::nullopt;
        lastId = id;
        std::string written = preset.AsString();
        if (!written.empty() && written.back() == '\n') written.pop_back();
        lines.push_back(written);
    }
    return lines;
}

int Points(const std::string& text) {
    long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(v > 1000000000L ? 1000000000L : v < -1000000000L ? -1000000000L : v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer runs stay quiet; the corpus replay says what each input restored.
    static const bool muted = std::getenv("HIGHRISE_FUZZ_QUIET") != nullptr;
    static const bool once = [] {
        hr::Debug::SetEchoToStderr(false);
        hr::TextAssets::Rescan();
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    std::string board = NextPart(text, pos);
    std::string production = NextPart(text, pos);
    std::string points = NextPart(text, pos);

    std::optional<std::vector<std::string>> expected = ExpectedBoard(board, production);

    hr::SettingsStore* store = hr::SettingsStore::Instance();
    store->DeleteAll();
    store->SetInt(hr::PersistenceManager::ValidKey, 1);
    store->SetString(hr::PersistenceManager::BoardKey, board);
    store->SetString(hr::PersistenceManager::ProductionKey, production);
    store->SetInt(hr::PersistenceManager::CurrentPointsKey, Points(points));
    store->SetInt(hr::PersistenceManager::IntervalPointsKey, Points(points) / 2);
    hr::Random::Seed(1);
    hr::Input::Reset();
    hr::Input::SetScreenSize(1080, 1920);

    {
        hr::Scene scene;
        hr::RegisterScenes(scene);
        scene.LoadSceneNow("Start");
        // Start-up grows the board 1.2 s in; a restored board never starts a solve on its own.
        bool settled = false;
        for (int frame = 0; frame < 600 && !settled; ++frame) {
            hr::Input::BeginFrame();
            scene.Frame(0.1f);
            settled = frame > 2 && hr::ScriptHooks::Unsettled().empty();
        }
        if (!settled) {
            std::fprintf(stderr, "saved_game: start-up never settled:");
            for (const std::string& name : hr::ScriptHooks::Unsettled())
                std::fprintf(stderr, " %s", name.c_str());
            std::fprintf(stderr, "\n");
            std::abort();
        }
        std::vector<std::string> faults = hr::soak::AuditBoard(scene);
        if (!faults.empty()) {
            for (const std::string& f : faults) std::fprintf(stderr, "saved_game: %s\n", f.c_str());
            std::abort();
        }
        if (expected && hr::ScriptHooks::Section("board") != *expected) {
            std::fprintf(stderr, "saved_game: the restored board differs from the saved one\n");
            for (const std::string& line : hr::ScriptHooks::Section("board"))
                std::fprintf(stderr, "  shown %s\n", line.c_str());
            std::abort();
        }
        if (expected && !muted)
            std::fprintf(stderr, "saved_game: %zu buildings restored as saved\n", expected->size());
    }
    hr::ScriptHooks::Clear();
    return 0;
}
