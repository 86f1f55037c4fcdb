// Screen measurement and the per-class camera distance and HUD shift.
#include "input/ScreenResolution.h"

#include "platform/EditorValues.h"
#include "platform/Input.h"

#include <algorithm>

namespace hr {

// Keeps the measured screen size, its height-to-width ratio and the class derived from it, and
// answers layout questions from those stored values. Awake takes the first measurement; after a
// resize the answers stay as they were until Measure is called again.
ScreenResolution* ScreenResolution::instance = nullptr;

HR_EDITOR_VALUES(ScreenResolution) {
    v.Field("camDist_4_3", &ScreenResolution::camDist_4_3, "camera local z for 4:3 screens (never chosen)");
    v.Field("camDist_3_2", &ScreenResolution::camDist_3_2, "camera local z for screens up to 1.6 : 1");
    v.Field("camDist_16_9", &ScreenResolution::camDist_16_9, "camera local z for screens up to 2 : 1");
    v.Field("camDist_19_9", &ScreenResolution::camDist_19_9, "camera local z for screens taller than 2 : 1");
    v.Field("camDist_landscape", &ScreenResolution::camDist_landscape,
            "camera local z for screens wider than tall");
    v.Field("simulateCutouts", &ScreenResolution::simulateCutouts, "treat any screen as having cut-outs");
    v.Field("maxPixelRatio", &ScreenResolution::maxPixelRatio,
            "browser: the most device pixels per CSS pixel the page draws (1 to 8)");
}

// The ratio is height over width, and both bounds belong to the lower class: 2400 by 1080 gives
// 2.22 and ASPR_19_9, 1920 by 1080 gives 1.78 and ASPR_16_9, and exactly 2.0 is still ASPR_16_9.
AspectRatio ScreenResolution::ClassifyRatio(float ratio) {
    if (ratio > 2.0f) return AspectRatio::ASPR_19_9;
    if (ratio > 1.6f) return AspectRatio::ASPR_16_9;
    return AspectRatio::ASPR_3_2;
}

void ScreenResolution::Awake() {
    instance = this;
    Input::SetMaxPixelRatio(maxPixelRatio);
    Measure();
}

bool ScreenResolution::Measure() {
    int height = Input::ScreenHeight(), width = Input::ScreenWidth();
    // The ratio starts at zero, so the first call always measures, whatever size is reported.
    if (height == pxHeight && width == pxWidth && ratio > 0.0f) return false;
    pxHeight = height;
    pxWidth = width;
    // The platform never reports a zero width, but a division by it must not poison the class.
    ratio = pxWidth > 0 ? static_cast<float>(pxHeight) / static_cast<float>(pxWidth) : 1.0f;
    aspect = ClassifyRatio(ratio);
    hasCutouts = ratio > 2.0f;
    return true;
}

void ScreenResolution::OnDestroy() {
    // A newer instance may have registered itself since; it must not be cleared by an older one
    // going away.
    if (instance == this) instance = nullptr;
}

float ScreenResolution::GetCamDistance() const {
    // Landscape has to be tested before the class, because any ratio below 1 is classified as
    // ASPR_3_2.
    if (ratio < 1.0f) return camDist_landscape;
    switch (aspect) {
        case AspectRatio::ASPR_4_3:
            return camDist_4_3;
        case AspectRatio::ASPR_16_9:
            return camDist_16_9;
        case AspectRatio::ASPR_19_9:
            return camDist_19_9;
        case AspectRatio::ASPR_3_2:
        default:
            return camDist_3_2;
    }
}

float ScreenResolution::GetHudDownShift() const {
    // The platform's safe area (a browser's env(safe-area-inset-top)) when it asks for more.
    float inset = static_cast<float>(Input::SafeAreaTop());
    // With cut-outs the shift is at least a thirtieth of the height: 2400 pixels give 80, and an
    // inset of 100 would win over that.
    if (hasCutouts || simulateCutouts) return std::max(static_cast<float>(pxHeight) / 30.0f, inset);
    return inset;
}

}  // namespace hr
