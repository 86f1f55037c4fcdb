// A bracket's side of the solver: finds the matching neighbour brackets, issues and answers pull
// requests, decides the bracket's merge each round and carries it out through the bracket.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "solver/PullRequest.h"
#include "solver/SolverTypes.h"

namespace hr {

class BaseLogic;
class BracketLogic;
class GroundField;

class SolverClient : public Component {
public:
    using BracketList = std::vector<BracketLogic*>;

    bool JoinedBounceAbove = true;
    bool JoinedBounceBelow = true;
    int Id = 0;
    bool WasJustPlaced = false;
    bool DidJustFall = false;
    int CoreId = -1;  // the server's rules core's bracket, while the core holds it

    BlockColor Color() const;
    int BlockCount() const;
    int BracketBaseFloorHeight() const;

    void Setup(BracketLogic* bracket, BaseLogic* building, GroundField* ground, bool wasPreset);

    // Match finding.
    void FindMatchingNeighbourBrackets();
    std::optional<BracketList> FindMatchAfterPlacement(int heightToMatch,
                                                       const BracketList& possibleBrackets);
    static std::optional<BracketList> FindMatchingCombinations(int heightToMatch,
                                                               const BracketList& possibleBrackets);
    static std::optional<BracketList> Match3Of4(int heightToMatch, const BracketList& possibleComps);
    static std::optional<BracketList> Match2Of4(int heightToMatch, const BracketList& possibleComps);
    static std::optional<BracketList> Match2Of3(int heightToMatch, const BracketList& possibleComps);
    static std::optional<BracketList> Match1OfX(int heightToMatch, const BracketList& possibleComps);

    // Negotiation.
    void IssueRequests();
    bool ReceiveRequest(const PullRequestPtr& incomingRequest);
    void AcceptRequest(const PullRequestPtr& incomingRequest, bool invalidateOld);
    bool HasValidRequest() const { return _issuedRequest && _issuedRequest->Valid; }

    // Merge.
    bool StartPlacement(BracketAnimDoneCallback placementDoneCallback);
    // A move decided by the rules core, played back: the placement's clip in the mode the core chose,
    // the start of a merge pass, and this bracket's merge in it (target: the puller's field).
    void PlayPlacement(BracketAnimMode mode, int targetRow, int targetColumn,
                       BracketAnimDoneCallback placementDoneCallback);
    void BeginMergePass();
    void SetMerge(BracketAnimMode mode, int gainedBlocks, int targetRow, int targetColumn);
    void RotateAnimationToMergeTarget();
    void EvaluateMerge();
    void EvaluateJoinedBounce(VerticalDirection direction);
    void UpdateBracketFloors();
    void UpdateBuildingFloors();
    bool ExecuteMerge(const BracketAnimDoneCallback& mergeDoneCallback);
    void PostProcessMerge();
    // The same for a caller that walks every client during one solve: the building's colour state
    // worked out once per building, and block types a walk of this solve left standing not walked again.
    void PostProcessMerge(bool multicolor, unsigned solve);
    bool FinalizeSolve();
    void Remove();
    int GetPointsValue();
    int GetChangedBuildingHeight();
    void AdjustRoofIndicatorHeight();

    // Inspection for tests and the debug text.
    BracketLogic* GetBracket() const;
    BaseLogic* GetBase() const;
    std::vector<SolverClient*> MatchingClients() const;
    const PullRequestPtr& IssuedRequest() const { return _issuedRequest; }
    const PullRequestPtr& ReceivedRequest() const { return _receivedRequest; }
    BracketAnimMode MergeMode() const { return _mergeMode; }
    int GainedBlocksCount() const { return _gainedBlocksCount; }
    bool IsSplitMerge() const { return _splitMerge; }

private:
    bool HoldsValidRequest() const { return _receivedRequest && _receivedRequest->Valid; }
    // Client of the bracket directly above or below, none at the end of the stack.
    SolverClient* Neighbour(VerticalDirection direction) const;
    // Log text is built only while the log is on: a literal as it stands, anything composed by
    // the callable that returns it.
    void Log(const char* text) const {
        if (SolverDebugEnabled()) Debug::Log(text);
    }
    template <class Text>
    void Log(Text&& text) const {
        if (SolverDebugEnabled()) Debug::Log(text());
    }
    std::string Prefix() const;

    Ref<BaseLogic> _base;
    Ref<BracketLogic> _bracket;
    std::array<Ref<GroundField>, 4> _neighbourGrounds;
    std::vector<Ref<SolverClient>> _matchingBracketSolvers;
    std::vector<Ref<BracketLogic>> _neighbourBrackets;
    PullRequestPtr _receivedRequest;
    PullRequestPtr _issuedRequest;
    bool _splitMerge = false;
    // The field of the bracket this one merges into.
    int _targetRow = -1;
    int _targetColumn = -1;
    BracketAnimMode _mergeMode = BracketAnimMode::SimplePlacement;
    int _gainedBlocksCount = 0;
};

}  // namespace hr
