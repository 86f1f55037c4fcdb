// Switches screen parts between their portrait and landscape placements when the window's shape
// changes.
#include "gui/LandscapeLayout.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace hr {

void LandscapeLayout::Add(UiRect* part, Placement landscape) {
    if (!part) return;
    _entries.push_back(
        {Ref<UiRect>(part), part->anchorMin, part->anchorMax, part->offsetMin, part->offsetMax, landscape});
    _applied = false;
}

bool LandscapeLayout::IsWide() {
    int height = Input::ScreenHeight();
    return height > 0 &&
           static_cast<float>(Input::ScreenWidth()) / static_cast<float>(height) >= MinWideRatio;
}

void LandscapeLayout::Start() {
    Apply(IsWide());
}

void LandscapeLayout::Update(float /*dt*/) {
    bool wide = IsWide();
    if (!_applied || wide != _wide) Apply(wide);
}

void LandscapeLayout::Apply(bool wide) {
    _wide = wide;
    _applied = true;
    for (Entry& e : _entries) {
        UiRect* rect = e.part.Get();
        if (!rect) continue;
        if (!wide) {
            rect->anchorMin = e.anchorMin;
            rect->anchorMax = e.anchorMax;
            rect->offsetMin = e.offsetMin;
            rect->offsetMax = e.offsetMax;
            continue;
        }
        glm::vec2 size = e.landscape.size == glm::vec2(0.0f) ? e.offsetMax - e.offsetMin : e.landscape.size;
        rect->anchorMin = rect->anchorMax = e.landscape.anchor;
        rect->offsetMin = e.landscape.center - size * 0.5f;
        rect->offsetMax = e.landscape.center + size * 0.5f;
    }
}

}  // namespace hr
