// Scene data of debug mode: the debug manager and its on-screen text along the bottom of the screen.
#include "content/SceneParts.h"
#include "debug/DebugManager.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"

namespace hr {

void AddDebugObjects(Scene& scene) {
    GameObject* root = scene.CreateObject("DebugManager");
    GameObject* textObject = scene.CreateObject("DebugText", root);
    auto* rect = textObject->AddComponent<UiRect>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->offsetMin = {24.0f, -150.0f};
    rect->offsetMax = {-24.0f, -90.0f};
    rect->order = 1000;  // above every screen
    auto* text = textObject->AddComponent<UiText>();
    text->fontSize = 34.0f;
    text->color = {1.0f, 1.0f, 1.0f, 0.9f};
    auto* manager = root->AddComponent<DebugManager>();
    manager->debugText = text;

    // The hidden button: the script's `button debug` presses it as a player would.
    ScriptHooks::SetButton("debug", [] {
        DebugManager::Instance->OnDebugButton();
        return true;
    });
}

}  // namespace hr
