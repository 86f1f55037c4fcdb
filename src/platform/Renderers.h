// What the renderer draws, as plain scene data: meshes, materials, textures and the components that
// show them. The GLES renderer (platform/render/) reads these; game code only sets them.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace hr {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4
    unsigned version = 1;             // bump after changing pixels
    std::string name;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;  // optional per-vertex tint (multiplied with the material)
    std::vector<unsigned> indices;  // triangles
    // One optional blend shape: position and normal deltas at weight 100.
    std::vector<glm::vec3> blendPositions;
    std::vector<glm::vec3> blendNormals;
    unsigned version = 1;  // bump after changing data
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    void ComputeBounds();
};
using MeshPtr = std::shared_ptr<Mesh>;

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    glm::vec3 emissive{0.0f};
    float roughness = 0.6f;
    TexturePtr mainTexture;
    bool transparent = false;
    bool unlit = false;
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;  // shared: changing it changes every renderer that uses it
    bool castShadows = true;
    bool visible = true;  // the renderer's own enable switch
    // Below 1 the mesh is drawn see-through on its own, whatever its shared material says.
    float opacity = 1.0f;
};

// A mesh with one blend shape, weight 0..100.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    float blendShapeWeight = 0.0f;
};

// A textured quad facing +z in its object's space (the background picture).
class SpriteRenderer : public Component {
public:
    TexturePtr sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};
    bool visible = true;
    // Background sprites fill the screen behind everything.
    bool screenBackground = false;
};

enum class TextAlign { Left, Center, Right };

// Text drawn in the world at its object, facing the camera (billboards, roof height indicators).
class WorldText : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float size = 2.0f;  // world units per line
    TextAlign align = TextAlign::Center;
    bool visible = true;
};

}  // namespace hr
