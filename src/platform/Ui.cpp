// Anchored layout.
#include "platform/Ui.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"

namespace hr {

// Turns anchored rectangles into screen pixels, with Resolve and EffectiveAlpha walking up the
// parents afresh on each call.
float UiRect::Scale() {
    float sx = Input::ScreenWidth() / 1080.0f;
    float sy = Input::ScreenHeight() / 1920.0f;
    return std::min(sx, sy);
}

ScreenRect UiRect::Resolve() const {
    ScreenRect parent{{0.0f, 0.0f},
                      {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())}};
    if (GameObject* p = gameObject()->GetParent())
        if (auto* pr = p->GetComponent<UiRect>()) parent = pr->Resolve();
    float s = Scale();
    glm::vec2 size = parent.Size();
    ScreenRect r;
    // On a 540 x 960 screen the scale is 0.5, so a centred rectangle with offsets -100 and 100
    // spans x 220 to 320. Adding shift to both corners moves it without resizing.
    r.min = parent.min + anchorMin * size + (offsetMin + shift) * s;
    r.max = parent.min + anchorMax * size + (offsetMax + shift) * s;
    return r;
}

float UiRect::EffectiveAlpha() const {
    float a = alpha;
    for (GameObject* p = gameObject()->GetParent(); p; p = p->GetParent())
        if (auto* pr = p->GetComponent<UiRect>()) a *= pr->alpha;
    return a;
}

}  // namespace hr
