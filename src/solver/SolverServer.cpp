// The solver's rounds of passes over the registered clients, completion counting, smart bombs
// and the game-over check.
#include "solver/SolverServer.h"

#include <algorithm>
#include <array>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "gui/GameState.h"
#include "gui/GuiHandlerHUD.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "rules/Decisions.h"
#include "solver/SolverClient.h"
#include "tutorial/TutorialManager.h"

namespace hr {

SolverServer* SolverServer::Instance = nullptr;

HR_EDITOR_VALUES(SolverServer) {
    v.Enum("HeightPriorityMode", &SolverServer::HeightPriorityMode,
           {"ServerHigherBuildingOnly", "ServeAnyMatch"},
           "whether a bracket promised to a taller bracket may also serve a shorter one");
    v.Enum("smartBombMode", &SolverServer::smartBombMode, {"PointThresh", "BuildingHeight", "Both"},
           "which condition earns a smart bomb");
    v.Field("smartBombAtHeight", &SolverServer::smartBombAtHeight,
            "building height in blocks that earns a smart bomb (BuildingHeight, Both)");
    v.Field("smartBombAtPoints", &SolverServer::smartBombAtPoints,
            "interval points that earn a smart bomb (PointThresh, Both)");
    v.Field("_debug", &SolverServer::_debug, "write the server's passes to the debug log");
}

void SolverServer::Awake() {
    Instance = this;
    _registeredClients.clear();
    _sortedClientsA.clear();
    _sortedClientsB.clear();
    _sortedClientsC.clear();
    _sortedClientsD.clear();
    _gridManager = GetComponent<GridManager>();
    // Most moves take a handful of rounds; a longer chain grows the list once.
    _move.Reserve(8);
}

void SolverServer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::vector<SolverClient*> SolverServer::LiveClients() const {
    std::vector<SolverClient*> out;
    out.reserve(_registeredClients.size());
    for (const Ref<SolverClient>& ref : _registeredClients)
        if (SolverClient* client = ref.Get()) out.push_back(client);
    return out;
}

class SolverServer::Snapshot {
public:
    enum Fill { Live, Empty };
    explicit Snapshot(const SolverServer& server, Fill fill = Live) : _server(server) {
        if (!server._spareSnapshots.empty()) {
            _buffers = std::move(server._spareSnapshots.back());
            server._spareSnapshots.pop_back();
        }
        _buffers.clients.clear();
        _buffers.multicolor.clear();
        if (fill == Empty) return;
        _buffers.clients.reserve(server._registeredClients.size());
        for (const Ref<SolverClient>& ref : server._registeredClients)
            if (SolverClient* client = ref.Get()) _buffers.clients.push_back(client);
    }
    ~Snapshot() { _server._spareSnapshots.push_back(std::move(_buffers)); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::vector<SolverClient*>& Clients() { return _buffers.clients; }
    // Each client's building's colour state, once a walk has worked it out (empty until then).
    std::vector<bool>& Multicolor() { return _buffers.multicolor; }
    auto begin() const { return _buffers.clients.begin(); }
    auto end() const { return _buffers.clients.end(); }

private:
    const SolverServer& _server;
    SnapshotBuffers _buffers;
};

std::vector<SolverClient*> SolverServer::RegisteredClients() const {
    return LiveClients();
}

void SolverServer::RegisterSolverClient(SolverClient* client) {
    if (!client) return;
    _registeredClients.emplace_back(client);
    FeedCore(client);
}

void SolverServer::UnregisterSolverClient(SolverClient* client) {
    std::erase_if(_registeredClients, [client](const Ref<SolverClient>& ref) {
        SolverClient* live = ref.Get();
        return !live || live == client;
    });
    ForgetCoreBracket(client);
}

void SolverServer::UnregisterMergedAway(const std::vector<SolverClient*>& gone) {
    if (gone.empty()) return;
    // One walk for all of them: every merge round removes a few from a list of dozens.
    std::erase_if(_registeredClients, [&gone](const Ref<SolverClient>& ref) {
        SolverClient* live = ref.Get();
        return !live || std::find(gone.begin(), gone.end(), live) != gone.end();
    });
    for (SolverClient* client : gone) ForgetCoreBracket(client);
}

void SolverServer::ForgetCoreBracket(SolverClient* client) {
    // A bracket the core still holds leaves outside a solve only with its whole building (a bomb);
    // the ones a merge took are gone from the core already.
    if (const int id = CoreIdOf(client); id >= 0) {
        const int field = _core.GetBracket(id).field;
        _core.Bomb(field);
        _coreBases[static_cast<size_t>(field)].Reset();
    }
}

void SolverServer::FeedCore(SolverClient* client) {
    const int field = client->Id - 1;
    BaseLogic* base = client->GetBase();
    BracketLogic* bracket = client->GetBracket();
    if (field < 0 || field >= rules::kFields || !base || !bracket || CoreIdOf(client) >= 0) return;
    // A building's brackets register bottom first; another building on the field replaced the one
    // the core holds there.
    Ref<BaseLogic>& holder = _coreBases[static_cast<size_t>(field)];
    if (holder.Get() != base || !_core.HasBuilding(field)) {
        _core.Bomb(field);
        holder.Reset(base);
    }
    const int id = _core.AddBracket(field, {bracket->Color, bracket->BlockCount}, !client->WasJustPlaced,
                                    client->JoinedBounceAbove, client->JoinedBounceBelow);
    Link(id, client);
}

void SolverServer::Link(int coreId, SolverClient* client) {
    if (static_cast<size_t>(coreId) >= _byCoreId.size()) _byCoreId.resize(static_cast<size_t>(coreId) + 1);
    _byCoreId[static_cast<size_t>(coreId)].Reset(client);
    client->CoreId = coreId;
}

int SolverServer::CoreIdOf(const SolverClient* client) const {
    const int id = client ? client->CoreId : -1;
    if (id < 0 || id >= static_cast<int>(_byCoreId.size()) ||
        _byCoreId[static_cast<size_t>(id)].Get() != client)
        return -1;
    return _core.GetBracket(id).live ? id : -1;
}

void SolverServer::StartSolving() {
    Log("SolverServer: Start solving.");
    _isSolving = true;
    if (++_solve == 0) _solve = 1;
    DecideMove();
    _round = 0;
    StartCalculationPass(true);
}

void SolverServer::DecideMove() {
    _core.SetHeightPriorityMode(HeightPriorityMode);
    if (!CoreMatchesScene()) {
        Debug::LogError(
            "SolverServer: the rules core and the board disagree before a move; the core is "
            "rebuilt from the board.");
        ImportSceneBoard();
    }
    _move.Clear();
    _core.Solve(_move);
}

std::vector<SolverClient*> SolverServer::SceneStack(BaseLogic* base) const {
    std::vector<SolverClient*> stack;
    for (const Ref<BracketLogic>& ref : base->GetBrackets()) {
        BracketLogic* bracket = ref.Get();
        SolverClient* own = bracket ? bracket->SolverClient.Get() : nullptr;
        if (own && std::any_of(_registeredClients.begin(), _registeredClients.end(),
                               [own](const Ref<SolverClient>& r) { return r.Get() == own; }))
            stack.push_back(own);
    }
    return stack;
}

bool SolverServer::CoreMatchesScene() const {
    GridManager* grid = _gridManager ? _gridManager.Get() : GridManager::Instance;
    std::array<bool, rules::kFields> seen{};
    for (GroundField* ground : grid->GetGroundFields()) {
        const int field = ground ? ground->Id - 1 : -1;
        if (field < 0 || field >= rules::kFields) continue;
        seen[static_cast<size_t>(field)] = true;
        const std::vector<int>& ids = _core.GetBuilding(field).brackets;
        size_t level = 0;
        if (BaseLogic* base = ground->GetBase())
            for (const Ref<BracketLogic>& ref : base->GetBrackets()) {
                const BracketLogic* bracket = ref.Get();
                const SolverClient* own = bracket ? bracket->SolverClient.Get() : nullptr;
                if (!own) continue;
                if (level >= ids.size() || CoreIdOf(own) != ids[level]) return false;
                const rules::Bracket& b = _core.GetBracket(ids[level++]);
                if (b.color != bracket->Color || b.count != bracket->BlockCount) return false;
            }
        if (level != ids.size()) return false;
    }
    for (int f = 0; f < rules::kFields; ++f)
        if (!seen[static_cast<size_t>(f)] && _core.HasBuilding(f)) return false;
    return true;
}

void SolverServer::ImportSceneBoard() {
    ForgetBoard();
    std::vector<SolverClient*> clients = LiveClients();
    std::array<bool, rules::kFields> imported{};
    std::vector<rules::PresetBracket> specs;
    // Buildings in the order their brackets registered, each bottom first, as they were placed.
    for (SolverClient* client : clients) {
        const int field = client->Id - 1;
        BaseLogic* base = client->GetBase();
        if (field < 0 || field >= rules::kFields || imported[static_cast<size_t>(field)] || !base) continue;
        imported[static_cast<size_t>(field)] = true;
        const std::vector<SolverClient*> stack = SceneStack(base);
        specs.clear();
        for (SolverClient* own : stack)
            specs.push_back({own->GetBracket()->Color, own->GetBracket()->BlockCount});
        if (stack.empty()) continue;
        _core.PlaceBuilding(field, specs, true);
        _coreBases[static_cast<size_t>(field)].Reset(base);
        const std::vector<int>& ids = _core.GetBuilding(field).brackets;
        for (size_t i = 0; i < ids.size() && i < stack.size(); ++i) {
            SolverClient* own = stack[i];
            const PullRequestPtr& issued = own->IssuedRequest();
            _core.CarryOver(ids[i], own->WasJustPlaced, own->DidJustFall, issued && issued->DidJustGrow,
                            own->JoinedBounceAbove, own->JoinedBounceBelow);
            Link(ids[i], own);
        }
    }
}

void SolverServer::ForgetBoard() {
    // A clip of the old board that reports late plays nothing of the old move.
    _move.Clear();
    _byCoreId.clear();
    for (Ref<BaseLogic>& base : _coreBases) base.Reset();
    const rules::Settings settings = _core.GetSettings();
    _core.Clear();
    _core.Configure(settings);
}

SolverClient* SolverServer::ClientOf(int coreId) const {
    if (coreId < 0 || coreId >= static_cast<int>(_byCoreId.size())) return nullptr;
    return _byCoreId[static_cast<size_t>(coreId)].Get();
}

std::pair<int, int> SolverServer::FieldOf(int coreId) const {
    if (coreId < 0 || coreId >= static_cast<int>(_byCoreId.size())) return {-1, -1};
    const int field = _core.GetBracket(coreId).field;
    return {field / rules::kColumns, field % rules::kColumns};
}

void SolverServer::Reset() {
    ForgetBoard();
    _round = 0;
    _registeredClients.clear();
    _sortedClientsA.clear();
    _sortedClientsB.clear();
    _sortedClientsC.clear();
    _sortedClientsD.clear();
    _expectedPlacementDoneCallbacks = 0;
    _expectedMergeDoneCallbacks = 0;
    _earlyPlacementDone = 0;
    _earlyMergeDone = 0;
    DoSmartBomb = false;
    _isSolving = false;
    _gameOver = false;
}

void SolverServer::AdjustBlockVisuals() {
    Snapshot clients(*this);
    AdjustBlockVisuals(clients, 0);
}

void SolverServer::AdjustBlockVisuals(Snapshot& clients, unsigned solve) {
    PostProcessClients(clients, solve);
    for (SolverClient* client : clients) client->AdjustRoofIndicatorHeight();
}

void SolverServer::PostProcessClients(Snapshot& clients, unsigned solve) {
    // Nothing in a walk pulls a bracket or moves one between buildings, so a second walk over the same
    // clients straight after the first finds the same colour states.
    std::vector<bool>& multicolorOf = clients.Multicolor();
    const bool known = multicolorOf.size() == clients.Clients().size();
    if (!known) multicolorOf.assign(clients.Clients().size(), false);
    std::array<std::pair<const BaseLogic*, bool>, rules::kFields> bases{};
    size_t baseCount = 0;
    for (size_t c = 0; c < clients.Clients().size(); ++c) {
        SolverClient* client = clients.Clients()[c];
        if (!known) {
            BracketLogic* bracket = client->GetBracket();
            const BaseLogic* base = bracket ? bracket->GetBase() : nullptr;
            if (base) {
                size_t i = 0;
                while (i < baseCount && bases[i].first != base) ++i;
                if (i < baseCount) {
                    multicolorOf[c] = bases[i].second;
                } else {
                    multicolorOf[c] = base->IsMulticolor();
                    if (baseCount < bases.size()) bases[baseCount++] = {base, multicolorOf[c]};
                }
            }
        }
        client->PostProcessMerge(multicolorOf[c], solve);
    }
}

void SolverServer::StartCalculationPass(bool isFirstRound) {
    Log("SolverSever: Calculation pass started.");
    // A round after the first exists only where the core found a standing request.
    const bool anyValid = _round < _move.roundCount;
    if (isFirstRound)
        StartPlacementPass();
    else if (anyValid)
        StartMergePass();
    else
        _isSolving = CheckGameOver();
}

bool SolverServer::IssueRequests() {
    for (SolverClient* client : LiveClients()) client->FindMatchingNeighbourBrackets();
    SortClientsByHeightAndColor();
    for (auto* list : {&_sortedClientsA, &_sortedClientsB, &_sortedClientsC, &_sortedClientsD})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (SolverClient* client = it->Get()) client->IssueRequests();
    for (SolverClient* client : LiveClients())
        if (client->HasValidRequest()) return true;
    return false;
}

void SolverServer::SortClientsByHeightAndColor() {
    _sortedClientsA.clear();
    _sortedClientsB.clear();
    _sortedClientsC.clear();
    _sortedClientsD.clear();
    for (SolverClient* client : LiveClients()) {
        std::vector<Ref<SolverClient>>* list = nullptr;
        switch (client->Color()) {
            case BlockColor::R:
                list = &_sortedClientsA;
                break;
            case BlockColor::B:
                list = &_sortedClientsB;
                break;
            case BlockColor::G:
                list = &_sortedClientsC;
                break;
            case BlockColor::Y:
                list = &_sortedClientsD;
                break;
            default:
                break;
        }
        if (!list) continue;
        int count = client->BlockCount();
        auto at = std::find_if(list->begin(), list->end(), [&](const Ref<SolverClient>& ref) {
            SolverClient* other = ref.Get();
            return other && rules::SortsBefore(count, client->WasJustPlaced, other->BlockCount());
        });
        list->insert(at, Ref<SolverClient>(client));
    }
}

const std::vector<Ref<SolverClient>>& SolverServer::SortedClients(BlockColor color) const {
    static const std::vector<Ref<SolverClient>> none;
    switch (color) {
        case BlockColor::R:
            return _sortedClientsA;
        case BlockColor::B:
            return _sortedClientsB;
        case BlockColor::G:
            return _sortedClientsC;
        case BlockColor::Y:
            return _sortedClientsD;
        default:
            return none;
    }
}

namespace {
struct LiveServer {
    unsigned serial;
    SolverServer* server;
};
// Every server that exists; tests make several, a game one. Never destroyed: a scene torn down at exit
// may still take a server with it after the statics have gone.
std::vector<LiveServer>& LiveServers() {
    static auto* servers = new std::vector<LiveServer>();
    return *servers;
}
}  // namespace

SolverServer::SolverServer() {
    static unsigned next = 0;
    _serial = ++next;
    LiveServers().push_back({_serial, this});
}

SolverServer::~SolverServer() {
    std::erase_if(LiveServers(), [this](const LiveServer& live) { return live.server == this; });
}

SolverServer* SolverServer::Find(unsigned serial) {
    for (const LiveServer& live : LiveServers())
        if (live.serial == serial) return live.server->IsAlive() ? live.server : nullptr;
    return nullptr;
}

template <void (SolverServer::*Handler)()>
BracketAnimDoneCallback SolverServer::MakeCallback() const {
    return [serial = _serial] {
        if (SolverServer* server = Find(serial)) (server->*Handler)();
    };
}

void SolverServer::StartPlacementPass() {
    Log("SolverServer: Placement pass started.");
    _startingPlacements = true;
    if (_move.roundCount > 0)
        for (const rules::BracketEvent& placed : _move.rounds.front().placements) {
            SolverClient* client = ClientOf(placed.bracket);
            if (!client || !client->GetBracket()) continue;
            const auto [row, column] = FieldOf(placed.target);
            client->PlayPlacement(placed.mode, row, column, MakeCallback<&SolverServer::OnPlacementDone>());
            ++_expectedPlacementDoneCallbacks;
        }
    _startingPlacements = false;
    ReplayEarlyCallbacks(_earlyPlacementDone, &SolverServer::OnPlacementDone);
}

void SolverServer::ReplayEarlyCallbacks(int& early, void (SolverServer::*handler)()) {
    int count = early;
    early = 0;
    for (int i = 0; i < count; ++i) (this->*handler)();
}

bool SolverServer::CountDone(int& counter) {
    if (counter > 0) {
        --counter;
        if (counter > 0) return false;
    }
    return true;
}

void SolverServer::OnPlacementDone() {
    // An animation that ends inside the loop that starts the pass is held back until every client
    // has been started, or the next pass would begin half-way through this one.
    if (_startingPlacements) {
        ++_earlyPlacementDone;
        return;
    }
    Log([&] { return "SolverServer: Placement done:" + std::to_string(_expectedPlacementDoneCallbacks); });
    if (CountDone(_expectedPlacementDoneCallbacks)) StartMergePass();
}

void SolverServer::OnMergeDone() {
    if (_startingMerges) {
        ++_earlyMergeDone;
        return;
    }
    Log([&] { return "SolverServer: Bracket merge done: " + std::to_string(_expectedMergeDoneCallbacks); });
    if (CountDone(_expectedMergeDoneCallbacks)) StartPostPass();
}

void SolverServer::StartMergePass() {
    Log("SolverServer: Merge pass started.");
    const Snapshot clients(*this);
    for (SolverClient* client : clients) client->BeginMergePass();
    if (_round < _move.roundCount)
        for (const rules::BracketEvent& merge : _move.rounds[static_cast<size_t>(_round)].merges)
            if (SolverClient* client = ClientOf(merge.bracket)) {
                const auto [row, column] = FieldOf(merge.target);
                client->SetMerge(merge.mode, merge.gained, row, column);
            }
    for (SolverClient* client : clients) client->UpdateBracketFloors();
    for (SolverClient* client : clients) client->UpdateBuildingFloors();
    _startingMerges = true;
    const BracketAnimDoneCallback mergeDone = MakeCallback<&SolverServer::OnMergeDone>();
    for (SolverClient* client : clients)
        if (client->ExecuteMerge(mergeDone)) ++_expectedMergeDoneCallbacks;
    _startingMerges = false;
    if (_earlyMergeDone > 0) {
        ReplayEarlyCallbacks(_earlyMergeDone, &SolverServer::OnMergeDone);
        return;
    }
    if (_expectedMergeDoneCallbacks <= 0) StartFinalizePass();
}

void SolverServer::StartPostPass() {
    Log("SolverServer: Post pass started.");
    // The finalize pass follows at once, over the same clients.
    Snapshot clients(*this);
    PostProcessClients(clients, SolveOfPasses());
    FinishRound(clients);
}

void SolverServer::StartFinalizePass() {
    Snapshot clients(*this);
    FinishRound(clients);
}

void SolverServer::FinishRound(Snapshot& clients) {
    PostProcessClients(clients, SolveOfPasses());
    Log("SolverServer: Finalize pass started.");
    // A roof's indicator reads only its own bracket's count, and finalizing a client changes no count,
    // so both go in one walk.
    Snapshot gone(*this, Snapshot::Empty);
    for (SolverClient* client : clients) {
        client->AdjustRoofIndicatorHeight();
        if (client->FinalizeSolve()) gone.Clients().push_back(client);
    }
    UnregisterMergedAway(gone.Clients());
    for (SolverClient* client : gone) client->Remove();
    std::erase_if(clients.Clients(), [&gone](SolverClient* client) {
        return std::find(gone.begin(), gone.end(), client) != gone.end();
    });
    CountPoints(clients.Clients());
    ++_round;
    StartCalculationPass(false);
}

void SolverServer::CountPoints() {
    Snapshot clients(*this);
    CountPoints(clients.Clients());
}

void SolverServer::CountPoints(const std::vector<SolverClient*>& clients) {
    for (SolverClient* client : clients) client->GetPointsValue();
    if (CheckSmartBombCondition()) GrantSmartBomb();
}

bool SolverServer::CheckSmartBombCondition() {
    if (smartBombMode == SmartBombMode::BuildingHeight || smartBombMode == SmartBombMode::Both) {
        for (SolverClient* client : Snapshot(*this))
            if (client->GetChangedBuildingHeight() >= smartBombAtHeight) return true;
    }
    if (smartBombMode == SmartBombMode::BuildingHeight) return false;
    HighScoreManager* scoring = HighScoreManager::Instance;
    return scoring->CheckIntervalPointsReached(smartBombAtPoints);
}

void SolverServer::GrantSmartBomb() {
    BuildingGenerator::Instance->DoCreateBomb = true;
}

bool SolverServer::CheckGameOver() {
    if (GameState::Instance->GameMode == GameMode::Tutorial) {
        TutorialManager::Instance->CheckTutorialCondition();
        return false;
    }
    GridManager* grid = _gridManager ? _gridManager.Get() : GridManager::Instance;
    if (grid->DoAllGridsHaveBuildings()) {
        _gameOver = true;
        // The game-over screen belongs to the GUI; a board played without one still ends its game.
        if (GuiHandlerHUD::Instance) GuiHandlerHUD::Instance->OnGameOver();
        return true;
    }
    return false;
}

}  // namespace hr
