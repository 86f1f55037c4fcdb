// Forward pass. Items are gathered once per frame; the instance buffer holds the opaque groups,
// the transparent items (far to near) and the shadow casters (grouped by mesh only), uploaded in one go.
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/SceneLight.h"
#include "platform/render/Shaders.h"
#include "platform/render/StencilMark.h"

namespace hr {
namespace {
// The light frustum covers only the board, which fills about the drawable's width: a texel for about
// two pixels of its longer side is enough, so a small drawable holds a small map.
int ShadowMapSize(int width, int height) {
    int size = 512;
    while (size < 1024 && 2 * size < std::max(width, height)) size *= 2;
    return size;
}
// A screen rectangle of a partial frame costs a scissored clear and its stencil marks (the passes
// that draw them are few); a shadow map rectangle costs a pass over the casters.
constexpr size_t kMostRects = 48, kMostShadowRects = 12;
// A rectangle's edge on a grid of n pixels or texels.
int ClampToPixels(float v, int n) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(n)));
}

bool Drawable(const Component* c) {
    return c->IsActiveAndEnabled() && !c->IsDestroyRequested();
}
}  // namespace

WorldRenderer::~WorldRenderer() {
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

void WorldRenderer::Init() {
    _mesh.Start("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    _shadow.Start("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    _sprite.Start("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    _defaultMaterial.name = "Default";
}

const WorldRenderer::MeshBox& WorldRenderer::MeshBounds(const MeshPtr& mesh) {
    MeshBox& entry = _meshBoxes[mesh.get()];
    if (entry.mesh.lock() == mesh && entry.version == mesh->version) return entry;
    entry.mesh = mesh;
    entry.version = mesh->version;
    Box box{mesh->boundsMin, mesh->boundsMax};
    if (box.lo == box.hi && mesh->positions.size() > 1) {
        box.lo = box.hi = mesh->positions.front();
        for (const auto& p : mesh->positions) box.lo = glm::min(box.lo, p), box.hi = glm::max(box.hi, p);
    }
    entry.plain = entry.blended = box;
    // The vertex shader moves each vertex along its blend delta by up to the whole delta.
    const size_t n = std::min(mesh->positions.size(), mesh->blendPositions.size());
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 p = mesh->positions[i] + mesh->blendPositions[i];
        entry.blended.lo = glm::min(entry.blended.lo, p);
        entry.blended.hi = glm::max(entry.blended.hi, p);
    }
    return entry;
}

void WorldRenderer::Collect() {
    for (auto it = _meshBoxes.begin(); it != _meshBoxes.end();)
        it = it->second.mesh.expired() ? _meshBoxes.erase(it) : std::next(it);
}

void WorldRenderer::Gather(Scene& scene, const glm::mat4& view, FrameHash& meshes) {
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
        FrameHash state;
        state.Add(item.mesh.get());
        state.Add(item.mesh->version);
        state.Add(item.material);
        state.Add(mat.color);
        state.Add(mat.emissive);
        state.Add(mat.mainTexture.get());
        state.Add(mat.mainTexture ? mat.mainTexture->version : 0u);
        state.Add(static_cast<int>(mat.unlit) | static_cast<int>(item.castShadows) << 1 |
                  static_cast<int>(item.transparent) << 2);
        state.Add(item.instance);
        item.key = r;
        item.state = state.Value();
        meshes.Add(item.key);
        meshes.Add(item.state);
        // World boxes: the plain one bounds the shadow frustum, the blended one what the item covers.
        const MeshBox& boxes = MeshBounds(r->mesh);
        item.world = {glm::vec3(1e30f), glm::vec3(-1e30f)};
        for (int i = 0; i < 8; ++i) {
            auto corner = [&](const Box& b) {
                return glm::vec3(m * glm::vec4((i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y,
                                               (i & 4) ? b.hi.z : b.lo.z, 1.0f));
            };
            glm::vec3 w = corner(boxes.plain);
            if (!_haveBounds) {
                _boundsMin = _boundsMax = w;
                _haveBounds = true;
            }
            _boundsMin = glm::min(_boundsMin, w);
            _boundsMax = glm::max(_boundsMax, w);
            glm::vec3 b = corner(boxes.blended);
            item.world.lo = glm::min(item.world.lo, b);
            item.world.hi = glm::max(item.world.hi, b);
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
                            FrameHash& hash, FrameHash& meshes, bool steady) {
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
    hash.Add(_haveCamera);
    _shadows = false;
    _items.clear();
    _opaqueGroups.clear();
    _transparentGroups.clear();
    _casterGroups.clear();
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

    Gather(scene, _view, meshes);
    BuildGroups(cache, steady);
    AddGroupOrder(hash);
    // The map is made at the first frame with shadows, for the drawable's size.
    _shadows = _haveBounds && _light->shadowStrength > 0.0f && !_casterGroups.empty() &&
               _shadowMap.Init(ShadowMapSize(width, height));
    if (_shadows) {
        _shadowMap.Fit(_light->direction, _boundsMin, _boundsMax);
        hash.Add(_shadowMap.LightViewProj());
    }
    hash.Add(_shadows);
}

void WorldRenderer::BuildGroups(GpuCache& cache, bool steady) {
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
    _instanceBoxes.clear();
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
            _instanceBoxes.push_back(it.world);
            ++groups.back().count;
        }
    };
    build(opaque, _opaqueGroups, true);
    build(transparent, _transparentGroups, true);
    build(casters, _casterGroups, false);
    _groupKeys.clear();
    for (const Group& g : _opaqueGroups) _groupKeys.emplace_back(g.mesh, g.material);
    // A steady frame of the same groups keeps their order: a bird that flies past a tower would
    // otherwise reorder them, and a new order redraws the whole frame.
    if (steady && _groupKeys == _orderedGroups && _view == _orderedView) return;
    _orderedGroups = _groupKeys;
    _orderedView = _view;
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
}

void WorldRenderer::AddGroupOrder(FrameHash& hash) const {
    // Where two groups meet at equal depth the later one wins: a new order shows anywhere.
    for (size_t g : _groupOrder) {
        hash.Add(_opaqueGroups[g].mesh);
        hash.Add(_opaqueGroups[g].material);
    }
}

PixelRect WorldRenderer::ScreenRect(const Box& box, int width, int height) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec4 c = _viewProj * glm::vec4((i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y,
                                            (i & 4) ? box.hi.z : box.lo.z, 1.0f);
        if (c.w < 1e-3f) return {0, 0, width, height};
        glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // A pixel more on each side for rasterisation's rounding.
    return {ClampToPixels(std::floor(lo.x) - 1.0f, width), ClampToPixels(std::floor(lo.y) - 1.0f, height),
            ClampToPixels(std::ceil(hi.x) + 1.0f, width), ClampToPixels(std::ceil(hi.y) + 1.0f, height)};
}

PixelRect WorldRenderer::ShadowRect(const Box& box) const {
    const glm::mat4& lvp = _shadowMap.LightViewProj();
    const float size = static_cast<float>(_shadowMap.Size());
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec4 c = lvp * glm::vec4((i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y,
                                      (i & 4) ? box.hi.z : box.lo.z, 1.0f);
        glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * size;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Two texels more: the receivers' filtered taps and the linear compare reach that far.
    const int n = static_cast<int>(size);
    return {ClampToPixels(std::floor(lo.x) - 2.0f, n), ClampToPixels(std::floor(lo.y) - 2.0f, n),
            ClampToPixels(std::ceil(hi.x) + 2.0f, n), ClampToPixels(std::ceil(hi.y) + 2.0f, n)};
}

WorldRenderer::Box WorldRenderer::ShadowVolume(const Box& box) const {
    glm::vec3 dir =
        glm::length(_light->direction) > 1e-4f ? glm::normalize(_light->direction) : glm::vec3(0, -1, 0);
    // The shadow map's texels and the receivers' taps blur a shadow by a few texels in the world.
    const glm::vec3 reach(3.0f * _shadowMap.TexelWorld());
    const glm::vec3 lo = box.lo - reach, hi = box.hi + reach;
    const float floor = _boundsMin.y - reach.y;
    // A light near the horizon throws shadows across everything.
    if (dir.y > -0.05f) return {glm::min(lo, _boundsMin - reach), glm::max(hi, _boundsMax + reach)};
    Box out{lo, hi};
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 p = c + dir * (std::max(c.y - floor, 0.0f) / -dir.y);
        out.lo = glm::min(out.lo, p);
        out.hi = glm::max(out.hi, p);
    }
    return out;
}

void WorldRenderer::AddShadowDamage(const Box& caster, int width, int height,
                                    std::vector<PixelRect>& damage) {
    _shadowDamage.push_back(ShadowRect(caster));
    // The shadow falls only on what lies in its path: for each receiver, the stretch of the path in
    // which the caster, carried along the light, meets the receiver's box.
    Box path = ShadowVolume(caster);
    glm::vec3 dir =
        glm::length(_light->direction) > 1e-4f ? glm::normalize(_light->direction) : glm::vec3(0, -1, 0);
    const glm::vec3 reach(3.0f * _shadowMap.TexelWorld());
    const Box grown{caster.lo - reach, caster.hi + reach};
    for (const Item& receiver : _items) {
        // Unlit surfaces show no shadow (the ground's light is painted on).
        if (receiver.material->unlit) continue;
        Box r = receiver.world;
        if (glm::any(glm::lessThan(path.hi, r.lo)) || glm::any(glm::lessThan(r.hi, path.lo))) continue;
        Box part = path;
        if (dir.y < -0.05f) {
            // grown + t * dir overlaps r on every axis for t in [t0, t1]; the light going down bounds t.
            float t0 = 0.0f, t1 = std::numeric_limits<float>::infinity();
            for (int a = 0; a < 3; ++a) {
                if (std::abs(dir[a]) < 1e-6f) {
                    if (grown.hi[a] < r.lo[a] || r.hi[a] < grown.lo[a]) t0 = t1 = -1.0f;
                    continue;
                }
                float ta = (r.lo[a] - grown.hi[a]) / dir[a], tb = (r.hi[a] - grown.lo[a]) / dir[a];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (!(t0 <= t1) || t1 < 0.0f) continue;
            part = {grown.lo + glm::min(dir * t0, dir * t1), grown.hi + glm::max(dir * t0, dir * t1)};
        }
        Box hit{glm::max(part.lo, r.lo), glm::min(part.hi, r.hi)};
        if (glm::any(glm::lessThan(hit.hi, hit.lo))) continue;
        damage.push_back(ScreenRect(hit, width, height));
    }
}

bool WorldRenderer::FindDamage(int width, int height, std::vector<PixelRect>& damage) {
    damage.clear();
    _shadowDamage.clear();
    if (!_drawnValid || !_haveCamera) return false;
    if (_shadows && (!_shadowKept || _keptLightViewProj != _shadowMap.LightViewProj())) return false;
    auto changed = [&](const Box& box, bool caster) {
        damage.push_back(ScreenRect(box, width, height));
        if (_shadows && caster) AddShadowDamage(box, width, height, damage);
    };
    bool sameList = _drawn.size() == _items.size();
    for (size_t i = 0; sameList && i < _items.size(); ++i) sameList = _drawn[i].key == _items[i].key;
    if (sameList) {
        for (size_t i = 0; i < _items.size(); ++i) {
            const Drawn& was = _drawn[i];
            const Item& now = _items[i];
            if (was.state == now.state) continue;
            changed(was.world, was.castShadows);
            changed(now.world, now.castShadows && !now.transparent);
        }
    } else {
        // Meshes came or went (sparks of a firework): the others must keep their order, or instances
        // drawn in another order could settle equal depths the other way.
        std::unordered_map<const void*, size_t> before;
        for (size_t j = 0; j < _drawn.size(); ++j) before.emplace(_drawn[j].key, j);
        std::vector<bool> kept(_drawn.size(), false);
        size_t last = 0;
        bool first = true;
        for (const Item& now : _items) {
            auto it = before.find(now.key);
            if (it == before.end()) {
                changed(now.world, now.castShadows && !now.transparent);
                continue;
            }
            const size_t j = it->second;
            if (!first && j <= last) return false;
            first = false;
            last = j;
            kept[j] = true;
            const Drawn& was = _drawn[j];
            if (was.state == now.state) continue;
            changed(was.world, was.castShadows);
            changed(now.world, now.castShadows && !now.transparent);
        }
        for (size_t j = 0; j < _drawn.size(); ++j)
            if (!kept[j]) changed(_drawn[j].world, _drawn[j].castShadows);
    }
    MergeRects(damage, kMostRects);
    MergeRects(_shadowDamage, kMostShadowRects);
    return true;
}

int WorldRenderer::DrawGroup(const Group& g, const std::vector<PixelRect>* boxes, const PixelRect* cull) {
    glBindVertexArray(g.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    auto draw = [&](size_t first, size_t count) {
        BindInstanceAttributes(first * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, g.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
    };
    if (!cull) {
        draw(g.first, g.count);
        return 1;
    }
    // Runs of instances keep their order, so what is drawn overlaps as in a whole frame.
    int calls = 0;
    size_t run = 0;
    for (size_t k = g.first, end = g.first + g.count; k <= end; ++k) {
        if (k < end && (*boxes)[k].Overlaps(*cull)) {
            ++run;
            continue;
        }
        if (run) draw(k - run, run), ++calls;
        run = 0;
    }
    return calls;
}

int WorldRenderer::Draw(GLuint target, int width, int height, GpuCache& cache,
                        const std::vector<PixelRect>* damage) {
    if (!_haveCamera) {
        // Never partial: without a camera there is no damage to find.
        _drawnValid = false;
        return DrawSprites(_backgrounds, true, cache);
    }
    int calls = 0;
    const SceneLight* light = _light;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);
    if (damage) {
        _instanceScreen.resize(_instanceBoxes.size());
        for (size_t k = 0; k < _instanceBoxes.size(); ++k)
            _instanceScreen[k] = ScreenRect(_instanceBoxes[k], width, height);
    }

    const bool shadows = _shadows;
    // A partial frame keeps the shadow map but where the moved casters were and are.
    if (shadows && (!damage || !_shadowDamage.empty())) {
        if (damage) {
            _instanceShadow.resize(_instanceBoxes.size());
            for (size_t k = 0; k < _instanceBoxes.size(); ++k)
                _instanceShadow[k] = ShadowRect(_instanceBoxes[k]);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        _shadow.Use();
        const glm::mat4& lvp = _shadowMap.LightViewProj();
        glUniformMatrix4fv(_shadow.Uniform("u_lightViewProj"), 1, GL_FALSE, &lvp[0][0]);
        if (!damage) {
            _shadowMap.BeginPass();
            for (const Group& g : _casterGroups) calls += DrawGroup(g, nullptr, nullptr);
        } else {
            for (const PixelRect& r : _shadowDamage) {
                _shadowMap.BeginPass(&r);
                for (const Group& g : _casterGroups) calls += DrawGroup(g, &_instanceShadow, &r);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    if (!damage) glDisable(GL_SCISSOR_TEST);

    auto drawScene = [&](const PixelRect* cull) {
        calls += DrawSprites(_backgrounds, true, cache);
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
            calls += DrawGroup(_opaqueGroups[g], &_instanceScreen, cull);
        }
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Group& g : _transparentGroups) {
            _mesh.Use();
            SetMaterial(*g.material, cache);
            calls += DrawGroup(g, &_instanceScreen, cull);
        }
        calls += DrawSprites(_sprites, false, cache);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    };
    if (!damage) {
        drawScene(nullptr);
    } else {
        // Once under the stencil's mark: where the damage's rectangles overlap, nothing is blended twice.
        DrawOnceUnderMark(*damage, kDamageStencil, [&](const PixelRect& area) {
            drawScene(&area);
            return 0;
        });
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // What this frame showed, for the next one to compare with.
    _drawn.resize(_items.size());
    for (size_t i = 0; i < _items.size(); ++i)
        _drawn[i] = {_items[i].key, _items[i].state, _items[i].world,
                     _items[i].castShadows && !_items[i].transparent};
    _drawnValid = true;
    _shadowKept = shadows;
    _keptLightViewProj = _shadowMap.LightViewProj();
    return calls;
}

}  // namespace hr
