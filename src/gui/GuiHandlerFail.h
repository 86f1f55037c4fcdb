// The game-over screen: the result (a new best is celebrated), share, replay and quit to the title.
// The session closed at game over.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace hr {

class UiText;

class GuiHandlerFail : public Component {
public:
    static GuiHandlerFail* Instance;
    static constexpr const char* UndoNote = "UNDO USED: NO HIGH SCORE OR LEADERBOARD";
    // The only way a game ends.
    static constexpr const char* ReasonText = "THE BOARD IS FULL";
    Ref<UiText> headingText;
    Ref<GameObject> newBestRibbon;

    void Awake() override;
    void OnDestroy() override;

    void OnShare();
    void OnReplay();
    void OnQuit();
    // A game that beat the best score is celebrated on the card.
    void ShowResult(bool newBest);
    // Plays the game that just ended again, move by move.
    void OnWatch();

    // Where the score card went, shown under the buttons.
    Ref<UiText> shareStatusText;
};

}  // namespace hr
