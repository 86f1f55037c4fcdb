// A saved game of a full board for the benches: 24 buildings of 12 floors (four brackets) whose
// colours never meet a neighbour's on the same floors, and one empty field so the game goes on.
#pragma once
#include <filesystem>
#include <string>

#include "platform/EditorValues.h"
#include "platform/SettingsStore.h"
#include "records/PersistenceManager.h"

namespace hr::bench {

inline std::string FullBoard() {
    const char* stacks[] = {"AAA,BBB,CCC,DDD", "DDD,AAA,BBB,CCC"};
    std::string board;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            if (r == 5 && c == 5) continue;
            if (!board.empty()) board += '\n';
            board +=
                std::string(stacks[(r + c) % 2]) + "," + std::to_string(r) + "," + std::to_string(c) + ";";
        }
    return board;
}

// The store file, ready for a host to open; the caller removes it. START continues the saved game
// (a first start would lead into the tutorial instead).
inline std::string WriteFullBoardStore(const std::string& name) {
    std::string error;
    EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error);
    std::string file = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove(file);
    SettingsStore* store = SettingsStore::OpenInstance(file);
    store->SetInt(PersistenceManager::ValidKey, 1);
    store->SetString(PersistenceManager::BoardKey, FullBoard());
    store->SetString(PersistenceManager::ProductionKey, "A;\nB;\nC;");
    SettingsStore::CloseInstance();
    return file;
}

}  // namespace hr::bench
