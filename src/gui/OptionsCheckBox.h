// One option's check box (sound, music, double tap, rumble or focus pause): shows ";" when on and "/" when
// off, toggles the option, and mirrors the state on the boxes of the same option on other panes.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiText;

enum class Option { Sound = 0, Music = 1, DoubleTap = 2, Rumble = 3, FocusPause = 4, Undo = 5, Preview = 6 };

class OptionsCheckBox : public Component {
public:
    std::vector<Ref<OptionsCheckBox>> syncChecks;
    hr::Option option = hr::Option::Sound;
    Ref<UiText> checkBoxText;

    static constexpr const char* OnText = ";";
    static constexpr const char* OffText = "/";

    void Start() override;
    void OnEnable() override;

    void OnToggleOption();
    void SynchronizeCheckBoxDisplay(bool isOn);
    void AdjustCheckBoxDisplay(bool isOn);

    // The option's current state as its manager holds it.
    static bool ReadOption(hr::Option option);

private:
    bool _started = false;
};

}  // namespace hr
