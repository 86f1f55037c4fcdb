// The 3D part of a frame: background sprites, the shadow pass and the lit forward pass of every
// enabled mesh renderer, instanced per mesh and material, then transparent meshes and world sprites.
// It remembers what the last drawn frame showed, so a frame in which only meshes moved can be drawn
// into the screen rectangle they covered then and cover now (their shadows included).
#pragma once
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Renderers.h"
#include "platform/render/FrameHash.h"
#include "platform/render/GpuCache.h"
#include "platform/render/PixelRect.h"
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

    // Starts its programs; Check waits for them.
    void Init();
    bool Check() { return _mesh.Check() & _shadow.Check() & _sprite.Check(); }
    // Gathers what the frame shows (no drawing yet). What concerns the whole frame (camera, light,
    // sprites, the shadow frustum) goes into `hash`, the meshes into `meshes`. A `steady` frame (one
    // that may be drawn in part) keeps the last order of the groups while the groups and the view are
    // the same, so that only what moved differs from the frame before.
    void Prepare(Scene& scene, const Camera* camera, int width, int height, GpuCache& cache, FrameHash& hash,
                 FrameHash& meshes, bool steady = false);
    // The screen rectangle in which the prepared frame differs from the last drawn one, when the
    // rest of the frame is the same as then (`hash` unchanged) and only meshes moved; false when the
    // frame has to be drawn whole.
    bool FindDamage(int width, int height, std::vector<PixelRect>& damage);
    // Draws the prepared frame into the bound framebuffer of size width x height; returns the draw
    // calls made. `target` is that framebuffer, rebound after the shadow pass. With `damage` (from
    // FindDamage, marked with kDamageStencil in the target's stencil by the caller) only what reaches
    // into it is drawn, once, and the shadow map is redrawn only where the moved meshes were and are.
    int Draw(GLuint target, int width, int height, GpuCache& cache,
             const std::vector<PixelRect>* damage = nullptr);
    // The last drawn frame is not on hand any more (new targets): the next one is drawn whole.
    void Forget() {
        _drawn.clear();
        _drawnValid = false;
    }
    // Drops the boxes of meshes that are gone.
    void Collect();

private:
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normal[3];
        glm::vec4 extra;
    };
    struct Box {
        glm::vec3 lo{0.0f}, hi{0.0f};
    };
    struct Item {
        MeshPtr mesh;
        Material* material;
        bool castShadows;
        bool transparent;
        float depth;
        Instance instance;
        const void* key;      // the renderer
        std::uint64_t state;  // everything about it that shows
        Box world;            // its mesh's box in the world, blend shape included
    };
    // What the last drawn frame showed of each item, in gather order.
    struct Drawn {
        const void* key;
        std::uint64_t state;
        Box world;
        bool castShadows;
    };
    struct MeshBox {
        std::weak_ptr<Mesh> mesh;
        unsigned version = 0;
        Box plain, blended;  // at blend weight 0, and over every weight
    };
    struct Group {
        const GpuMesh* gpu;
        const Mesh* mesh;
        Material* material;
        size_t first, count;  // instances in the frame's instance buffer
    };
    void Gather(Scene& scene, const glm::mat4& view, FrameHash& meshes);
    const MeshBox& MeshBounds(const MeshPtr& mesh);
    void BuildGroups(GpuCache& cache, bool steady);
    void AddGroupOrder(FrameHash& hash) const;
    // Screen pixels that `box` may cover; the whole screen when it reaches behind the eye.
    PixelRect ScreenRect(const Box& box, int width, int height) const;
    // Draws a group's instances; with `cull`, only runs of those whose rectangle in `boxes` reaches
    // into it (screen pixels, or shadow map texels for the shadow pass).
    int DrawGroup(const Group& g, const std::vector<PixelRect>* boxes, const PixelRect* cull);
    // The shadow map texels a moved caster touches, and the screen rectangles where its shadow can
    // fall on something.
    void AddShadowDamage(const Box& caster, int width, int height, std::vector<PixelRect>& damage);
    // Shadow map texels `box` covers.
    PixelRect ShadowRect(const Box& box) const;
    // `box` and where its shadow can fall, up to the lowest point of the scene.
    Box ShadowVolume(const Box& box) const;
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
    std::vector<Box> _instanceBoxes;  // world box of each instance
    std::unordered_map<const Mesh*, MeshBox> _meshBoxes;
    std::vector<Drawn> _drawn;
    bool _drawnValid = false;
    bool _shadows = false;     // the prepared frame has a shadow pass
    bool _shadowKept = false;  // the shadow map holds the last drawn frame's casters
    glm::mat4 _keptLightViewProj{1.0f};
    std::vector<PixelRect> _shadowDamage;  // texels of the shadow map to redraw with the damage
    std::vector<PixelRect> _instanceScreen, _instanceShadow;  // each instance's box, a partial frame
    // The prepared frame.
    std::vector<SpriteRenderer*> _backgrounds, _sprites;
    std::vector<Group> _opaqueGroups, _transparentGroups, _casterGroups;
    std::vector<size_t> _groupOrder;
    // The groups (mesh and material, in build order) and the view that _groupOrder was sorted for.
    std::vector<std::pair<const Mesh*, const Material*>> _orderedGroups, _groupKeys;
    glm::mat4 _orderedView{0.0f};
    bool _haveCamera = false;
    glm::mat4 _view{1.0f}, _viewProj{1.0f};
    glm::vec3 _eyePos{0.0f};
    const SceneLight* _light = nullptr;
    glm::vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
    bool _haveBounds = false;
};

}  // namespace hr
