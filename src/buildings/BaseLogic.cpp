// A building: bracket stack, heights, placement on its field, bombing, removal and its points.
#include "buildings/BaseLogic.h"

#include <algorithm>

#include "audio/AudioSelector.h"
#include "board/GroundField.h"
#include "buildings/BracketLogic.h"
#include "debug/DebugManager.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "records/HighScoreManager.h"
#include "rules/Decisions.h"
#include "tutorial/TutorialManager.h"

namespace hr {

void BaseLogic::Awake() {
    _cachedHeight = 0;
    _growCounts = 0;
    _points = {0, 0, 0, 0};
    _brackets.clear();
}

void BaseLogic::OnAnimationEvent(const std::string& name) {
    if (name == "OnSmartRocketAnimDone") OnSmartRocketAnimDone();
}

void BaseLogic::OnPlacementSetup(GroundField* ground, bool wasPreset) {
    _ground.Reset(ground);
    for (const Ref<BracketLogic>& bracket : std::vector<Ref<BracketLogic>>(_brackets))
        if (bracket) bracket->OnPlacementSetup(this, ground, wasPreset);
    if (wasPreset) PositionBuildingOnGround(true);
}

void BaseLogic::PositionBuildingOnGround(bool wasPreset) {
    if (GroundField* ground = _ground.Get()) {
        GameObject* root = gameObject();
        root->SetParent(ground->gameObject(), false);
        root->localPosition = glm::vec3(0.0f);
        root->localScale = glm::vec3(1.0f);
        root->SetRotation(ground->gameObject()->GetRotation());
    }
    CachedHeight();
    if (DebugManager::GhostBlockDebug()) {
        const std::string text = ToString();
        Debug::Log("PLACE \t" + text);
        GroundField* ground = _ground.Get();
        if (!wasPreset && ground && ground->BuildingDescriptor != text) {
            Debug::Log("Ghost block catch.");
            Debug::Pause();
        }
    }
}

void BaseLogic::Select() {
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) bracket->SwapSelectionMaterial(true);
}

void BaseLogic::Deselect() {
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) bracket->SwapSelectionMaterial(false);
}

void BaseLogic::Bomb() {
    AudioSelector::Instance->PlaySoundSmartBombPlace();
    GameState::Instance->Rumble(1.0f, 350);
    for (const Ref<BracketLogic>& bracket : _brackets) {
        if (!bracket) continue;
        bracket->WasBombed = true;
        bracket->UnregisterFromSolverServer();
    }
    Remove(true);
}

void BaseLogic::PrintStack() const {
    Debug::Log("++++");
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket)
            Debug::Log(std::string(hr::ToString(bracket->Color)) + " " + std::to_string(bracket->BlockCount));
}

int BaseLogic::GetChangedBuildingHeight() {
    if (!_didJustGrow) return 0;
    _didJustGrow = false;
    return _cachedHeight;
}

int BaseLogic::GetBuildingHeight() const {
    int height = 0;
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket && !bracket->WasPulled) height += bracket->BlockCount;
    return height;
}

void BaseLogic::CachedHeight() {
    int height = 0;
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) height += bracket->BlockCount;
    _cachedHeight = height;
}

void BaseLogic::AddHeightPoints(int blockCount) {
    _growCounts += 1;
    // Four entries back the billboard's four scores; a fifth and later grown block of the same round
    // books into the last entry so its points are not lost.
    const int entry = rules::BookingEntry(_growCounts);
    for (int i = 0; i < blockCount; ++i) {
        _cachedHeight += 1;
        _didJustGrow = true;
        _points[entry] += HighScoreManager::Instance->GetHeightPoints(_cachedHeight);
    }
}

