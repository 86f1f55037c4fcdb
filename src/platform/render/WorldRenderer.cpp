// Forward pass. Items are gathered once per frame; the instance buffer holds the opaque groups,
// the transparent items (far to near) and the shadow casters (grouped by mesh only), uploaded in one go.
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/SceneLight.h"
#include "platform/render/Shaders.h"

namespace hr {
namespace {
// The light frustum covers only the board, which fills about the drawable's width: a texel for about
// two pixels of its longer side is enough, so a small drawable holds a small map.
int ShadowMapSize(int width, int height) {
    int size = 512;
    while (size < 1024 && 2 * size < std::max(width, height)) size *= 2;
    return size;
}

bool Drawable(const Component* c) {
    return c->IsActiveAndEnabled() && !c->IsDestroyRequested();
}
}  // namespace

WorldRenderer::~WorldRenderer() {
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

bool WorldRenderer::Init() {
    if (!_mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) ||
        !_shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) ||
        !_sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment))
        return false;
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    _defaultMaterial.name = "Default";
    return true;
}

void WorldRenderer::Gather(Scene& scene, const glm::mat4& view, FrameHash& hash) {
    _items.clear();
    _haveBounds = false;
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        if (!r->visible || !r->mesh || r->mesh->positions.empty() || !Drawable(r)) continue;
        Item item;
        item.mesh = r->mesh;
        item.material = r->material ? r->material.get() : &_defaultMaterial;
        item.castShadows = r->castShadows;
        item.transparent =
            item.material->transparent || item.material->color.a < 0.999f || r->opacity < 0.999f;
        glm::mat4 m = r->gameObject()->WorldMatrix();
        glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
        for (int i = 0; i < 4; ++i) item.instance.model[i] = m[i];
        for (int i = 0; i < 3; ++i) item.instance.normal[i] = glm::vec4(n[i], 0.0f);
        float weight = 0.0f;
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) weight = skinned->blendShapeWeight;
        item.instance.extra = glm::vec4(weight, glm::clamp(r->opacity, 0.0f, 1.0f), 0.0f, 0.0f);
        item.depth = -(view * m[3]).z;
        const Material& mat = *item.material;
        hash.Add(item.mesh.get());
        hash.Add(item.mesh->version);
        hash.Add(item.material);
        hash.Add(mat.color);
        hash.Add(mat.emissive);
        hash.Add(mat.mainTexture.get());
        hash.Add(mat.mainTexture ? mat.mainTexture->version : 0u);
        hash.Add(static_cast<int>(mat.unlit) | static_cast<int>(item.castShadows) << 1 |
                 static_cast<int>(item.transparent) << 2);
        hash.Add(item.instance);
        // World bounds of the mesh's box, for the shadow frustum.
        const Mesh& mesh = *r->mesh;
        glm::vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
        if (lo == hi && mesh.positions.size() > 1) {
            lo = hi = mesh.positions.front();
            for (const auto& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
            if (!_haveBounds) {
                _boundsMin = _boundsMax = w;
                _haveBounds = true;
            }
            _boundsMin = glm::min(_boundsMin, w);
            _boundsMax = glm::max(_boundsMax, w);
        }
        _items.push_back(std::move(item));
    }
}

