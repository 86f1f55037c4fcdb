// Grows the board out of the floor, and on a reset shrinks it, clears it during the shrink, rebuilds
// the production line and grows it again, calling the caller's clear and grown callbacks.
#pragma once
#include <functional>

#include "buildings/SharedTypes.h"
#include "platform/Animation.h"
#include "platform/Component.h"

namespace hr {

class BoardGrowHandler : public Component {
public:
    static BoardGrowHandler* Instance;

    Ref<AnimationPlayer> boardAnimation;

    void Awake() override;
    void OnDestroy() override;
    void OnAnimationEvent(const std::string& name) override;

    // samePieces: the production line rebuilds the pieces it had, drawing nothing from the game's stream.
    void ResetBoard(OnClearBoardCallback onClearBoardCallback, OnGrowDoneCallback onGrowDoneCallback,
                    bool samePieces = false);
    void CollapseBoard();
    void ShrinkBoard();
    void OnClearBoard();
    void OnShrinkDone();
    void GrowBoard();
    void OnGrowDone();

    bool IsBoardGrown() const { return _boardIsGrown; }
    bool IsBoardInTransition() const { return _boardIsInTransition; }
    // A grow or shrink clip is running.
    bool IsAnimating() const;

    // Steps of the reset run by other subsystems' managers, set by them (or the scene); each is
    // skipped while empty. The two solver steps call the solver server while they are empty.
    struct ResetSteps {
        std::function<void()> resetSolver;  // solver server: forget clients and pass counters
        std::function<void()> resetTheme;   // theme choice: apply a theme chosen since the last reset
        std::function<void(bool samePieces)> resetProduction;  // production line: presets or saved board
        std::function<void()> resetFeedback;                   // feedback effects
        std::function<void()> adjustBlockVisuals;  // solver server: bring block visuals up to date
        std::function<void()> finishInitialSetup;  // game state: initial setup done
    };
    static ResetSteps Steps;

private:
    bool _boardIsGrown = false;
    bool _boardIsInTransition = false;
    bool _samePieces = false;
    OnGrowDoneCallback _onGrowDoneCallback;
    OnClearBoardCallback _onClearBoardCallback;
};

}  // namespace hr
