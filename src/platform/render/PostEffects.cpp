// Editor values of the post-effects and their lookup.
#include "platform/render/PostEffects.h"

#include "platform/EditorValues.h"
#include "platform/Scene.h"

namespace hr {

HR_EDITOR_VALUES(PostEffects) {
    v.Enum("Fxaa", &PostEffects::fxaa, {"Auto", "On", "Off"},
           "fast approximate anti-aliasing: Auto where there is no multisampling");
    v.Field("Vignette", &PostEffects::vignette, "darkening of the screen's corners, 0 (off) to 1");
    v.Field("Blur", &PostEffects::blur, "blur radius in pixels, 0 (off) to 8");
}

const PostEffects& PostEffects::Of(Scene& scene) {
    static const PostEffects defaults;
    for (PostEffects* p : scene.FindComponents<PostEffects>())
        if (p->IsActiveAndEnabled() && !p->IsDestroyRequested()) return *p;
    return defaults;
}

}  // namespace hr
