// The 3D part of a frame: background sprites, the shadow pass and the lit forward pass of every
// enabled mesh renderer, instanced per mesh and material, then transparent meshes and world sprites.
#pragma once
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/Renderers.h"
#include "platform/render/FrameHash.h"
#include "platform/render/GpuCache.h"
#include "platform/render/SceneLight.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace hr {

class Camera;
class Scene;

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init();
    // Gathers what the frame shows (no drawing yet) and adds all of it to the frame's hash.
    void Prepare(Scene& scene, const Camera* camera, int width, int height, GpuCache& cache, FrameHash& hash);
    // Draws the prepared frame into the bound framebuffer of size width x height; returns the draw
    // calls made. `target` is that framebuffer, rebound after the shadow pass.
    int Draw(GLuint target, int width, int height, GpuCache& cache);

private:
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normal[3];
        glm::vec4 extra;
    };
    struct Item {
        MeshPtr mesh;
        Material* material;
        bool castShadows;
        bool transparent;
        float depth;
        Instance instance;
    };
    struct Group {
        const GpuMesh* gpu;
        const Mesh* mesh;
        Material* material;
        size_t first, count;  // instances in the frame's instance buffer
    };
    void Gather(Scene& scene, const glm::mat4& view, FrameHash& hash);
    void BuildGroups(GpuCache& cache);
    int DrawSprites(const std::vector<SpriteRenderer*>& sprites, bool background, GpuCache& cache);
    void SetMaterial(const Material& material, GpuCache& cache);

    ShaderProgram _mesh, _shadow, _sprite;
    ShadowMap _shadowMap;
    GLuint _instanceBuffer = 0;
    GLuint _emptyVao = 0;
    Material _defaultMaterial;
    SceneLight _fallbackLight;
    std::vector<Item> _items;
    std::vector<Instance> _instances;
    // The prepared frame.
    std::vector<SpriteRenderer*> _backgrounds, _sprites;
    std::vector<Group> _opaqueGroups, _transparentGroups, _casterGroups;
    std::vector<size_t> _groupOrder;
    bool _haveCamera = false;
    glm::mat4 _view{1.0f}, _viewProj{1.0f};
    glm::vec3 _eyePos{0.0f};
    const SceneLight* _light = nullptr;
    glm::vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
    bool _haveBounds = false;
};

}  // namespace hr
