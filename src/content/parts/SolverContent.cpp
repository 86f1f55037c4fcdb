// Scene data of the solver and the scoring: the solver server, the high-score manager with its
// height-point curve and billboard template, and the script runner's view of them.
#include <string>
#include <vector>

#include "content/BillboardTemplate.h"
#include "content/RulesSettings.h"
#include "content/SceneParts.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "records/HighScoreManager.h"
#include "solver/SolverServer.h"

namespace hr {
// Creates the solver and the scoring manager with their rule settings, then publishes their state
// to the script runner. The settings are plain fields filled right after each component is added.
// The hooks reach both through their singletons at call time, so they report zeros, or count as
// settled, when no instance exists.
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
    // Stores a function, not an object: nothing is built until the template is called with a
    // scene.
    scoring->scoreBillboardTemplate = [](Scene& s) { return BuildScoreBillboard(s); };

    ScriptHooks::SetLine(
        "solving", [] { return SolverServer::Instance && SolverServer::Instance->IsSolving() ? "1" : "0"; });
    ScriptHooks::SetLine(
        "bomb", [] { return SolverServer::Instance && SolverServer::Instance->DoSmartBomb ? "1" : "0"; });
    // Current points, a space, then interval points: 120 and 30 read as "120 30". Without a
    // manager the line still has two fields.
    ScriptHooks::SetLine("points", [] {
        HighScoreManager* s = HighScoreManager::Instance;
        if (!s) return std::string("0 0");
        return std::to_string(s->GetCurrentPoints()) + " " + std::to_string(s->GetIntervalPoints());
    });
    ScriptHooks::SetLine("highscore", [] {
        return HighScoreManager::Instance ? std::to_string(HighScoreManager::Instance->GetHighScore())
                                          : std::string("0");
    });
    // A finished game counts as settled even if the solver still reports solving, so a wait cannot
    // hang on it.
    ScriptHooks::AddSettledCheck("solver", [] {
        SolverServer* s = SolverServer::Instance;
        return !s || !s->IsSolving() || s->IsGameOver();
    });
}

}  // namespace hr
