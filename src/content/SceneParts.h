// Each subsystem's share of the "Game" scene and the start scene, built in the order Scenes.cpp calls them.
// Every function lives in its owner's content file; Scenes.cpp only fixes the order.
#pragma once

namespace hr {
class Scene;

void AddStartSceneObjects(Scene& scene);  // GUIBackbone and the screens (gui)

void AddDebugObjects(Scene& scene);       // DebugManager
void AddAudioObjects(Scene& scene);       // AudioSelector, AudioManager
void AddRecordsObjects(Scene& scene);     // PersistenceManager, HighScoreManager, LeaderBoards
void AddSolverObjects(Scene& scene);      // SolverServer
void AddBoardObjects(Scene& scene);       // GridManager, BoardGrowHandler, SmartFlySettings
void AddProductionObjects(Scene& scene);  // BlockGenerators, ThemeSelector, BuildingGenerator, sockets
void AddCameraObjects(Scene& scene);      // camera rig, ScreenResolution, CameraSettings, input
void AddGameFlowObjects(Scene& scene);    // GameState, ThemeSwapper
void AddTutorialObjects(Scene& scene);    // TutorialManager
void AddFeedbackObjects(Scene& scene);    // JuiceManager and its triggers

}  // namespace hr
