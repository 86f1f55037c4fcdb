// The managers that the game's components call, for test scenes that build only a part of the "Game"
// scene (where every one of them always exists).
#pragma once
#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "content/Scenes.h"
#include "debug/DebugManager.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "input/CameraSettings.h"
#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"

namespace hr::test_support {

// The scene's manager of this kind, created when the scene has none yet, so that a test's own
// manager or double stays the one its code reaches.
template <class T>
T* EnsureManager(Scene& scene, const char* name) {
    if (T* found = scene.FindComponent<T>()) return found;
    return scene.CreateObject(name)->AddComponent<T>();
}

// The managers the scoring calls: the score feedback, the session, the saved game, the leaderboard
// (with the debug line it reports to) and the statistics (which ask whether a replay is playing).
inline void AddScoringManagers(Scene& scene) {
    EnsureManager<JuiceManager>(scene, "JuiceManager");
    EnsureManager<GameState>(scene, "GameState");
    EnsureManager<PersistenceManager>(scene, "PersistenceManager");
    EnsureManager<DebugManager>(scene, "DebugManager");
    EnsureManager<LeaderBoards>(scene, "LeaderBoards");
    EnsureManager<ReplayPlayer>(scene, "ReplayPlayer");
    EnsureManager<PlayStatistics>(scene, "PlayStatistics");
}

// The managers that keep a game's record, which the production line opens at its start and every
// move reports to: the replay player and recorder and the undo.
inline void AddRecordManagers(Scene& scene) {
    EnsureManager<ReplayPlayer>(scene, "ReplayPlayer");
    EnsureManager<ReplayRecorder>(scene, "ReplayRecorder");
    EnsureManager<UndoManager>(scene, "UndoManager");
}

// The audio as the game's pieces reach it: counts some of the sounds they ask for and plays none.
struct CountingAudio : AudioSelector {
    int drops = 0, launches = 0, bombPlaces = 0;
    void PlaySoundDrop() override { ++drops; }
    void PlaySoundSmartBombLaunch() override { ++launches; }
    void PlaySoundSmartBombPlace() override { ++bombPlaces; }
};

// Counts the board's resets: each time it goes down, sampled once a frame.
struct BoardResets {
    int count = 0;
    bool wasGrown = BoardGrowHandler::Instance && BoardGrowHandler::Instance->IsBoardGrown();
    void Sample() {
        bool grown = BoardGrowHandler::Instance && BoardGrowHandler::Instance->IsBoardGrown();
        if (wasGrown && !grown) ++count;
        wasGrown = grown;
    }
};

// Frames of a sixtieth of a second until the scene is still (the board grown, no clip running), at
// most `seconds`; the board's resets meanwhile are counted.
inline void RunUntilSettled(Scene& scene, BoardResets* resets = nullptr, double seconds = 20.0) {
    for (int i = 0; i < seconds * 60 && !ScriptHooks::Unsettled().empty(); ++i) {
        scene.Frame(1.0f / 60.0f);
        if (resets) resets->Sample();
    }
}

// The real "Game" scene on the store as the test left it, with its board grown and still.
inline void OpenGameScene(Scene& scene) {
    ScriptHooks::Clear();
    GameServices::SetInstance(nullptr);  // a fresh client: no online best from an earlier test
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    RunUntilSettled(scene);
}

// The production line stands beside the board.
inline bool ProductionLineShown() {
    for (const Ref<GameObject>& line : BuildingGenerator::Instance->ProductionLines)
        if (line && line->ActiveSelf()) return true;
    return false;
}

// The orbit's yaw, degrees: where the player has turned the camera.
inline float CameraYaw() {
    GameObject* pitch = CameraSettings::Instance->gameObject()->GetParent();
    return pitch->GetParent()->GetEulerAngles().y;
}
inline void TurnCamera(float yaw) {
    GameObject* pitch = CameraSettings::Instance->gameObject()->GetParent();
    pitch->GetParent()->SetEulerAngles({0.0f, yaw, 0.0f});
}

}  // namespace hr::test_support
