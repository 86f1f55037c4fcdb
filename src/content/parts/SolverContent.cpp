// Scene data of the solver and the scoring: the solver server, the high-score manager with its
// height-point curve and billboard template, the links the buildings use to book and show points,
// and the script runner's view of them.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/BaseLogic.h"
#include "content/BillboardTemplate.h"
#include "content/SceneParts.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "records/HighScoreManager.h"
#include "solver/SolverServer.h"

namespace hr {
namespace {

// Points per block by the building height it reaches. A merge only makes a building taller by
// spending the neighbours it swallows, so a tall tower costs the player board space and risk; the
// curve rises faster than the height (10 * h^1.5, rounded to tens) so that one tower earns more
// than the same blocks spread over short buildings, and the windows' doubling from the third floor
// comes on top. Heights past the end of the list fall back to 10 points a block, so the list runs
// to a height no game comes near, where a record tower would otherwise stop paying.
std::vector<int> HeightPointCurve() {
    constexpr int kHighestListedHeight = 200;
    std::vector<int> points(kHighestListedHeight + 1, 0);  // entry 0 is never used
    for (int height = 1; height <= kHighestListedHeight; ++height)
        points[height] = 10 * static_cast<int>(std::lround(std::pow(static_cast<double>(height), 1.5)));
    return points;
}

}  // namespace

void AddSolverObjects(Scene& scene) {
    GameObject* solverObject = scene.CreateObject("SolverServer");
    auto* server = solverObject->AddComponent<SolverServer>();
    server->HeightPriorityMode = HeightPriorityMode::ServerHigherBuildingOnly;
    server->smartBombMode = SmartBombMode::PointThresh;
    server->smartBombAtHeight = 5;
    server->smartBombAtPoints = 750;

    GameObject* scoreObject = scene.CreateObject("HighScoreManager");
    auto* scoring = scoreObject->AddComponent<HighScoreManager>();
    scoring->heightPointMode = HeightPointMode::List;
    scoring->heightPoints = HeightPointCurve();
    scoring->scoreBillboardTemplate = [](Scene& s) { return BuildScoreBillboard(s); };

    BaseLogic::HeightPoints = [](int height) {
        return HighScoreManager::Instance ? HighScoreManager::Instance->GetHeightPoints(height)
                                          : HighScoreManager::BasicBlockPoints;
    };
    BaseLogic::ShowScoreBillboard = [](const glm::vec3& position, int blockCount,
                                       const std::array<int, 4>& scores, int bonus, int sum) {
        if (HighScoreManager::Instance)
            HighScoreManager::Instance->ShowBuildingScore(position, blockCount, scores, bonus, sum);
    };

    ScriptHooks::SetLine(
        "solving", [] { return SolverServer::Instance && SolverServer::Instance->IsSolving() ? "1" : "0"; });
    ScriptHooks::SetLine(
        "bomb", [] { return SolverServer::Instance && SolverServer::Instance->DoSmartBomb ? "1" : "0"; });
    ScriptHooks::SetLine("points", [] {
        HighScoreManager* s = HighScoreManager::Instance;
        if (!s) return std::string("0 0");
        return std::to_string(s->GetCurrentPoints()) + " " + std::to_string(s->GetIntervalPoints());
    });
    ScriptHooks::SetLine("highscore", [] {
        return HighScoreManager::Instance ? std::to_string(HighScoreManager::Instance->GetHighScore())
                                          : std::string("0");
    });
    ScriptHooks::AddSettledCheck("solver", [] {
        SolverServer* s = SolverServer::Instance;
        return !s || !s->IsSolving() || s->IsGameOver();
    });
}

}  // namespace hr
