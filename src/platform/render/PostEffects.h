// The screen post-effects of a frame: a fast approximate anti-aliasing pass (FXAA) and an optional
// vignette and blur, all in the one full-screen pass that puts the frame on the window. The renderer
// reads the first active PostEffects in the scene, or the defaults when there is none.
#pragma once
#include "platform/Component.h"

namespace hr {

class Scene;

class PostEffects : public Component {
public:
    enum class Mode { Auto, On, Off };
    // Auto: FXAA where the frame has no multisampling (software drivers, HIGHRISE_MSAA=1); On also
    // replaces multisampling with it; Off leaves single-sampled frames aliased.
    Mode fxaa = Mode::Auto;
    float vignette = 0.0f;  // darkening of the corners, 0 (off) to 1
    float blur = 0.0f;      // radius in pixels, 0 (off) to 8; costs a pass's worth of taps

    bool WantsPass() const { return vignette > 0.0f || blur > 0.0f; }
    static const PostEffects& Of(Scene& scene);
};

}  // namespace hr
