// The start scene and the "Game" scene, in the creation order the game needs.
#include "content/Scenes.h"

#include "platform/Scene.h"

namespace hr {

void RegisterScenes(Scene& scene) {
    scene.RegisterScene("Start", [](Scene& s) {
        GameObject* root = s.CreateObject("Start");
        root->DontDestroyOnLoad();
        s.LoadScene("Game");
    });
    scene.RegisterScene("Game", [](Scene& s) { s.CreateObject("Game"); });
}

}  // namespace hr
