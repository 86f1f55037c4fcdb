// A pressable screen rectangle: shows a pressed state while held, clicks on release over itself, and
// can be pressed by name from scripts through the same reachability check a player's press has.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/Component.h"

namespace hr {

class UiButton : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    // Colour of the button's image when idle; the pressed state darkens it.
    glm::vec4 baseColor{1.0f};
    // When set, `button NAME` in scripts presses this button (registered on creation).
    std::string scriptName;

    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

    // Active, interactable and not on a screen that is being hidden.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed);
    void Click();

private:
    bool _pressed = false;
};

}  // namespace hr
