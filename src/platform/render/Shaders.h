// GLSL ES 3.00 sources of the renderer's programs. Vertex attribute locations are fixed here so the
// mesh cache and the draw code agree on them.
#pragma once

namespace hr::shaders {

enum Attribute {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kBlendPosition = 4,
    kBlendNormal = 5,
    kModel0 = 6,          // 6..9: model matrix columns (per instance)
    kNormalMatrix0 = 10,  // 10..12: normal matrix columns (per instance)
    kInstanceExtra = 13,  // x: blend-shape weight 0..100 (per instance)
};

extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace hr::shaders
