// Match finding, the pull-request protocol and the per-round merge decisions of one bracket.
#include "solver/SolverClient.h"

#include <algorithm>
#include <numeric>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "solver/SolverServer.h"

namespace hr {

HR_EDITOR_VALUES(SolverClient) {
    v.Field("JoinedBounceAbove", &SolverClient::JoinedBounceAbove,
            "the bracket above bounces along when this one merges or bounces");
    v.Field("JoinedBounceBelow", &SolverClient::JoinedBounceBelow,
            "the bracket below bounces along when this one merges or bounces");
}

namespace {
int SumOf(const SolverClient::BracketList& brackets) {
    return std::accumulate(brackets.begin(), brackets.end(), 0,
                           [](int sum, const BracketLogic* b) { return sum + b->BlockCount; });
}

// The first index combination whose block counts add up, as a list in index order.
template <size_t N>
std::optional<SolverClient::BracketList> FirstCombination(
    int heightToMatch, const SolverClient::BracketList& comps,
    std::initializer_list<std::array<int, N>> combinations) {
    for (const auto& combination : combinations) {
        SolverClient::BracketList picked;
        for (int index : combination) {
            if (index >= static_cast<int>(comps.size())) break;
            picked.push_back(comps[index]);
        }
        if (picked.size() == N && SumOf(picked) == heightToMatch) return picked;
    }
    return std::nullopt;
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

void SolverClient::Log(const std::string& text) const {
    if (SolverDebugEnabled()) Debug::Log(text);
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
    if (SolverServer::Instance) SolverServer::Instance->RegisterSolverClient(this);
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
    Log(Prefix() + "Found match with " + std::to_string(match->size()) + " brackets");
    while (!match->empty()) {
        auto tallest = match->begin();
        for (auto it = match->begin(); it != match->end(); ++it)
            if ((*it)->BlockCount > (*tallest)->BlockCount) tallest = it;
        _matchingBracketSolvers.emplace_back((*tallest)->SolverClient.Get());
        match->erase(tallest);
    }
}

std::optional<SolverClient::BracketList> SolverClient::FindMatchAfterPlacement(
    int heightToMatch, const BracketList& possibleBrackets) {
    std::optional<BracketList> match = FindMatchingCombinations(heightToMatch, possibleBrackets);
    if (!match || match->empty()) return match;
    Log(Prefix() + "Found matches with " + std::to_string(possibleBrackets.size()) + " brackets and picked " +
        std::to_string(match->size()));
    for (BracketLogic* candidate : possibleBrackets) {
        bool inMatch = std::find(match->begin(), match->end(), candidate) != match->end();
        if (inMatch) continue;
        bool sameSize = candidate->BlockCount == heightToMatch ||
                        std::any_of(match->begin(), match->end(), [&](const BracketLogic* m) {
                            return m->BlockCount == candidate->BlockCount;
                        });
        if (sameSize) match->push_back(candidate);
    }
    return match;
}

std::optional<SolverClient::BracketList> SolverClient::FindMatchingCombinations(
    int heightToMatch, const BracketList& possibleBrackets) {
    size_t n = possibleBrackets.size();
    if (SumOf(possibleBrackets) == heightToMatch) return possibleBrackets;
    if (n >= 4)
        if (auto m = Match3Of4(heightToMatch, possibleBrackets)) return m;
    if (n == 4)
        if (auto m = Match2Of4(heightToMatch, possibleBrackets)) return m;
    if (n == 3)
        if (auto m = Match2Of3(heightToMatch, possibleBrackets)) return m;
    if (n >= 2)
        if (auto m = Match1OfX(heightToMatch, possibleBrackets)) return m;
    return std::nullopt;
}

std::optional<SolverClient::BracketList> SolverClient::Match3Of4(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return FirstCombination<3>(heightToMatch, possibleComps, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}});
}

std::optional<SolverClient::BracketList> SolverClient::Match2Of4(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return FirstCombination<2>(heightToMatch, possibleComps,
                               {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}});
}

