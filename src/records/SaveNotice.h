// The strip at the top of the screen that tells the player, in one line, what the settings store has
// to say: that saving is off or failed, or that a damaged save file was mended.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace hr {

class SaveNotice : public Component {
public:
    Ref<GameObject> strip;  // hidden while there is nothing to say
    Ref<UiText> text;
    static constexpr float ShowSeconds = 6.0f;

    void Start() override;
    void Update(float dt) override;
    // The line shown now, empty while hidden.
    std::string Shown() const;

private:
    float _left = 0.0f;
};

}  // namespace hr
