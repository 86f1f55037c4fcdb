// Shadow map target and its light frustum.
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/render/GpuCache.h"

namespace hr {
namespace {
constexpr float kGridStep = 10.0f;  // bounds snap to the board grid so small motions do not refit
}

ShadowMap::~ShadowMap() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteTextures(1, &_depth);
}

bool ShadowMap::Init(int size) {
    if (_depth && size == _size) return _ok;
    _size = size;
    if (!_depth) glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    // 16 bits hold the light's depth some 40 times finer than the shadow bias: half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _ok = RequiredFormatsComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!_ok) Debug::LogWarning("Shadow map framebuffer incomplete; drawing without shadows");
    return _ok;
}

void ShadowMap::Fit(glm::vec3 lightDirection, glm::vec3 boundsMin, glm::vec3 boundsMax) {
    glm::vec3 lo = glm::floor(boundsMin / kGridStep) * kGridStep;
    glm::vec3 hi = glm::ceil(boundsMax / kGridStep) * kGridStep;
    glm::vec3 dir =
        glm::length(lightDirection) > 1e-4f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    glm::vec3 center = (lo + hi) * 0.5f;
    float radius = glm::length(hi - lo) * 0.5f + 1.0f;
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(center - dir * radius * 2.0f, center, up);
    glm::vec3 lmin(1e9f), lmax(-1e9f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 l = glm::vec3(view * glm::vec4(corner, 1.0f));
        lmin = glm::min(lmin, l);
        lmax = glm::max(lmax, l);
    }
    glm::mat4 proj = glm::ortho(lmin.x, lmax.x, lmin.y, lmax.y, -lmax.z - 1.0f, -lmin.z + 1.0f);
    _lightViewProj = proj * view;
    _texelWorld = std::max(lmax.x - lmin.x, lmax.y - lmin.y) / static_cast<float>(std::max(_size, 1));
}

void ShadowMap::BeginPass(const PixelRect* only) {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _size, _size);
    if (only) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(only->x0, only->y0, only->x1 - only->x0, only->y1 - only->y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace hr
