// The start scene and the "Game" scene, in the creation order the game needs: managers that others
// reach in Start are created first, and the board exists before the production line sets it up.
#include "content/Scenes.h"

#include "content/SceneParts.h"
#include "platform/Scene.h"

namespace hr {

void RegisterScenes(Scene& scene) {
    RegisterScriptHooks();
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
    });
}

}  // namespace hr
