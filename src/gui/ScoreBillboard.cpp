// Numbers, facing and removal of a score billboard.
#include "gui/ScoreBillboard.h"

#include <algorithm>
#include <string>

#include "gui/ScoreAnimController.h"
#include "input/CameraSettings.h"
#include "platform/Camera.h"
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
    glm::vec3 angles = board->GetEulerAngles();
    board->LookAt(cam->GetPosition());
    float turned = board->GetEulerAngles().y;
    // Only the turn about the vertical axis follows the camera; tilt and roll stay as they were.
    board->SetEulerAngles(glm::vec3(angles.x, turned + 180.0f, angles.z));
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
    if (HighScoreManager::Instance) HighScoreManager::Instance->SetYourCurrentPoints(_scoreSum);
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
