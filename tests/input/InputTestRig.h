// A small scene for the input tests: the orbit pivots, a camera with its settings, both pointer
// variants, and helpers that feed one frame of pointer state at a time.
#pragma once
#include <functional>

#include "input/CameraSettings.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "records/ReplayPlayer.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"

namespace hr::testing {

struct InputTestRig {
    Scene scene;
    GameObject* yaw = nullptr;
    GameObject* pitch = nullptr;
    Camera* camera = nullptr;
    CameraSettings* settings = nullptr;
    InputMouse* mouse = nullptr;
    InputTouch* touch = nullptr;

    // Camera over (20, 0, 20) looking down at `startPitch`; the touch variant runs when `android`.
    explicit InputTestRig(bool android = false, float startPitch = 45.0f) {
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        Input::SetAndroid(android);
        // The pointer asks whether a game is in play, a move is being solved or a replay plays.
        test_support::EnsureManager<GameState>(scene, "GameState")->Pause = false;
        test_support::EnsureManager<SolverServer>(scene, "SolverServer");
        test_support::EnsureManager<ReplayPlayer>(scene, "ReplayPlayer");
        scene.Instantiate(
            [&](Scene& s) {
                yaw = s.CreateObject("CameraDollyYaw");
                pitch = s.CreateObject("CameraDollyPitch", yaw);
                pitch->SetLocalEulerAngles({startPitch, 0.0f, 0.0f});
                GameObject* cameraObject = s.CreateObject("GameCamera", pitch);
                cameraObject->localPosition = {0.0f, 0.0f, -150.0f};
                camera = cameraObject->AddComponent<Camera>();
                settings = cameraObject->AddComponent<CameraSettings>();
                GameObject* inputObject = s.CreateObject("Input", yaw);
                mouse = inputObject->AddComponent<InputMouse>();
                touch = inputObject->AddComponent<InputTouch>();
                for (InputCommon* input :
                     {static_cast<InputCommon*>(mouse), static_cast<InputCommon*>(touch)}) {
                    input->SceneCamera = camera;
                    input->CameraDollyYaw = yaw;
                    input->CameraDollyPitch = pitch;
                }
                return yaw;
            },
            {20.0f, 0.0f, 20.0f});
    }
    ~InputTestRig() {
        Input::Reset();
        Input::SetAndroid(false);
    }

    // One frame: clear the edges, set this frame's state, run the scene.
    void Frame(const std::function<void()>& setInput = {}) {
        Input::BeginFrame();
        if (setInput) setInput();
        scene.Frame(1.0f / 60.0f);
    }
    void MouseMove(glm::vec2 p) {
        Frame([&] { Input::SetMousePosition(p); });
    }
    void MousePress(glm::vec2 p) {
        Frame([&] {
            Input::SetMousePosition(p);
            Input::SetMouseButton(0, true);
        });
    }
    void MouseRelease(glm::vec2 p) {
        Frame([&] {
            Input::SetMousePosition(p);
            Input::SetMouseButton(0, false);
        });
    }
    // A click: the pointer rests at p for a frame, then the button goes down and up.
    void Click(glm::vec2 p) {
        MouseMove(p);
        MousePress(p);
        MouseRelease(p);
    }
    void TouchAt(glm::vec2 p) {
        Frame([&] { Input::SetTouch(1, p, false, false); });
    }
    void TouchLift() {
        Frame([&] { Input::SetTouch(0, glm::vec2(0.0f), false, false); });
    }
    void Tap(glm::vec2 p) {
        TouchAt(p);
        TouchLift();
    }

    float Yaw() const { return yaw->GetEulerAngles().y; }
    float Pitch() const {
        float x = pitch->GetLocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

}  // namespace hr::testing