void WorldRenderer::SetMaterial(const Material& material, GpuCache& cache) {
    glUniform4fv(_mesh.Uniform("u_color"), 1, &material.color[0]);
    glUniform3fv(_mesh.Uniform("u_emissive"), 1, &material.emissive[0]);
    GLuint tex = cache.GetTexture(material.mainTexture);
    glUniform1i(_mesh.Uniform("u_hasTexture"), tex ? 1 : 0);
    glUniform1i(_mesh.Uniform("u_unlit"), material.unlit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
}

int WorldRenderer::DrawSprites(const std::vector<SpriteRenderer*>& sprites, bool background,
                               GpuCache& cache) {
    if (sprites.empty()) {
        if (background) glDepthMask(GL_TRUE), glDisable(GL_BLEND);
        return 0;
    }
    if (background) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    _sprite.Use();
    glBindVertexArray(_emptyVao);
    int calls = 0;
    for (const SpriteRenderer* s : sprites) {
        GLuint tex = cache.GetTexture(s->sprite);
        // Background sprites fill the screen: clip space as is, two units across.
        glm::mat4 mvp = background ? glm::mat4(1.0f) : _viewProj * s->gameObject()->WorldMatrix();
        glm::vec2 size = background ? glm::vec2(2.0f) : s->size;
        glUniformMatrix4fv(_sprite.Uniform("u_mvp"), 1, GL_FALSE, &mvp[0][0]);
        glUniform2f(_sprite.Uniform("u_size"), size.x, size.y);
        glUniform4fv(_sprite.Uniform("u_color"), 1, &s->color[0]);
        glUniform1i(_sprite.Uniform("u_hasTexture"), tex ? 1 : 0);
        glUniform1i(_sprite.Uniform("u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++calls;
    }
    if (background) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    return calls;
}

void WorldRenderer::Prepare(Scene& scene, const Camera* camera, int width, int height, GpuCache& cache,
                            FrameHash& hash) {
    _backgrounds.clear();
    _sprites.clear();
    for (SpriteRenderer* s : scene.FindComponents<SpriteRenderer>()) {
        if (!s->visible || !Drawable(s)) continue;
        if (!s->screenBackground && !camera) continue;
        (s->screenBackground ? _backgrounds : _sprites).push_back(s);
        hash.Add(s->screenBackground);
        hash.Add(s->sprite.get());
        hash.Add(s->sprite ? s->sprite->version : 0u);
        hash.Add(s->color);
        if (!s->screenBackground) {
            hash.Add(s->size);
            hash.Add(s->gameObject()->WorldMatrix());
        }
    }
    _haveCamera = camera != nullptr;
    _items.clear();
    _opaqueGroups.clear();
    _transparentGroups.clear();
    _casterGroups.clear();
    _groupOrder.clear();
    if (!camera) return;
    GameObject* eye = camera->gameObject();
    _eyePos = eye->GetPosition();
    _view = glm::lookAt(_eyePos, _eyePos + eye->Forward(), eye->Up());
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    glm::mat4 proj =
        glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClip, camera->farClip);
    _viewProj = proj * _view;
    hash.Add(_viewProj);
    hash.Add(_eyePos);

    _light = &_fallbackLight;
    for (SceneLight* l : scene.FindComponents<SceneLight>())
        if (Drawable(l)) {
            _light = l;
            break;
        }
    hash.Add(_light->direction);
    hash.Add(_light->color);
    hash.Add(_light->skyColor);
    hash.Add(_light->groundColor);
    hash.Add(_light->shadowStrength);
    hash.Add(_light->windowGlow);
    hash.Add(_light->windowTint);

    Gather(scene, _view, hash);
    BuildGroups(cache);
}

void WorldRenderer::BuildGroups(GpuCache& cache) {
    // Opaque groups, transparent items, shadow casters: one instance buffer for the frame.
    std::vector<size_t> opaque, transparent, casters;
    for (size_t i = 0; i < _items.size(); ++i) {
        (_items[i].transparent ? transparent : opaque).push_back(i);
        if (_items[i].castShadows && !_items[i].transparent) casters.push_back(i);
    }
    auto byKey = [&](size_t a, size_t b) {
        const Item &x = _items[a], &y = _items[b];
        if (x.mesh.get() != y.mesh.get()) return x.mesh.get() < y.mesh.get();
        return x.material < y.material;
    };
    std::stable_sort(opaque.begin(), opaque.end(), byKey);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](size_t a, size_t b) { return _items[a].depth > _items[b].depth; });
    std::stable_sort(casters.begin(), casters.end(),
                     [&](size_t a, size_t b) { return _items[a].mesh.get() < _items[b].mesh.get(); });

    _instances.clear();
    auto build = [&](const std::vector<size_t>& order, std::vector<Group>& groups, bool byMaterial) {
        for (size_t idx : order) {
            const Item& it = _items[idx];
            bool same = !groups.empty() && it.mesh.get() == groups.back().mesh &&
                        (!byMaterial || groups.back().material == it.material);
            if (!same) {
                const GpuMesh* gpu = cache.GetMesh(it.mesh, _instanceBuffer);
                if (!gpu) continue;
                groups.push_back({gpu, it.mesh.get(), it.material, _instances.size(), 0});
            }
            _instances.push_back(it.instance);
            ++groups.back().count;
        }
    };
    build(opaque, _opaqueGroups, true);
    // Nearest groups first, so the depth test rejects hidden fragments before they are shaded.
    std::vector<float> nearest(_opaqueGroups.size(), 1e30f);
    for (size_t g = 0; g < _opaqueGroups.size(); ++g)
        for (size_t k = 0; k < _opaqueGroups[g].count; ++k) {
            glm::vec3 p(_instances[_opaqueGroups[g].first + k].model[3]);
            nearest[g] = std::min(nearest[g], -(_view * glm::vec4(p, 1.0f)).z);
        }
    _groupOrder.resize(_opaqueGroups.size());
    for (size_t g = 0; g < _groupOrder.size(); ++g) _groupOrder[g] = g;
    std::stable_sort(_groupOrder.begin(), _groupOrder.end(),
                     [&](size_t a, size_t b) { return nearest[a] < nearest[b]; });
    build(transparent, _transparentGroups, true);
    build(casters, _casterGroups, false);
}

