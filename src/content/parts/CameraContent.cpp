// Scene data of the input and camera: the orbit rig over the board's centre, the lens and the camera
// distance of every screen class, the orbit's limits, the pointer input and the script's place target.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "content/RulesSettings.h"
#include "content/SceneParts.h"
#include "input/BuildingSeeThrough.h"
#include "input/CameraSettings.h"
#include "input/InputCommon.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"
#include "input/MovePreview.h"
#include "input/ScreenResolution.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/gui/UiEventSystem.h"

namespace hr {
namespace {

// The board's fields stand at (10 r, 0, 10 c) for r, c in 0..4: the orbit turns about its centre.
constexpr glm::vec3 kBoardCentre{20.0f, 0.0f, 20.0f};
constexpr float kFieldOfView = 35.0f;
// What the start view frames: across the screen, the board's 50 x 50 plinth seen corner-on (half
// diagonal about 36) with a little air; up and down, the board, the production line in front of it and
// the first floors of the buildings. Whichever is tighter for the screen sets the distance.
constexpr float kFrameHalfWidth = 38.0f;
constexpr float kFrameHalfHeight = 50.0f;
// The middle of that frame lies a little in front of the board's centre, between board and line.
constexpr float kFrameCentreDrop = 7.0f;
// A diagonal view shows two faces of every building; a middle pitch shows their floors and the
// fields between them.
constexpr float kStartYaw = 45.0f;
constexpr float kStartPitch = 52.0f;

// Camera local z that frames the board on a screen of the given height / width ratio. Each portrait
// class is fitted for its tallest screen; landscape screens are fitted by their height.
float FitDistance(float ratio) {
    float tanVertical = std::tan(glm::radians(kFieldOfView) * 0.5f);
    float tanHorizontal = tanVertical / ratio;
    return -std::max(kFrameHalfWidth / tanHorizontal, kFrameHalfHeight / tanVertical);
}

bool OnScreen(glm::vec3 screen) {
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x < Input::ScreenWidth() &&
           screen.y < Input::ScreenHeight();
}

bool CanTakeAPiece(const GroundField& field, const BoxCollider& collider) {
    const BoardGrowHandler* board = BoardGrowHandler::Instance;
    bool boardAtRest =
        !board || (board->IsBoardGrown() && !board->IsBoardInTransition() && !board->IsAnimating());
    return boardAtRest && field.IsFieldActive() && collider.colliderEnabled && collider.IsEnabled() &&
           collider.gameObject()->ActiveInHierarchy();
}

// `place R C` aims where a player would: at the empty field, or at the top of its building. Points
// across the top face are tried from the centre outwards until one picks the target and no GUI
// covers it, as a player would press the part they can see.
ScriptHooks::PlaceAim AimPlace(int row, int column, glm::vec2& point) {
    Camera* main = Camera::Main();
    BoxCollider* collider = InputCommon::PickCollider(row - 1, column - 1);
    if (!main || !collider) return ScriptHooks::PlaceAim::NoField;
    GroundField* field = GridManager::Instance->GetGroundField(row - 1, column - 1);
    const bool empty = field && !field->HasBuilding();
    glm::vec3 projected = main->WorldToScreenPoint(InputCommon::ColliderCentre(collider));
    point = {projected.x, projected.y};
    const glm::mat4 world = collider->gameObject()->WorldMatrix();
    const glm::vec3 half = collider->size * 0.5f;
    static const float kSteps[] = {0.0f, 0.4f, -0.4f, 0.8f, -0.8f};
    bool seen = false;
    for (float u : kSteps)
        for (float v : kSteps) {
            glm::vec3 local = collider->center + glm::vec3(u * half.x, half.y, v * half.z);
            glm::vec3 screen = main->WorldToScreenPoint(glm::vec3(world * glm::vec4(local, 1.0f)));
            if (!OnScreen(screen)) continue;
            glm::vec2 at(screen.x, screen.y);
            bool reaches = false;
            if (empty) {
                reaches = InputCommon::PickAt(*main, at) == collider;
            } else {
                RaycastHit hit;
                reaches = Physics::Raycast(main->ScreenPointToRay(at), hit) && hit.collider == collider;
            }
            if (!reaches) continue;
            // A part under the GUI is kept in case nothing else shows; a screen over the whole board
            // takes the press then, as it would take a player's.
            bool underGui =
                UiEventSystem::Instance && UiEventSystem::TopmostAt(UiEventSystem::Instance->scene(), at);
            if (!seen || !underGui) point = at;
            seen = true;
            if (!underGui) return ScriptHooks::PlaceAim::Reaches;
        }
    // An occupied field keeps its old aim at the centre, where the press lands on what covers it; so
    // does a field that cannot take a piece now (switched off, or the board still moving).
    return seen || !empty || !CanTakeAPiece(*field, *collider) ? ScriptHooks::PlaceAim::Reaches
                                                               : ScriptHooks::PlaceAim::Unreachable;
}

}  // namespace

void AddCameraObjects(Scene& scene) {
    GameObject* screenObject = scene.CreateObject("ScreenResolution");
    auto* screen = screenObject->AddComponent<ScreenResolution>();
    screen->camDist_4_3 = FitDistance(4.0f / 3.0f);
    screen->camDist_3_2 = FitDistance(1.6f);   // the class holds every screen up to 1.6 : 1
    screen->camDist_16_9 = FitDistance(2.0f);  // up to 2 : 1
    screen->camDist_19_9 = FitDistance(2.4f);  // the tallest phones sold, about 21 : 9
    screen->camDist_landscape = FitDistance(0.75f);

    GameObject* yaw = scene.CreateObject("CameraDollyYaw");
    yaw->localPosition = kBoardCentre;
    yaw->SetLocalEulerAngles({0.0f, kStartYaw, 0.0f});
    GameObject* pitch = scene.CreateObject("CameraDollyPitch", yaw);
    pitch->SetLocalEulerAngles({kStartPitch, 0.0f, 0.0f});
    // The camera looks along its +z, so standing at a negative local z it faces the pivot.
    GameObject* cameraObject = scene.CreateObject("GameCamera", pitch);
    cameraObject->localPosition = {0.0f, -kFrameCentreDrop, screen->camDist_16_9};
    // The line rides with the orbit's yaw, so the coming pieces always stand in front of the player
    // in the same order; it was placed for the start yaw, which it keeps as its place on the pivot.
    if (GameObject* line = scene.FindObject("ProductionLine")) line->SetParent(yaw, true);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClip = 5.0f;
    camera->farClip = 2000.0f;
    auto* settings = cameraObject->AddComponent<CameraSettings>();
    settings->CameraDownLimit = 90.0f;
    settings->CameraUpLimit = 15.0f;
    settings->StartYaw = kStartYaw;
    settings->StartPitch = kStartPitch;

    // Both variants sit in the scene; each switches itself off where the other one belongs.
    GameObject* inputObject = scene.CreateObject("Input");
    auto* mouse = inputObject->AddComponent<InputMouse>();
    auto* touch = inputObject->AddComponent<InputTouch>();
    for (InputCommon* input : {static_cast<InputCommon*>(mouse), static_cast<InputCommon*>(touch)}) {
        input->SceneCamera = camera;
        input->CameraDollyYaw = yaw;
        input->CameraDollyPitch = pitch;
    }
    auto* seeThrough = inputObject->AddComponent<BuildingSeeThrough>();
    seeThrough->SceneCamera = camera;
    seeThrough->Inputs = {Ref<InputCommon>(mouse), Ref<InputCommon>(touch)};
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

    ScriptHooks::SetPlaceAim(AimPlace);
    ScriptHooks::SetCameraAngles([](float yawDegrees, float pitchDegrees) {
        Scene* current = Scene::Current();
        GameObject* yawPivot = current ? current->FindObject("CameraDollyYaw") : nullptr;
        GameObject* pitchPivot = current ? current->FindObject("CameraDollyPitch") : nullptr;
        if (!yawPivot || !pitchPivot) return;
        float down = CameraSettings::Instance ? CameraSettings::Instance->CameraDownLimit : 90.0f;
        float up = CameraSettings::Instance ? CameraSettings::Instance->CameraUpLimit : 15.0f;
        yawPivot->SetEulerAngles({0.0f, std::fmod(yawDegrees + 360.0f, 360.0f), 0.0f});
        pitchPivot->SetLocalEulerAngles({std::clamp(pitchDegrees, up, down), 0.0f, 0.0f});
    });
}

}  // namespace hr
