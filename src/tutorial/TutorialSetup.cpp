// Reads the level's files once at creation and forwards condition calls to the level's condition.
#include "tutorial/TutorialSetup.h"

#include "platform/Log.h"
#include "platform/TextAssets.h"
#include "tutorial/TutorialCondition.h"

namespace hr {

// Loads a level's preset text and grid marks in Awake and keeps them, so the getters answer from
// memory. The condition component on the same object is held by reference, and the start, stop and
// check calls pass through it. Without a condition, starting and stopping do nothing and the check
// answers false. A grid of nullopt means no restriction, while a list names the active fields.
void TutorialSetup::Awake() {
    if (tutorialPresetFile.empty()) {
        Debug::LogWarning("TutorialSetup " + gameObject()->GetName() + ": no preset file");
    } else if (auto text = TextAssets::Read(tutorialPresetFile)) {
        _presetText = *text;
    }
    _gridSetup = ReadGridFile();
    _doneCondition.Reset(GetComponent<TutorialCondition>());
    if (!_doneCondition)
        Debug::LogWarning("TutorialSetup " + gameObject()->GetName() +
                          ": no condition, the level never completes");
    ShowExplanationGui(false);
}

void TutorialSetup::ShowExplanationGui(bool doShow) {
    if (GameObject* slide = guiSlide.Get()) slide->SetActive(doShow);
}

void TutorialSetup::StartContinuousConditionChecking() {
    if (TutorialCondition* condition = _doneCondition.Get()) condition->StartContinuousConditionChecking();
}

void TutorialSetup::StopContinuousConditionChecking() {
    if (TutorialCondition* condition = _doneCondition.Get()) condition->StopContinuousConditionChecking();
}

bool TutorialSetup::CheckTutorialCondition() {
    TutorialCondition* condition = _doneCondition.Get();
    return condition && condition->CheckCondition();
}

// Returns the file's contents, not its name; the text is empty when no file was named or the read
// failed.
std::string TutorialSetup::GetBuildingPresetFile() const {
    return _presetText;
}

std::optional<std::vector<GridPosition>> TutorialSetup::ReadGridFile() const {
    if (tutorialGridFile.empty()) return std::nullopt;
    std::optional<std::string> text = TextAssets::Read(tutorialGridFile);
    if (!text) {
        // An unreadable grid would otherwise switch the whole board off.
        Debug::LogWarning("TutorialSetup " + gameObject()->GetName() + ": grid file " + tutorialGridFile +
                          " unreadable, every field stays active");
        return std::nullopt;
    }
    std::vector<GridPosition> positions = ParseGrid(*text);
    if (positions.empty()) {
        // A grid without a single mark would leave the level with no field to play on.
        Debug::LogWarning("TutorialSetup " + gameObject()->GetName() + ": grid file " + tutorialGridFile +
                          " marks no field, every field stays active");
        return std::nullopt;
    }
    return positions;
}

// The line index becomes the first coordinate and the character index the second, both from 0:
// "..x" followed by "x" on the next line gives {0, 2} and {1, 0}.
std::vector<GridPosition> TutorialSetup::ParseGrid(const std::string& text) {
    constexpr int Size = 5;
    std::vector<GridPosition> positions;
    size_t lineStart = 0;
    // After a trailing newline lineStart equals the text size, which find still accepts; that last
    // line is simply empty.
    for (int r = 0; r < Size && lineStart <= text.size(); ++r) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        for (int c = 0; c < Size; ++c) {
            size_t at = lineStart + static_cast<size_t>(c);
            // Bounded by the line's end, not the text's, so a short line cannot pick up marks from
            // the line after it.
            if (at < lineEnd && text[at] == 'x') positions.push_back(GridPosition{r, c});
        }
        if (lineEnd == text.size()) break;
        lineStart = lineEnd + 1;
    }
    return positions;
}

}  // namespace hr
