// One tutorial level: its explanation slide, its presets and optional grid of active fields, its
// completion condition (the condition component on the same object) and how the board changes when
// the level begins.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace hr {

class TutorialCondition;

class TutorialSetup : public Component {
public:
    Ref<GameObject> guiSlide;
    float delayOnDone = 0.0f;
    bool resetBoard = false;
    bool changeGrid = false;
    bool changeProduction = false;
    // Asset names relative to the assets folder; an empty grid file name means no grid file.
    std::string tutorialPresetFile;
    std::string tutorialGridFile;

    void Awake() override;

    void ShowExplanationGui(bool doShow);
    void StartContinuousConditionChecking();
    void StopContinuousConditionChecking();
    bool CheckTutorialCondition();
    std::string GetBuildingPresetFile() const;
    std::optional<std::vector<GridPosition>> GetActiveGridFields() const { return _gridSetup; }
    std::optional<std::vector<GridPosition>> ReadGridFile() const;

    // The fields marked `x` in the first five characters of the first five lines. Short lines and
    // missing lines leave their fields inactive.
    static std::vector<GridPosition> ParseGrid(const std::string& text);

private:
    std::optional<std::vector<GridPosition>> _gridSetup;
    Ref<TutorialCondition> _doneCondition;
    std::string _presetText;
};

}  // namespace hr