int WorldRenderer::Draw(GLuint target, int width, int height, GpuCache& cache) {
    int calls = DrawSprites(_backgrounds, true, cache);
    if (!_haveCamera) return calls;
    const SceneLight* light = _light;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);

    auto drawGroup = [&](const Group& g) {
        glBindVertexArray(g.gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        BindInstanceAttributes(g.first * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, g.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
        ++calls;
    };

    // The map is made at the first draw with shadows, for the drawable's size.
    bool shadows = _haveBounds && light->shadowStrength > 0.0f && !_casterGroups.empty() &&
                   _shadowMap.Init(ShadowMapSize(width, height));
    if (shadows) {
        _shadowMap.Fit(light->direction, _boundsMin, _boundsMax);
        _shadowMap.BeginPass();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        _shadow.Use();
        const glm::mat4& lvp = _shadowMap.LightViewProj();
        glUniformMatrix4fv(_shadow.Uniform("u_lightViewProj"), 1, GL_FALSE, &lvp[0][0]);
        for (const Group& g : _casterGroups) drawGroup(g);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    _mesh.Use();
    glUniformMatrix4fv(_mesh.Uniform("u_viewProj"), 1, GL_FALSE, &_viewProj[0][0]);
    glm::mat4 lvp = shadows ? _shadowMap.LightViewProj() : glm::mat4(1.0f);
    glUniformMatrix4fv(_mesh.Uniform("u_lightViewProj"), 1, GL_FALSE, &lvp[0][0]);
    glm::vec3 toLight =
        glm::length(light->direction) > 1e-4f ? -glm::normalize(light->direction) : glm::vec3(0, 1, 0);
    glUniform3fv(_mesh.Uniform("u_toLight"), 1, &toLight[0]);
    glUniform3fv(_mesh.Uniform("u_lightColor"), 1, &light->color[0]);
    glUniform3fv(_mesh.Uniform("u_skyColor"), 1, &light->skyColor[0]);
    glUniform3fv(_mesh.Uniform("u_groundColor"), 1, &light->groundColor[0]);
    glUniform1f(_mesh.Uniform("u_shadowStrength"), shadows ? light->shadowStrength : 0.0f);
    glUniform3fv(_mesh.Uniform("u_windowGlow"), 1, &light->windowGlow[0]);
    glUniform1f(_mesh.Uniform("u_windowTint"), light->windowTint);
    glUniform3fv(_mesh.Uniform("u_cameraPos"), 1, &_eyePos[0]);
    glUniform2f(_mesh.Uniform("u_shadowTexel"), _shadowMap.TexelSize(), _shadowMap.TexelSize());
    glUniform1i(_mesh.Uniform("u_texture"), 0);
    glUniform1i(_mesh.Uniform("u_shadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.DepthTexture());

    glDisable(GL_BLEND);
    for (size_t g : _groupOrder) {
        SetMaterial(*_opaqueGroups[g].material, cache);
        drawGroup(_opaqueGroups[g]);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Group& g : _transparentGroups) {
        _mesh.Use();
        SetMaterial(*g.material, cache);
        drawGroup(g);
    }
    calls += DrawSprites(_sprites, false, cache);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return calls;
}

}  // namespace hr
