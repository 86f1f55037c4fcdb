// The sun's shadow map. Its frustum is fitted to the bounds of the scene's drawn meshes, rounded out
// to whole grid steps, never to the camera: the shadows stay put while the camera orbits.
#pragma once
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "platform/render/PixelRect.h"

namespace hr {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map `size` texels square, or makes it that size again; true when it can be drawn.
    bool Init(int size);
    int Size() const { return _size; }
    // Sets the light's view-projection from the light direction and the world bounds to cover.
    void Fit(glm::vec3 lightDirection, glm::vec3 boundsMin, glm::vec3 boundsMax);
    // Binds the shadow framebuffer, clears it and sets the viewport; with `only`, clears those texels
    // and leaves the scissor test on them.
    void BeginPass(const PixelRect* only = nullptr);
    const glm::mat4& LightViewProj() const { return _lightViewProj; }
    GLuint DepthTexture() const { return _depth; }
    float TexelSize() const { return 1.0f / static_cast<float>(_size); }
    // The larger side of a texel in world units.
    float TexelWorld() const { return _texelWorld; }

private:
    GLuint _fbo = 0, _depth = 0;
    int _size = 0;
    bool _ok = false;
    glm::mat4 _lightViewProj{1.0f};
    float _texelWorld = 0.0f;
};

}  // namespace hr
