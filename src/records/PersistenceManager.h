// The saved running game and the strict check of preset texts that guards the saved texts and the
// preset files.
#pragma once
#include <string>

#include "platform/Component.h"

namespace hr {

class PersistenceManager : public Component {
public:
    static PersistenceManager* Instance;

    bool validateResourceFiles = true;  // check the preset files when they are read
    bool removePersistence = false;     // saving switched off: no saved game is ever valid

    void Awake() override;
    void OnDestroy() override;

    // The saved game as the production line reads it back.
    bool HasValidSavedGame() const;
    std::string GetSavedGameBoardString() const;
    std::string GetSavedProductionString() const;

    // True when the text is a well-formed preset text; the first fault found is logged.
    static bool IsValidPresetsString(const std::string& presetsString);
};

}  // namespace hr
