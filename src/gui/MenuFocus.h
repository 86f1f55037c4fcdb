// Menus without a pointer: arrows, the pad's d-pad (or left stick) and Tab move a visible focus ring
// between the buttons a press could reach, Enter, Space or the pad's A press the focused one. In play
// the board has those keys until Tab or the pad's Y brings the ring up; moving the pointer hides it.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiButton;

class MenuFocus : public Component {
public:
    static MenuFocus* Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    UiButton* Focused() const { return _ringShown ? _focused.Get() : nullptr; }
    // The buttons keys can reach now, in reading order (top to bottom, then left to right).
    std::vector<UiButton*> Candidates() const;

private:
    static bool MenusHaveTheKeys();
    void Focus(UiButton* button);
    void Hide();
    UiButton* DefaultOf(const std::vector<UiButton*>& candidates) const;
    UiButton* Neighbour(const std::vector<UiButton*>& candidates, glm::vec2 direction) const;

    Ref<UiButton> _focused;
    Ref<GameObject> _ring;
    bool _ringShown = false;
    bool _wasInPlay = false;
    glm::vec2 _lastMouse{0.0f};
};

}  // namespace hr
