// Button state and its script name.
#include "platform/gui/UiButton.h"

#include "platform/GameObject.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/gui/UiPanel.h"

namespace hr {

// Keeps a button's look in step with its state. Awake takes baseColor from the image and Update
// rebuilds the image colour from it on each call, so a lasting tint has to be set in baseColor,
// not on the image. SetPressed moves the rectangle, and Click runs the callback without checking
// reachability, which its callers do first.
void UiButton::Awake() {
    if (auto* image = GetComponent<UiImage>()) baseColor = image->color;
    if (!scriptName.empty()) {
        Ref<UiButton> self(this);
        ScriptHooks::SetButton(scriptName,
                               [self] { return self && UiEventSystem::PressFromScript(self.Get()); });
    }
}

void UiButton::Update(float) {
    auto* image = GetComponent<UiImage>();
    if (!image) return;
    glm::vec4 c = baseColor;
    if (_pressed) c = glm::vec4(glm::vec3(c) * 0.78f, c.a);
    if (!interactable) c.a *= 0.5f;
    image->color = c;
}

void UiButton::OnDisable() {
    SetPressed(false);
}

bool UiButton::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (GameObject* o = gameObject(); o; o = o->GetParent())
        if (auto* panel = o->GetComponent<UiPanel>(); panel && panel->IsHiding()) return false;
    return true;
}

void UiButton::SetPressed(bool pressed) {
    // Repeated calls with the same state must change nothing: the shift is relative, so a second
    // +6 would never be taken back.
    if (_pressed == pressed) return;
    _pressed = pressed;
    // A pressed button sinks a little, so a touch that hides it under a finger still feels taken.
    if (auto* rect = GetComponent<UiRect>()) rect->shift.y += pressed ? 6.0f : -6.0f;
}

void UiButton::Click() {
    SetPressed(false);
    if (onClick) onClick();
}

}  // namespace hr
