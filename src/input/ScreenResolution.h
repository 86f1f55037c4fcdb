// Measures the screen once at start, sorts it into an aspect-ratio class and answers how far back the
// camera stands for that class and how far the HUD moves down on screens with cut-outs.
#pragma once
#include "platform/Component.h"
#include "platform/Input.h"

namespace hr {

enum class AspectRatio { ASPR_4_3 = 0, ASPR_3_2 = 1, ASPR_16_9 = 2, ASPR_19_9 = 3 };

class ScreenResolution : public Component {
public:
    int pxHeight = 0;
    int pxWidth = 0;
    float ratio = 0.0f;
    AspectRatio aspect = AspectRatio::ASPR_3_2;
    float camDist_4_3 = -565.0f;
    float camDist_3_2 = -565.0f;
    float camDist_16_9 = -565.0f;
    float camDist_19_9 = -565.0f;
    // Screens wider than tall: their height, not their width, sets the distance.
    float camDist_landscape = -565.0f;
    bool hasCutouts = false;
    bool simulateCutouts = false;
    float maxPixelRatio = Input::DefaultMaxPixelRatio;

    static ScreenResolution* instance;

    void Awake() override;
    void OnDestroy() override;
    // Measures the screen again (a window resized, a phone turned); true when its size changed.
    bool Measure();

    float GetCamDistance() const;
    float GetHudDownShift() const;

    // The class rule on its own, so it can be checked without a screen.
    static AspectRatio ClassifyRatio(float ratio);
};

}  // namespace hr
