// A screen (or pane) that shows and hides itself with an eased slide and fade of its rectangle, and is
// inactive while hidden.
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace hr {

class UiPanel : public Component {
public:
    // Offset in reference pixels the panel slides from when it appears and to when it goes.
    glm::vec2 slide{0.0f, 80.0f};
    float duration = 0.3f;

    void Awake() override;
    void Update(float dt) override;

    void Show();
    void Hide();
    // Hides and shows again (a page turn), for the tutorial's level change.
    void Pulse();
    // Jumps to the end state without a transition.
    void SetShownInstantly(bool shown);

    bool IsShown() const { return _target > 0.5f; }
    bool IsHiding() const { return _target < 0.5f && _progress > 0.0f; }
    bool IsTransitioning() const;
    float Progress() const { return _progress; }

private:
    void Apply();
    float _progress = 1.0f;  // 0 hidden, 1 shown
    float _target = 1.0f;
    bool _reshow = false;
};

}  // namespace hr
