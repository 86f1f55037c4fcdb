// Scene data of the input and camera: the orbit rig over the board's centre, the lens and the camera
// distance of every screen class, the orbit's limits, the pointer input and the script's place target.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/RulesSettings.h"
#include "content/SceneParts.h"
#include "input/CameraSettings.h"
#include "input/InputCommon.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"
#include "input/MovePreview.h"
#include "input/ScreenResolution.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"

namespace hr {
namespace {

// The board's fields stand at (10 r, 0, 10 c) for r, c in 0..4: the orbit turns about its centre.
constexpr glm::vec3 kBoardCentre{20.0f, 0.0f, 20.0f};
constexpr float kFieldOfView = 35.0f;
// What has to stay in view from every yaw: the board's 50 x 50 plinth (half diagonal about 36) and
// the production line beside it, with room for the first floors of the buildings.
constexpr float kViewRadius = 48.0f;
// A diagonal view shows two faces of every building; a middle pitch shows their floors and the
// fields between them.
constexpr float kStartYaw = 45.0f;
constexpr float kStartPitch = 52.0f;

// Camera local z that keeps a sphere of kViewRadius round the pivot inside the narrower half of the
// view on a screen of the given height / width ratio. Each class is fitted for its tallest screen.
float FitDistance(float ratio) {
    float tanVertical = std::tan(glm::radians(kFieldOfView) * 0.5f);
    float tanHorizontal = tanVertical / ratio;
    float half = std::atan(std::min(tanVertical, tanHorizontal));
    return -kViewRadius / std::sin(half);
}

}  // namespace

void AddCameraObjects(Scene& scene) {
    GameObject* screenObject = scene.CreateObject("ScreenResolution");
    auto* screen = screenObject->AddComponent<ScreenResolution>();
    screen->camDist_4_3 = FitDistance(4.0f / 3.0f);
    screen->camDist_3_2 = FitDistance(1.6f);   // the class holds every screen up to 1.6 : 1
    screen->camDist_16_9 = FitDistance(2.0f);  // up to 2 : 1
    screen->camDist_19_9 = FitDistance(2.4f);  // the tallest phones sold, about 21 : 9

    GameObject* yaw = scene.CreateObject("CameraDollyYaw");
    yaw->localPosition = kBoardCentre;
    yaw->SetLocalEulerAngles({0.0f, kStartYaw, 0.0f});
    GameObject* pitch = scene.CreateObject("CameraDollyPitch", yaw);
    pitch->SetLocalEulerAngles({kStartPitch, 0.0f, 0.0f});
    // The camera looks along its +z, so standing at a negative local z it faces the pivot.
    GameObject* cameraObject = scene.CreateObject("GameCamera", pitch);
    cameraObject->localPosition = {0.0f, 0.0f, screen->camDist_16_9};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClip = 5.0f;
    camera->farClip = 2000.0f;
    auto* settings = cameraObject->AddComponent<CameraSettings>();
    settings->CameraDownLimit = 90.0f;
    settings->CameraUpLimit = 15.0f;

    // Both variants sit in the scene; each switches itself off where the other one belongs.
    GameObject* inputObject = scene.CreateObject("Input");
    auto* mouse = inputObject->AddComponent<InputMouse>();
    auto* touch = inputObject->AddComponent<InputTouch>();
    for (InputCommon* input : {static_cast<InputCommon*>(mouse), static_cast<InputCommon*>(touch)}) {
        input->SceneCamera = camera;
        input->CameraDollyYaw = yaw;
        input->CameraDollyPitch = pitch;
    }
    auto* preview = inputObject->AddComponent<MovePreview>();
    preview->inputs = {mouse, touch};
    preview->settings = SceneRulesSettings();
    GameObject* previewText = scene.CreateObject("MovePreviewPoints");
    auto* text = previewText->AddComponent<WorldText>();
    text->size = 4.5f;
    text->color = glm::vec4(1.0f, 0.55f, 0.1f, 1.0f);  // the buttons' orange reads on light and dark boards
    text->visible = false;
    preview->pointsText = text;
    ScriptHooks::SetLine("preview", [] {
        MovePreview* p = MovePreview::Instance;
        return p && p->HasPreview() ? std::to_string(p->Points()) : std::string("-");
    });

    // `place R C` aims where a player would: at the empty field, or at the top of its building.
    // A taller neighbour can hide the centre, so points across the top face are tried from the centre
    // outwards until one reaches the target, as a player would click the part they can see.
    ScriptHooks::SetPlaceTarget([](int row, int column, glm::vec2& point) {
        Camera* main = Camera::Main();
        BoxCollider* collider = InputCommon::PickCollider(row - 1, column - 1);
        if (!main || !collider) return false;
        glm::vec3 projected = main->WorldToScreenPoint(InputCommon::ColliderCentre(collider));
        if (projected.z <= 0.0f) return false;
        point = {projected.x, projected.y};
        const glm::mat4 world = collider->gameObject()->WorldMatrix();
        const glm::vec3 half = collider->size * 0.5f;
        static const float kSteps[] = {0.0f, 0.4f, -0.4f, 0.8f, -0.8f};
        for (float u : kSteps)
            for (float v : kSteps) {
                glm::vec3 local = collider->center + glm::vec3(u * half.x, half.y, v * half.z);
                glm::vec3 screen = main->WorldToScreenPoint(glm::vec3(world * glm::vec4(local, 1.0f)));
                if (screen.z <= 0.0f) continue;
                RaycastHit hit;
                if (Physics::Raycast(main->ScreenPointToRay({screen.x, screen.y}), hit) &&
                    hit.collider == collider) {
                    point = {screen.x, screen.y};
                    return true;
                }
            }
        return true;  // nothing visible: aim at the centre, where the press finds what covers it
    });
}

}  // namespace hr
