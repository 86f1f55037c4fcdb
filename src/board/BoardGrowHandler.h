// Grows the board out of the floor, and on a reset shrinks it, clears it during the shrink, rebuilds
// the production line and grows it again, calling the caller's clear and grown callbacks.
#pragma once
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
    // Grown and still: no reset and no clip under way.
    bool IsAtRest() const { return _boardIsGrown && !_boardIsInTransition && !IsAnimating(); }

private:
    bool _boardIsGrown = false;
    bool _boardIsInTransition = false;
    bool _samePieces = false;
    OnGrowDoneCallback _onGrowDoneCallback;
    OnClearBoardCallback _onClearBoardCallback;
};

}  // namespace hr
