// The start scene and the "Game" scene, in the creation order the game needs: managers that others
// reach in Start are created first, and the board exists before the production line sets it up.
#include "content/Scenes.h"

#include <stdexcept>

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "buildings/animation/SmartFlySettings.h"
#include "content/SceneParts.h"
#include "debug/DebugManager.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "input/CameraSettings.h"
#include "input/ScreenResolution.h"
#include "platform/Scene.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "production/ThemeSelector.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"
#include "solver/SolverServer.h"
#include "tutorial/TutorialManager.h"

namespace hr {

namespace {
template <class T>
void Require(const Scene& scene, const char* name, std::string& missing) {
    if (scene.FindComponent<T>()) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
}
}  // namespace

std::string MissingGameManagers(const Scene& scene) {
    std::string missing;
    Require<AudioSelector>(scene, "AudioSelector", missing);
    Require<BoardGrowHandler>(scene, "BoardGrowHandler", missing);
    Require<GridManager>(scene, "GridManager", missing);
    Require<SmartFlySettings>(scene, "SmartFlySettings", missing);
    Require<DebugManager>(scene, "DebugManager", missing);
    Require<JuiceManager>(scene, "JuiceManager", missing);
    Require<GameState>(scene, "GameState", missing);
    Require<ThemeSwapper>(scene, "ThemeSwapper", missing);
    Require<CameraSettings>(scene, "CameraSettings", missing);
    Require<ScreenResolution>(scene, "ScreenResolution", missing);
    Require<BlockGenerator>(scene, "BlockGenerator", missing);
    Require<BuildingGenerator>(scene, "BuildingGenerator", missing);
    Require<ThemeSelector>(scene, "ThemeSelector", missing);
    Require<HighScoreManager>(scene, "HighScoreManager", missing);
    Require<LeaderBoards>(scene, "LeaderBoards", missing);
    Require<PersistenceManager>(scene, "PersistenceManager", missing);
    Require<ReplayRecorder>(scene, "ReplayRecorder", missing);
    Require<ReplayPlayer>(scene, "ReplayPlayer", missing);
    Require<UndoManager>(scene, "UndoManager", missing);
    Require<PlayStatistics>(scene, "PlayStatistics", missing);
    Require<DailyCity>(scene, "DailyCity", missing);
    Require<SolverServer>(scene, "SolverServer", missing);
    Require<TutorialManager>(scene, "TutorialManager", missing);
    return missing;
}

void RequireGameManagers(const Scene& scene) {
    // Every manager the game's components reach is part of the scene; one that is missing is a fault of
    // the scene data, not a case to play around.
    if (std::string missing = MissingGameManagers(scene); !missing.empty())
        throw std::runtime_error("the \"Game\" scene has no " + missing);
}

void RegisterScenes(Scene& scene) {
    scene.RegisterScene("Start", [](Scene& s) { AddStartSceneObjects(s); });
    scene.RegisterScene("Game", [](Scene& s) {
        AddDebugObjects(s);
        AddAudioObjects(s);
        AddRecordsObjects(s);
        AddSolverObjects(s);
        AddBoardObjects(s);
        AddProductionObjects(s);
        AddCameraObjects(s);
        AddGameFlowObjects(s);
        AddTutorialObjects(s);
        AddFeedbackObjects(s);
        RequireGameManagers(s);
    });
}

}  // namespace hr
