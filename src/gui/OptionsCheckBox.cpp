// Option check boxes.
#include "gui/OptionsCheckBox.h"

#include "audio/AudioSelector.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Ui.h"

namespace hr {

bool OptionsCheckBox::ReadOption(hr::Option option) {
    switch (option) {
        case hr::Option::DoubleTap:
            return GameState::Instance && GameState::Instance->IsDoubleTapInputOn();
        case hr::Option::Music:
            return !AudioSelector::Instance || AudioSelector::Instance->IsMusicOn();
        case hr::Option::Sound:
            return !AudioSelector::Instance || AudioSelector::Instance->IsSoundOn();
        case hr::Option::Rumble:
            return GameState::Instance && GameState::Instance->IsRumbleOn();
        case hr::Option::FocusPause:
            return GameState::Instance && GameState::Instance->IsFocusPauseOn();
        case hr::Option::Undo:
            return GameState::Instance && GameState::Instance->IsUndoOptionOn();
        case hr::Option::Preview:
            return GameState::Instance && GameState::Instance->IsPreviewOptionOn();
    }
    return false;
}

void OptionsCheckBox::Start() {
    _started = true;
    AdjustCheckBoxDisplay(ReadOption(option));
}

// The GUI is built before the game scene restores the options, so a box shown later reads them again.
void OptionsCheckBox::OnEnable() {
    if (_started) SynchronizeCheckBoxDisplay(ReadOption(option));
}

void OptionsCheckBox::OnToggleOption() {
    bool isOn = false;
    switch (option) {
        case hr::Option::DoubleTap:
            isOn = GameState::Instance && GameState::Instance->ToggleDoubleTapInput();
            break;
        case hr::Option::Music:
            isOn = AudioSelector::Instance->ToggleMusic();
            break;
        case hr::Option::Sound:
            isOn = AudioSelector::Instance->ToggleSounds();
            break;
        case hr::Option::Rumble:
            isOn = GameState::Instance && GameState::Instance->ToggleRumble();
            break;
        case hr::Option::FocusPause:
            isOn = GameState::Instance && GameState::Instance->ToggleFocusPause();
            break;
        case hr::Option::Undo:
            isOn = GameState::Instance && GameState::Instance->ToggleUndoOption();
            break;
        case hr::Option::Preview:
            isOn = GameState::Instance && GameState::Instance->TogglePreviewOption();
            break;
    }
    AdjustCheckBoxDisplay(isOn);
}

void OptionsCheckBox::AdjustCheckBoxDisplay(bool isOn) {
    SynchronizeCheckBoxDisplay(isOn);
    for (const Ref<OptionsCheckBox>& box : syncChecks)
        if (OptionsCheckBox* b = box.Get(); b && b != this) b->SynchronizeCheckBoxDisplay(isOn);
}

void OptionsCheckBox::SynchronizeCheckBoxDisplay(bool isOn) {
    if (UiText* text = checkBoxText.Get()) text->text = isOn ? OnText : OffText;
}

}  // namespace hr
