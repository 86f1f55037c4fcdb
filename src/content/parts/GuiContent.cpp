// Scene data of this subsystem: its objects in the "Game" scene.
#include "content/SceneParts.h"
#include "platform/Scene.h"

namespace hr {

void AddStartSceneObjects(Scene& scene) {
    // Until the GUI lands the start scene goes straight to the game.
    GameObject* root = scene.CreateObject("GUIBackbone");
    root->DontDestroyOnLoad();
    scene.LoadScene("Game");
}

}  // namespace hr
