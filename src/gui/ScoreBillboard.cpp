// Numbers, facing and removal of a score billboard.
#include "gui/ScoreBillboard.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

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

// The plates in layout units: block scores in a row at the bottom, the sum above with the bonus to
// its right.
constexpr float kScoreSlot = 5.2f, kScoreHalfWidth = 2.4f, kScoreBottom = 0.24f;
constexpr float kSumHalfWidth = 3.5f, kSumBottom = 3.3f, kTop = 7.1f, kBonusRight = 8.5f;
// Pixels between two stacked pop-ups, and the share of the screen's height at the top (the score
// panels) that a stack keeps out of.
constexpr float kStackGap = 4.0f;
constexpr float kTopBand = 0.14f;
}  // namespace

void ScoreBillboard::Awake() {
    if (!AnimControllerComp) AnimControllerComp = GetComponent<ScoreAnimController>();
}

void ScoreBillboard::Start() {
    hr::Camera* cam = CameraSettings::Instance ? CameraSettings::Instance->GetGameCam() : nullptr;
    if (!cam) cam = hr::Camera::Main();
    if (cam) Camera = cam->gameObject();
    FaceCamera();
    if (cam) KeepClearOfOthers(*cam);
}

ScoreBillboard::ScreenBox ScoreBillboard::BoxOnScreen(const hr::Camera& camera) const {
    const ScoreAnimController* controller = AnimControllerComp.Get();
    GameObject* layout = Layout.Get();
    ScreenBox box;
    if (!controller || !layout) return box;
    float left, right, bottom = controller->compact ? kSumBottom : kScoreBottom;
    if (controller->compact) {
        left = -kSumHalfWidth;
        right = controller->hasBonus ? kBonusRight : kSumHalfWidth;
    } else {
        int slots = std::max(1, controller->blockCount);
        left = -1.5f * kScoreSlot - kScoreHalfWidth;
        right = std::max(controller->hasBonus ? kBonusRight : kSumHalfWidth,
                         (slots - 2.5f) * kScoreSlot + kScoreHalfWidth);
    }
    const glm::mat4 world = layout->WorldMatrix();
    bool first = true;
    for (glm::vec2 corner :
         {glm::vec2(left, bottom), glm::vec2(right, bottom), glm::vec2(left, kTop), glm::vec2(right, kTop)}) {
        glm::vec2 p = glm::vec2(camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 0.0f, 1.0f))));
        box.min = first ? p : glm::min(box.min, p);
        box.max = first ? p : glm::max(box.max, p);
        first = false;
    }
    return box;
}

void ScoreBillboard::KeepClearOfOthers(const hr::Camera& camera) {
    ScoreAnimController* controller = AnimControllerComp.Get();
    if (!controller || !Layout) return;
    std::vector<ScreenBox> shown;
    for (const ScoreBillboard* other : scene().FindComponents<ScoreBillboard>())
        if (other != this && other->_arranged && other->gameObject()->ActiveInHierarchy())
            shown.push_back(other->_screenBox);
    ScreenBox box = BoxOnScreen(camera);
    bool crowded =
        std::any_of(shown.begin(), shown.end(), [&](const ScreenBox& o) { return box.Overlaps(o); });
    if (crowded) {
        controller->compact = true;
        box = BoxOnScreen(camera);
    }
    // Up the screen until it covers none of them (the pop-ups it passes were placed the same way);
    // where that runs into the score panels at the top, down instead.
    auto clear = [&](float direction) {
        ScreenBox moved = box;
        for (size_t round = 0; round <= shown.size(); ++round) {
            float need = 0.0f;
            for (const ScreenBox& o : shown)
                if (moved.Overlaps(o))
                    need = std::max(need, direction < 0.0f ? moved.max.y - o.min.y + kStackGap
                                                           : o.max.y - moved.min.y + kStackGap);
            if (need <= 0.0f) break;
            moved.min.y += direction * need;
            moved.max.y += direction * need;
        }
        return moved;
    };
    const float screenHeight = static_cast<float>(Input::ScreenHeight());
    ScreenBox placed = clear(-1.0f);
    if (placed.min.y < kTopBand * screenHeight) {
        ScreenBox below = clear(1.0f);
        if (below.max.y < (1.0f - kTopBand) * screenHeight) placed = below;
    }
    float lift = box.min.y - placed.min.y;
    box = placed;
    if (lift != 0.0f) {
        // Pixels to world units at the pop-up's depth, along the camera's up.
        GameObject* cam = camera.gameObject();
        glm::vec3 up = cam->GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 at = gameObject()->GetPosition();
        float perUnit = glm::length(glm::vec2(camera.WorldToScreenPoint(at + up)) -
                                    glm::vec2(camera.WorldToScreenPoint(at)));
        if (perUnit > 1e-4f) gameObject()->SetPosition(at + up * (lift / perUnit));
    }
    _screenBox = box;
    _arranged = true;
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