std::optional<SolverClient::BracketList> SolverClient::Match2Of3(int heightToMatch,
                                                                 const BracketList& possibleComps) {
    return FirstCombination<2>(heightToMatch, possibleComps, {{0, 1}, {0, 2}, {1, 2}});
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

    int sum = 0;
    bool reached = false;
    int extras = 0;
    for (const Ref<SolverClient>& ref : _matchingBracketSolvers) {
        SolverClient* client = ref.Get();
        int count = client ? client->BlockCount() : 0;
        if (reached) {
            ++extras;
        } else if (sum + count <= own) {
            sum += count;
            reached = sum == own;
        } else {
            ++extras;
        }
    }
    _issuedRequest->superCharge = extras;

    if (extras > 0) Log(Prefix() + "Supercharge: " + std::to_string(extras));
    Log(Prefix() + "Issue Pull Request to " + std::to_string(_matchingBracketSolvers.size()) + " brackets");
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
    Log(std::string("Incoming: ") + TrueFalse(incoming.DidJustFall));
    const std::string prefix = Prefix();
    const std::string incomingId = std::to_string(incoming.Id);
    auto refuse = [&]() {
        incomingRequest->Valid = false;
        return false;
    };
    auto acceptReplacing = [&]() {
        AcceptRequest(incomingRequest, true);
        return true;
    };

    bool ownValid = HasValidRequest();
    if (!ownValid) {
        const PullRequest* held = _receivedRequest.get();
        if (!held || !held->Valid || held->Priority < incoming.Priority) {
            Log(prefix + "Accept Incoming " + incomingId + " - No Issue");
            return acceptReplacing();
        }
        SolverServer* server = SolverServer::Instance;
        bool serveAny = server && server->HeightPriorityMode == HeightPriorityMode::ServeAnyMatch;
        if (held->Priority == incoming.Priority || serveAny) {
            Log(prefix + "Accept Incoming " + incomingId + " - Multiple");
            AcceptRequest(incomingRequest, false);
            _splitMerge = true;
            return true;
        }
        return refuse();
    }

    const PullRequest& own = *_issuedRequest;
    if (own.Priority != incoming.Priority) return refuse();
    if (incoming.superCharge > 0) {
        Log(prefix + "Accepted Incoming " + incomingId + " - Placed New Supercharged");
        return acceptReplacing();
    }
    if (incoming.WasJustPlaced || incoming.DidJustFall) {
        Log(prefix + "Refused Incoming " + incomingId + " - Placed New");
        return refuse();
    }
    if (incoming.DidJustGrow) {
        Log(prefix + "Parity Chain Solution");
        Log(prefix + "Refused Incoming " + incomingId + " - Just Grown LP");
        return refuse();
    }
    if ((own.DidJustGrow || own.DidJustFall) && own.superCharge == 0) {
        Log(prefix + "Parity Chain Solution");
        Log(prefix + "Accepted Incoming " + incomingId + " - Just Grown LP");
        return acceptReplacing();
    }
    if (own.superCharge == 0) {
        Log(prefix + "Parity Chain Solution");
        return refuse();
    }
    Log(prefix + "Parity Chain Solution");
    Log(prefix + "Refused Incoming " + incomingId + " - I am supercharged.");
    return refuse();
}

void SolverClient::AcceptRequest(const PullRequestPtr& incomingRequest, bool invalidateOld) {
    if (_issuedRequest) _issuedRequest->Valid = false;
    if (_receivedRequest && invalidateOld) _receivedRequest->Valid = false;
    _receivedRequest = incomingRequest;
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

void SolverClient::RotateAnimationToMergeTarget() {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket || !_issuedRequest || !_receivedRequest) return;
    float angle = GridManager::FindGridAngle(_issuedRequest->Row, _issuedRequest->Column,
                                             _receivedRequest->Row, _receivedRequest->Column);
    bracket->RotateAnimation(angle);
}

void SolverClient::EvaluateMerge() {
    if (_issuedRequest) _issuedRequest->DidJustGrow = false;
    _mergeMode = BracketAnimMode::None;
    if (HasValidRequest()) {
        _mergeMode = BracketAnimMode::MergeToSelf;
        _gainedBlocksCount = _issuedRequest->superCharge + 1;
    }
    if (HoldsValidRequest())
        _mergeMode = _splitMerge ? BracketAnimMode::MergeToGround : BracketAnimMode::MergeToNeighbour;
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
        switch (c->_mergeMode) {
            case BracketAnimMode::MergeToNeighbour:
            case BracketAnimMode::MergeToSelf:
            case BracketAnimMode::MergeToGround:
            case BracketAnimMode::JoinedBounce:
                return flag;
            default:
                return false;
        }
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
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return;
    if (_mergeMode == BracketAnimMode::MergeToNeighbour || _mergeMode == BracketAnimMode::MergeToGround)
        bracket->ClearBlockCount();
    else if (_mergeMode == BracketAnimMode::MergeToSelf)
        bracket->AddBlockCount(_gainedBlocksCount);
}

void SolverClient::UpdateBuildingFloors() {
    BracketLogic* bracket = _bracket.Get();
    if (bracket && bracket->IsBaseBracket()) bracket->UpdateFloorHeights();
}

bool SolverClient::ExecuteMerge(BracketAnimDoneCallback mergeDoneCallback) {
    BracketLogic* bracket = _bracket.Get();
    if (!bracket) return false;
    switch (_mergeMode) {
        case BracketAnimMode::MergeToNeighbour:
            RotateAnimationToMergeTarget();
            bracket->StartMerge(WasJustPlaced, BracketAnimMode::MergeToNeighbour,
                                std::move(mergeDoneCallback));
            return true;
        case BracketAnimMode::MergeToSelf:
            if (_issuedRequest) _issuedRequest->DidJustGrow = true;
            bracket->AddBlocks(_gainedBlocksCount, false);
            bracket->StartMerge(WasJustPlaced, BracketAnimMode::MergeToSelf, std::move(mergeDoneCallback));
            return true;
        case BracketAnimMode::MergeToGround:
        case BracketAnimMode::JoinedBounce:
            bracket->StartMerge(WasJustPlaced, _mergeMode, std::move(mergeDoneCallback));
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
    BracketLogic* bracket = _bracket.Get();
    if (bracket && bracket->IsBaseBracket())
        if (BaseLogic* base = _base.Get()) base->CachedHeight();
    return _mergeMode == BracketAnimMode::MergeToNeighbour || _mergeMode == BracketAnimMode::MergeToGround;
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
