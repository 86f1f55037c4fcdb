// Resolves the board after every move: rounds of calculation, placement, merge, post and finalize
// passes over every registered solver client, the smart-bomb grant and the game-over check.
#pragma once
#include <array>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "rules/Board.h"
#include "solver/SolverTypes.h"

namespace hr {

class BaseLogic;
class GridManager;
class SolverClient;

class SolverServer : public Component {
public:
    static SolverServer* Instance;

    SolverServer();
    ~SolverServer() override;

    hr::HeightPriorityMode HeightPriorityMode = hr::HeightPriorityMode::ServerHigherBuildingOnly;
    SmartBombMode smartBombMode = SmartBombMode::PointThresh;
    int smartBombAtHeight = 5;
    int smartBombAtPoints = 750;
    bool DoSmartBomb = false;
    bool _debug = false;  // a setting like the ones above, so reachable by the editor-value table

    void Awake() override;
    void OnDestroy() override;

    void RegisterSolverClient(SolverClient* client);
    void UnregisterSolverClient(SolverClient* client);
    void StartSolving();
    bool IsSolving() const { return _isSolving; }
    // The last solve ended on a full board in a standard game (until Reset).
    bool IsGameOver() const { return _gameOver; }
    void Reset();
    // The board went away (undo, reset): the core holds nothing until the next buildings register.
    void ForgetBoard();
    void AdjustBlockVisuals();
    void ConsumeSmartBomb() { DoSmartBomb = false; }

    void OnPlacementDone();
    void OnMergeDone();

    // Inspection for tests and the state block.
    std::vector<SolverClient*> RegisteredClients() const;
    int ExpectedPlacementDoneCallbacks() const { return _expectedPlacementDoneCallbacks; }
    int ExpectedMergeDoneCallbacks() const { return _expectedMergeDoneCallbacks; }

    // The move as the rules core decided it, which the passes play back round by round.
    const rules::MoveResult& DecidedMove() const { return _move; }
    // The rules core lives for the whole game: fed every building as its brackets register and every
    // bomb as they leave, it decides each move; the board's saved lines are read from it.
    const rules::Board& DecidedBoard() const { return _core; }

    // The passes, public so tests can drive a round step by step.
    void StartCalculationPass(bool isFirstRound);
    bool IssueRequests();
    void SortClientsByHeightAndColor();
    const std::vector<Ref<SolverClient>>& SortedClients(BlockColor color) const;
    void StartPlacementPass();
    void StartMergePass();
    void StartPostPass();
    void StartFinalizePass();
    void CountPoints();
    bool CheckSmartBombCondition();
    bool CheckGameOver();

private:
    // Clients go away with their brackets (a bomb, a board reset) at any time; the lists only
    // hold weak links and every walk skips the ones that are gone.
    std::vector<SolverClient*> LiveClients() const;
    // The live clients as a pass starts, in registration order, in a buffer kept for the next pass:
    // passes run several times a round and nest through completions that report at once.
    class Snapshot;
    struct SnapshotBuffers {
        std::vector<SolverClient*> clients;
        std::vector<bool> multicolor;
    };
    // The block types of every client after a merge, each building's colour state worked out once;
    // `solve` names the solve the walk belongs to, 0 for none.
    void PostProcessClients(Snapshot& clients, unsigned solve);
    void AdjustBlockVisuals(Snapshot& clients, unsigned solve);
    // The finalize pass over the clients the round ends with, the points and the next round.
    void FinishRound(Snapshot& clients);
    void CountPoints(const std::vector<SolverClient*>& clients);
    // Passes driven outside a solve (tests) belong to none.
    unsigned SolveOfPasses() const { return _isSolving ? _solve : 0; }
    // Log text is built only while the log is on: a literal as it stands, anything composed by
    // the callable that returns it.
    void Log(const char* text) const {
        if (_debug) Debug::Log(text);
    }
    template <class Text>
    void Log(Text&& text) const {
        if (_debug) Debug::Log(text());
    }
    // Bound weakly, by serial: a bracket may outlive the server when the scene is torn down. A number
    // fits a callback's own storage, so the copy every merging bracket keeps allocates nothing.
    template <void (SolverServer::*Handler)()>
    BracketAnimDoneCallback MakeCallback() const;
    static SolverServer* Find(unsigned serial);
    void ReplayEarlyCallbacks(int& early, void (SolverServer::*handler)());
    // One completion arrived: true when the pass it belongs to is over.
    static bool CountDone(int& counter);
    void GrantSmartBomb();
    void UnregisterMergedAway(const std::vector<SolverClient*>& gone);
    void ForgetCoreBracket(SolverClient* client);
    // The core's solve of the move; a core that lost track of the board is rebuilt from it first.
    void DecideMove();
    void FeedCore(SolverClient* client);
    void Link(int coreId, SolverClient* client);
    int CoreIdOf(const SolverClient* client) const;  // -1 unless the core holds the client's bracket
    std::vector<SolverClient*> SceneStack(BaseLogic* base) const;  // registered, bottom first
    bool CoreMatchesScene() const;
    void ImportSceneBoard();
    SolverClient* ClientOf(int coreId) const;
    // The field (row, column) of a core bracket, for a merge's direction.
    std::pair<int, int> FieldOf(int coreId) const;

    rules::Board _core;
    std::array<Ref<BaseLogic>, rules::kFields> _coreBases;  // the scene building of each core building
    rules::MoveResult _move;
    // Index: the core's bracket id, for this move. Weak: a reset may take the brackets away while
    // their clips still report.
    std::vector<Ref<SolverClient>> _byCoreId;
    int _round = 0;  // the core's round the passes play
    bool _isSolving = false;
    bool _gameOver = false;
    std::vector<Ref<SolverClient>> _registeredClients;
    std::vector<Ref<SolverClient>> _sortedClientsA;
    std::vector<Ref<SolverClient>> _sortedClientsB;
    std::vector<Ref<SolverClient>> _sortedClientsC;
    std::vector<Ref<SolverClient>> _sortedClientsD;
    Ref<GridManager> _gridManager;
    int _expectedPlacementDoneCallbacks = 0;
    int _expectedMergeDoneCallbacks = 0;
    // Completions that arrived while their pass was still starting its clients.
    bool _startingPlacements = false;
    bool _startingMerges = false;
    int _earlyPlacementDone = 0;
    int _earlyMergeDone = 0;
    unsigned _serial = 0;
    unsigned _solve = 0;  // counts the solves, so the passes of one can tell its walks from others'
    mutable std::vector<SnapshotBuffers> _spareSnapshots;
};

}  // namespace hr
