// Numbers, facing and removal of a score billboard.
#include "gui/ScoreBillboard.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "gui/ScoreAnimController.h"
#include "input/CameraSettings.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "records/HighScoreManager.h"

namespace hr {

namespace {
void SetText(const Ref<WorldText>& field, const std::string& text) {
    if (WorldText* t = field.Get()) t->text = text;
}
}  // namespace

void ScoreBillboard::Awake() {
    if (!AnimControllerComp) AnimControllerComp = GetComponent<ScoreAnimController>();
}

void ScoreBillboard::Start() {
    hr::Camera* cam = CameraSettings::Instance ? CameraSettings::Instance->GetGameCam() : nullptr;
    if (!cam) cam = hr::Camera::Main();
    if (cam) Camera = cam->gameObject();
    FaceCamera();
}

void ScoreBillboard::Update(float) {
    FaceCamera();
}

void ScoreBillboard::FaceCamera() {
    GameObject* board = Billboard.Get();
    GameObject* cam = Camera.Get();
    if (!board || !cam) return;
    // Parallel to the screen, its back to the camera as the layout expects: the plates keep their
    // shape from every pitch, straight down included.
    board->SetRotation(cam->GetRotation());
    if (auto* lens = cam->GetComponent<hr::Camera>()) KeepReadableSize(*lens);
}

void ScoreBillboard::KeepReadableSize(const hr::Camera& camera) {
    GameObject* layout = Layout.Get();
    if (!layout || LineWorldHeight <= 0.0f) return;
    if (!_layoutScaleKnown) {
        _layoutScale = layout->localScale;
        _layoutScaleKnown = true;
    }
    // Screen pixels per world unit at the billboard's depth.
    GameObject* cam = camera.gameObject();
    glm::vec3 forward = cam->GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    float depth = glm::dot(layout->GetPosition() - cam->GetPosition(), forward);
    int width = Input::ScreenWidth(), height = Input::ScreenHeight();
    if (depth <= 0.0f || height <= 0) return;
    float pixelsPerUnit =
        static_cast<float>(height) / (2.0f * depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    float wanted = MinLineScreenShare * static_cast<float>(std::max(width, height));
    float grow = std::max(1.0f, wanted / (LineWorldHeight * pixelsPerUnit));
    layout->localScale = _layoutScale * grow;
}

void ScoreBillboard::SetScores(int blockCount, int score1, int score2, int score3, int score4, int bonus,
                               int sum) {
    _scoreSum = sum;
    SetSumFrame(sum);
    ScoreAnimController* controller = AnimControllerComp.Get();
    // A round can grow more blocks than there are score slots; the sum still holds them all.
    if (controller) controller->blockCount = std::min(blockCount, MaxShownScores);
    if (controller) {
        SetText(controller->Score1Text, std::to_string(score1));
        SetText(controller->Score2Text, std::to_string(score2));
        SetText(controller->Score3Text, std::to_string(score3));
        SetText(controller->Score4Text, std::to_string(score4));
        controller->hasBonus = bonus > 1;
        SetText(controller->BonusText, std::to_string(bonus) + "x");
        SetText(controller->ScoreSumText, std::to_string(sum));
    }
    HighScoreManager::Instance->SetYourCurrentPoints(_scoreSum);
}

void ScoreBillboard::LaunchAnimation() {
    if (ScoreAnimController* controller = AnimControllerComp.Get())
        controller->LaunchAnimation();
    else
        DeSpawn();
}

void ScoreBillboard::SetSumFrame(int sum) {
    bool wide = sum >= 100;
    if (GameObject* frame = SumFrame00.Get()) frame->SetActive(!wide);
    if (GameObject* frame = SumFrame000.Get()) frame->SetActive(wide);
}

void ScoreBillboard::DeSpawn() {
    gameObject()->SetActive(false);
    gameObject()->GetScene().Destroy(gameObject());
}

}  // namespace hr
