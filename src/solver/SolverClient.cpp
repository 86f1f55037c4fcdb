// Match finding, the pull-request protocol and the per-round merge decisions of one bracket.
#include "solver/SolverClient.h"

#include <algorithm>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "rules/Board.h"
#include "rules/Decisions.h"
#include "solver/SolverServer.h"

namespace hr {

HR_EDITOR_VALUES(SolverClient) {
    v.Field("JoinedBounceAbove", &SolverClient::JoinedBounceAbove,
            "the bracket above bounces along when this one merges or bounces");
    v.Field("JoinedBounceBelow", &SolverClient::JoinedBounceBelow,
            "the bracket below bounces along when this one merges or bounces");
}

namespace {
// Block counts of brackets, for the rules' searches.
int CountsOf(const SolverClient::BracketList& brackets, std::array<int, 4>& counts) {
    const int n = static_cast<int>(std::min(brackets.size(), counts.size()));
    for (int i = 0; i < n; ++i) counts[static_cast<size_t>(i)] = brackets[static_cast<size_t>(i)]->BlockCount;
    return n;
}

std::optional<SolverClient::BracketList> Picked(const SolverClient::BracketList& comps, const int* picked,
                                                int m) {
    if (m == 0) return std::nullopt;
    SolverClient::BracketList out;
    for (int i = 0; i < m; ++i) out.push_back(comps[static_cast<size_t>(picked[i])]);
    return out;
}

std::optional<SolverClient::BracketList> Search(rules::Combination which, int height,
                                                const SolverClient::BracketList& comps) {
    std::array<int, 4> counts{}, picked{};
    const int n = CountsOf(comps, counts);
    return Picked(comps, picked.data(), rules::MatchBy(which, height, counts.data(), n, picked.data()));
}

rules::Request AsRules(const PullRequest& r) {
    rules::Request out;
    out.priority = r.Priority;
    out.valid = r.Valid;
    out.wasJustPlaced = r.WasJustPlaced;
    out.didJustFall = r.DidJustFall;
    out.didJustGrow = r.DidJustGrow;
    out.superCharge = r.superCharge;
    out.id = r.Id;
    out.row = r.Row;
    out.column = r.Column;
    return out;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

BlockColor SolverClient::Color() const {
    BracketLogic* bracket = _bracket.Get();
    return bracket ? bracket->Color : BlockColor::None;
}

int SolverClient::BlockCount() const {
    BracketLogic* bracket = _bracket.Get();
    return bracket ? bracket->BlockCount : 0;
}

int SolverClient::BracketBaseFloorHeight() const {
    BracketLogic* bracket = _bracket.Get();
    return bracket ? bracket->FloorBase : 0;
}

BracketLogic* SolverClient::GetBracket() const {
    return _bracket.Get();
}
BaseLogic* SolverClient::GetBase() const {
    return _base.Get();
}

std::vector<SolverClient*> SolverClient::MatchingClients() const {
    std::vector<SolverClient*> out;
    for (const Ref<SolverClient>& ref : _matchingBracketSolvers)
        if (SolverClient* client = ref.Get()) out.push_back(client);
    return out;
}

std::string SolverClient::Prefix() const {
    return "S" + std::to_string(Id) + " " + hr::ToString(Color()) + ": ";
}

void SolverClient::Setup(BracketLogic* bracket, BaseLogic* building, GroundField* ground, bool wasPreset) {
    _base = building;
    _bracket = bracket;
    DidJustFall = false;
    WasJustPlaced = !wasPreset;
    if (!ground) {
        Debug::LogError("SolverClient: set up without a ground field; the bracket stays out of the solver.");
        return;
    }
    _neighbourGrounds = ground->NeighbourGrounds;
    Id = ground->Id;
    _issuedRequest = std::make_shared<PullRequest>(ground->Id, ground->Row, ground->Column);
    _matchingBracketSolvers.clear();
    _neighbourBrackets.clear();
    SolverServer::Instance->RegisterSolverClient(this);
}

void SolverClient::FindMatchingNeighbourBrackets() {
    _matchingBracketSolvers.clear();
    _neighbourBrackets.clear();
    BracketLogic* own = _bracket.Get();
    if (!own) return;
    BracketList candidates;
    for (const Ref<GroundField>& slot : _neighbourGrounds) {
        GroundField* field = slot.Get();
        if (!field) continue;
        BracketLogic* neighbour = field->GetBracket(own->Color);
        // A bracket without a client cannot take part in a request.
        if (neighbour && neighbour->SolverClient && own->DoFloorsTouch(neighbour)) {
            _neighbourBrackets.emplace_back(neighbour);
            candidates.push_back(neighbour);
        }
    }
    if (candidates.empty()) return;
    std::optional<BracketList> match = FindMatchAfterPlacement(own->BlockCount, candidates);
    if (!match || match->empty()) return;
    Log([&] { return Prefix() + "Found match with " + std::to_string(match->size()) + " brackets"; });
    std::array<int, 4> counts{}, order{0, 1, 2, 3};
    const int m = CountsOf(*match, counts);
    rules::OrderMostFirst(counts.data(), order.data(), m);
    for (int i = 0; i < m; ++i)
        _matchingBracketSolvers.emplace_back(
            (*match)[static_cast<size_t>(order[static_cast<size_t>(i)])]->SolverClient.Get());
}

std::optional<SolverClient::BracketList> SolverClient::FindMatchAfterPlacement(
    int heightToMatch, const BracketList& possibleBrackets) {
    std::optional<BracketList> match = FindMatchingCombinations(heightToMatch, possibleBrackets);
    if (!match || match->empty()) return match;
    Log([&] {
        return Prefix() + "Found matches with " + std::to_string(possibleBrackets.size()) +
               " brackets and picked " + std::to_string(match->size());
    });
    // The extras, by the rules: candidates of a size the match has, or of the own size.
    std::array<int, 4> counts{}, indices{};
    const int n = CountsOf(possibleBrackets, counts);
    int m = 0;
    for (BracketLogic* picked : *match)
        for (int i = 0; i < n; ++i)
            if (possibleBrackets[static_cast<size_t>(i)] == picked) indices[static_cast<size_t>(m++)] = i;
    const int withExtras = rules::AddExtras(heightToMatch, counts.data(), n, indices.data(), m);
    for (int j = m; j < withExtras; ++j)
        match->push_back(possibleBrackets[static_cast<size_t>(indices[static_cast<size_t>(j)])]);
    return match;
}

std::optional<SolverClient::BracketList> SolverClient::FindMatchingCombinations(
    int heightToMatch, const BracketList& possibleBrackets) {
    // The whole candidate list may be longer than the rules' searches look: its sum still counts.
    int sum = 0;
    for (const BracketLogic* b : possibleBrackets) sum += b->BlockCount;
    if (sum == heightToMatch) return possibleBrackets;
    std::array<int, 4> counts{}, picked{};
    const int n = CountsOf(possibleBrackets, counts);
    if (possibleBrackets.size() > counts.size()) return std::nullopt;
    return Picked(possibleBrackets, picked.data(),
                  rules::MatchCombination(heightToMatch, counts.data(), n, picked.data()));
}

std::optional<SolverClient::BracketList> SolverClient::Match3Of4(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return Search(rules::Combination::ThreeOfFour, heightToMatch, possibleComps);
}

std::optional<SolverClient::BracketList> SolverClient::Match2Of4(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return Search(rules::Combination::TwoOfFour, heightToMatch, possibleComps);
}

std::optional<SolverClient::BracketList> SolverClient::Match2Of3(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return Search(rules::Combination::TwoOfThree, heightToMatch, possibleComps);
}

std::optional<SolverClient::BracketList> SolverClient::Match1OfX(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    for (BracketLogic* candidate : possibleComps)
        if (candidate->BlockCount == heightToMatch) return BracketList{candidate};
    return std::nullopt;
}

void SolverClient::IssueRequests() {
    if (_matchingBracketSolvers.empty() || !_issuedRequest) return;
    int own = BlockCount();
    if (HoldsValidRequest() && _receivedRequest->Priority > own) return;
    _issuedRequest->Valid = true;
    _issuedRequest->Priority = own;
    _issuedRequest->WasJustPlaced = WasJustPlaced;
    _issuedRequest->DidJustFall = DidJustFall;

    std::array<int, 4> counts{};
    int n = 0;
    for (const Ref<SolverClient>& ref : _matchingBracketSolvers) {
        if (n == static_cast<int>(counts.size())) break;
        SolverClient* client = ref.Get();
        counts[static_cast<size_t>(n++)] = client ? client->BlockCount() : 0;
    }
    const int extras = rules::SuperCharge(own, counts.data(), n);
    _issuedRequest->superCharge = extras;

    if (extras > 0) Log([&] { return Prefix() + "Supercharge: " + std::to_string(extras); });
    Log([&] {
        return Prefix() + "Issue Pull Request to " + std::to_string(_matchingBracketSolvers.size()) +
               " brackets";
    });
    // Copied: a receiver's answer must not change the list being walked.
    std::vector<Ref<SolverClient>> receivers = _matchingBracketSolvers;
    for (const Ref<SolverClient>& ref : receivers) {
        SolverClient* client = ref.Get();
        if (client && !client->ReceiveRequest(_issuedRequest)) break;
    }
}

bool SolverClient::ReceiveRequest(const PullRequestPtr& incomingRequest) {
    if (!incomingRequest) return false;
    const PullRequest& incoming = *incomingRequest;
    Log([&] { return std::string("Incoming: ") + TrueFalse(incoming.DidJustFall); });
    auto logIncoming = [&](const char* verb, const char* why) {
        Log([&] { return Prefix() + verb + " Incoming " + std::to_string(incoming.Id) + " - " + why; });
    };
    auto refuse = [&]() {
        incomingRequest->Valid = false;
        return false;
    };
    auto acceptReplacing = [&]() {
        AcceptRequest(incomingRequest, true);
        return true;
    };

    const HeightPriorityMode mode = SolverServer::Instance->HeightPriorityMode;
    const rules::Request own = _issuedRequest ? AsRules(*_issuedRequest) : rules::Request{};
    const rules::Request held = _receivedRequest ? AsRules(*_receivedRequest) : rules::Request{};
    using Row = rules::ReceiveRow;
    const Row row = rules::DecideReceive(own, _receivedRequest ? &held : nullptr, AsRules(incoming), mode);
    switch (row) {
        case Row::NoIssue:
            logIncoming("Accept", "No Issue");
            break;
        case Row::Multiple:
            logIncoming("Accept", "Multiple");
            break;
        case Row::Supercharged:
            logIncoming("Accepted", "Placed New Supercharged");
            break;
        case Row::PlacedNew:
            logIncoming("Refused", "Placed New");
            break;
        case Row::JustGrownIncoming:
            Log([&] { return Prefix() + "Parity Chain Solution"; });
            logIncoming("Refused", "Just Grown LP");
            break;
        case Row::JustGrownOwn:
            Log([&] { return Prefix() + "Parity Chain Solution"; });
            logIncoming("Accepted", "Just Grown LP");
            break;
        case Row::Parity:
            Log([&] { return Prefix() + "Parity Chain Solution"; });
            break;
        case Row::IAmSupercharged:
            Log([&] { return Prefix() + "Parity Chain Solution"; });
            logIncoming("Refused", "I am supercharged.");
            break;
        case Row::Taller:
        case Row::OtherPriority:
            break;
    }
    if (!rules::Accepts(row)) return refuse();
    if (row != Row::Multiple) return acceptReplacing();
    AcceptRequest(incomingRequest, false);
    _splitMerge = true;
    return true;
}

void SolverClient::AcceptRequest(const PullRequestPtr& incomingRequest, bool invalidateOld) {
    if (_issuedRequest) _issuedRequest->Valid = false;
    if (_receivedRequest && invalidateOld) _receivedRequest->Valid = false;
    _receivedRequest = incomingRequest;
    if (_receivedRequest) {
        _targetRow = _receivedRequest->Row;
        _targetColumn = _receivedRequest->Column;
    }
}

bool SolverClient::StartPlacement(BracketAnimDoneCallback placementDoneCallback) {
    if (!WasJustPlaced) return false;
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return false;
    BracketAnimMode mode = BracketAnimMode::SimplePlacement;
    if (HasValidRequest()) {
        mode = BracketAnimMode::MergeToSelf;
    } else if (HoldsValidRequest()) {
        RotateAnimationToMergeTarget();
        mode = BracketAnimMode::MergeToNeighbour;
    }
    bracket->StartPlacement(mode, std::move(placementDoneCallback));
    return true;
}

void SolverClient::PlayPlacement(BracketAnimMode mode, int targetRow, int targetColumn,
                                 BracketAnimDoneCallback placementDoneCallback) {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return;
    if (mode == BracketAnimMode::MergeToNeighbour) {
        _targetRow = targetRow;
        _targetColumn = targetColumn;
        RotateAnimationToMergeTarget();
    }
    bracket->StartPlacement(mode, std::move(placementDoneCallback));
}

void SolverClient::BeginMergePass() {
    if (_issuedRequest) _issuedRequest->DidJustGrow = false;
    _mergeMode = BracketAnimMode::None;
    DidJustFall = false;
}

void SolverClient::SetMerge(BracketAnimMode mode, int gainedBlocks, int targetRow, int targetColumn) {
    _mergeMode = mode;
    if (mode == BracketAnimMode::MergeToSelf) _gainedBlocksCount = gainedBlocks;
    if (mode == BracketAnimMode::MergeToNeighbour) {
        _targetRow = targetRow;
        _targetColumn = targetColumn;
    }
}

void SolverClient::RotateAnimationToMergeTarget() {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket || !_issuedRequest || _targetRow < 0) return;
    float angle =
        GridManager::FindGridAngle(_issuedRequest->Row, _issuedRequest->Column, _targetRow, _targetColumn);
    bracket->RotateAnimation(angle);
}

void SolverClient::EvaluateMerge() {
    if (_issuedRequest) _issuedRequest->DidJustGrow = false;
    if (HasValidRequest()) _gainedBlocksCount = _issuedRequest->superCharge + 1;
    _mergeMode = rules::MergeModeOf(HasValidRequest(), HoldsValidRequest(), _splitMerge);
    DidJustFall = false;
}

SolverClient* SolverClient::Neighbour(VerticalDirection direction) const {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return nullptr;
    BracketLogic* next =
        direction == VerticalDirection::Up ? bracket->BracketAbove.Get() : bracket->BracketBelow.Get();
    return next ? next->SolverClient.Get() : nullptr;
}

void SolverClient::EvaluateJoinedBounce(VerticalDirection direction) {
    auto passesBounce = [direction](const SolverClient* c) {
        bool flag = direction == VerticalDirection::Up ? c->JoinedBounceAbove : c->JoinedBounceBelow;
        return flag && rules::PassesBounce(c->_mergeMode);
    };
    SolverClient* current = this;
    while (passesBounce(current)) {
        SolverClient* next = current->Neighbour(direction);
        if (!next) break;
        if (next->_mergeMode == BracketAnimMode::None) next->_mergeMode = BracketAnimMode::JoinedBounce;
        current = next;
    }
}

void SolverClient::UpdateBracketFloors() {
    // Most clients sit out a pass; they need not reach their bracket.
    if (!rules::MergesAway(_mergeMode) && _mergeMode != BracketAnimMode::MergeToSelf) return;
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return;
    if (rules::MergesAway(_mergeMode))
        bracket->ClearBlockCount();
    else if (_mergeMode == BracketAnimMode::MergeToSelf)
        bracket->AddBlockCount(_gainedBlocksCount);
}

void SolverClient::UpdateBuildingFloors() {
    BracketLogic* bracket = _bracket.Get();
    if (bracket && bracket->IsBaseBracket()) bracket->UpdateFloorHeights();
}

// Copied only by a bracket that merges: most brackets sit out a pass.
bool SolverClient::ExecuteMerge(const BracketAnimDoneCallback& mergeDoneCallback) {
    if (_mergeMode == BracketAnimMode::None) return false;
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return false;
    switch (_mergeMode) {
        case BracketAnimMode::MergeToNeighbour:
            RotateAnimationToMergeTarget();
            bracket->StartMerge(WasJustPlaced, BracketAnimMode::MergeToNeighbour, mergeDoneCallback);
            return true;
        case BracketAnimMode::MergeToSelf:
            if (_issuedRequest) _issuedRequest->DidJustGrow = true;
            bracket->AddBlocks(_gainedBlocksCount, false);
            bracket->StartMerge(WasJustPlaced, BracketAnimMode::MergeToSelf, mergeDoneCallback);
            return true;
        case BracketAnimMode::MergeToGround:
        case BracketAnimMode::JoinedBounce:
            bracket->StartMerge(WasJustPlaced, _mergeMode, mergeDoneCallback);
            return true;
        default:
            return false;
    }
}

void SolverClient::PostProcessMerge() {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return;
    bracket->UpdateBlockTypes(false);
    bracket->StartSwapMorph();
}

void SolverClient::PostProcessMerge(bool multicolor, unsigned solve) {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return;
    bracket->UpdateMergedBlockTypes(multicolor, solve);
    bracket->StartSwapMorph();
}

bool SolverClient::FinalizeSolve() {
    WasJustPlaced = false;
    _splitMerge = false;
    if (_issuedRequest) {
        _issuedRequest->WasJustPlaced = false;
        _issuedRequest->DidJustFall = false;
        _issuedRequest->Valid = false;
        _issuedRequest->superCharge = 0;
    }
    _receivedRequest.reset();
    _targetRow = _targetColumn = -1;
    BracketLogic* bracket = _bracket.Get();
    if (bracket && bracket->IsBaseBracket())
        if (BaseLogic* base = _base.Get()) base->CachedHeight();
    return rules::MergesAway(_mergeMode);
}

void SolverClient::Remove() {
    if (BracketLogic* bracket = _bracket.Get()) bracket->Remove(false);
}

int SolverClient::GetPointsValue() {
    BracketLogic* bracket = _bracket.Get();
    BaseLogic* base = _base.Get();
    return bracket && base && bracket->IsBaseBracket() ? base->GetPoints() : 0;
}

int SolverClient::GetChangedBuildingHeight() {
    BracketLogic* bracket = _bracket.Get();
    BaseLogic* base = _base.Get();
    return bracket && base && bracket->IsBaseBracket() ? base->GetChangedBuildingHeight() : 0;
}

void SolverClient::AdjustRoofIndicatorHeight() {
    if (BracketLogic* bracket = _bracket.Get()) bracket->SetIndicatorHeight();
}

}  // namespace hr