int BaseLogic::GetPoints() {
    if (_growCounts == 0) return 0;
    bool windowed = false;
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket && bracket->IsWindowed) windowed = true;
    const int bonus = windowed ? rules::WindowMultiply : 1;
    const int booked = std::min(_growCounts, static_cast<int>(_points.size()));
    int sum = 0;
    for (int i = 0; i < booked; ++i) sum += _points[i];
    const int total = sum * bonus;

    BracketLogic* top = GetTopBracket();
    glm::vec3 position = top && top->Socket ? top->Socket->GetPosition() : gameObject()->GetPosition();
    position.y += 1.0f;
    // The billboard adds the points to the running score.
    HighScoreManager::Instance->ShowBuildingScore(position, booked, _points, bonus, total);

    _growCounts = 0;
    _points = {0, 0, 0, 0};
    return total;
}

BracketLogic* BaseLogic::GetBracket(BlockColor color) const {
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket && bracket->Color == color) return bracket.Get();
    return nullptr;
}

BracketLogic* BaseLogic::GetTopBracket() const {
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket && bracket->IsTopBracket()) return bracket.Get();
    return nullptr;
}

void BaseLogic::AddBracket(BracketLogic* newBracket) {
    if (!newBracket) return;
    BracketLogic* top = nullptr;
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) top = bracket.Get();
    if (top) {
        top->StackOnTop(newBracket);
    } else {
        ParentToBuildingBase(newBracket);
    }
    newBracket->SetBase(this);
    _brackets.emplace_back(newBracket);
    if (BracketLogic* bottom = _brackets.front().Get()) bottom->UpdateFloorHeights();
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) bracket->UpdateBlockTypes(true);
}

bool BaseLogic::IsMulticolor() const {
    int standing = 0;
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket && !bracket->WasPulled) ++standing;
    return standing > 1;
}

void BaseLogic::RemoveBracket(BracketLogic* bracket, bool wasBombed) {
    if (!bracket) return;
    auto it = std::find_if(_brackets.begin(), _brackets.end(),
                           [&](const Ref<BracketLogic>& b) { return b.Get() == bracket; });
    if (it == _brackets.end()) {
        Debug::LogWarning("BaseLogic: bracket to remove does not belong to " + gameObject()->GetName());
        return;
    }
    _brackets.erase(it);
    std::erase_if(_brackets, [](const Ref<BracketLogic>& b) { return !b; });
    if (_brackets.empty()) {
        Remove(wasBombed);
        return;
    }
    BracketLogic* above = bracket->BracketAbove.Get();
    BracketLogic* below = bracket->BracketBelow.Get();
    if (above && below) {
        below->StackOnTop(above);
    } else if (above) {
        ParentToBuildingBase(above);
    } else if (below) {
        below->BracketAbove.Reset();
    }
    if (!wasBombed) scene().Destroy(bracket->gameObject());
}

void BaseLogic::Remove(bool wasBombed) {
    if (GroundField* ground = _ground.Get()) ground->RemoveBuilding(wasBombed);
    _ground.Reset();
    if (wasBombed) {
        StartSmartFlyAnim();
    } else {
        scene().Destroy(gameObject());
    }
    if (SmartRocketAnim) SmartRocketAnim->Play("SmartRocket");
}

void BaseLogic::StartSmartFlyAnim() {
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) bracket->StartSmartFlyAnim(_cachedHeight);
}

void BaseLogic::OnSmartRocketAnimDone() {
    gameObject()->SetActive(false);
    scene().Destroy(gameObject());
    // A tutorial level may be waiting for the bombed building to be gone.
    if (GameState::Instance->GameMode == GameMode::Tutorial)
        TutorialManager::Instance->CheckTutorialCondition();
}

void BaseLogic::ParentToBuildingBase(BracketLogic* bracket) {
    if (!bracket) return;
    bracket->BracketBelow.Reset();
    GameObject* object = bracket->gameObject();
    object->SetParent(gameObject(), false);
    object->localPosition = glm::vec3(0.0f);
    object->localScale = glm::vec3(1.0f);
}

std::string BaseLogic::ToString() const {
    std::string text = "]";
    for (const Ref<BracketLogic>& bracket : _brackets)
        if (bracket) text += bracket->ToString();
    return text + ">";
}

}  // namespace hr
