// The 3D part of a frame: background sprites, the shadow pass and the lit forward pass of every
// enabled mesh renderer, instanced per mesh and material, then transparent meshes and world sprites.
#pragma once
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/Renderers.h"
#include "platform/render/GpuCache.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace hr {

class Camera;
class Scene;
class SceneLight;

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init();
    // Draws into the bound framebuffer of size width x height; returns the draw calls made.
    // `target` is that framebuffer, rebound after the shadow pass.
    int Draw(Scene& scene, const Camera* camera, GLuint target, int width, int height, GpuCache& cache);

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
    void Gather(Scene& scene, const glm::mat4& view);
    int DrawBackground(Scene& scene, GpuCache& cache);
    int DrawSprites(Scene& scene, const glm::mat4& viewProj, GpuCache& cache);
    void SetMaterial(const Material& material, GpuCache& cache);

    ShaderProgram _mesh, _shadow, _sprite;
    ShadowMap _shadowMap;
    bool _shadowsOk = false;
    GLuint _instanceBuffer = 0;
    GLuint _emptyVao = 0;
    Material _defaultMaterial;
    std::vector<Item> _items;
    std::vector<Instance> _instances;
    glm::vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
    bool _haveBounds = false;
};

}  // namespace hr
