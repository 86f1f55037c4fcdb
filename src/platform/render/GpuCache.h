// GPU copies of meshes and textures, uploaded on first use and again when their version changes.
// Entries are keyed by address and hold a weak pointer, so a freed mesh whose address is reused
// never shows the old geometry.
#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>

#include "platform/Renderers.h"

namespace hr {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    unsigned version = 0;
    std::weak_ptr<Mesh> owner;
};

struct GpuTexture {
    GLuint id = 0;
    unsigned version = 0;
    std::weak_ptr<Texture> owner;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The uploaded mesh, or none when it has no drawable triangles. The instance buffer is bound to
    // the mesh's vertex array for the per-instance attributes.
    const GpuMesh* GetMesh(const MeshPtr& mesh, GLuint instanceBuffer);
    // The texture object, or 0 when the texture is missing or its pixel data is malformed.
    GLuint GetTexture(const TexturePtr& texture);
    // Uploads so far; a frame that re-uploads a texture looks different even under the same GL name.
    unsigned long long Uploads() const { return _uploads; }
    // Drops entries whose source objects are gone.
    void Collect();

private:
    bool Upload(const Mesh& mesh, GpuMesh& gpu, GLuint instanceBuffer);
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Texture*, GpuTexture> _textures;
    unsigned long long _uploads = 0;
};

// Uploads a texture with its mip chain, halved on the CPU by box filtering: a software driver's
// glGenerateMipmap compiles a shader for it, which costs more at start-up than the whole chain here.
// `channels` is 1 (GL_R8) or 4 (GL_RGBA8); sets linear filtering and edge clamping. The chain stops
// at maxLevel (a level's texels then reach no further than the padding between packed images).
void UploadMipmapped(int width, int height, int channels, const unsigned char* pixels, int maxLevel = 1000);

// Whether the bound framebuffer, made of formats GLES 3 must render to, is complete. WebGL 2
// guarantees those formats, and asking the browser waits for its GPU process, so the page does not ask.
bool RequiredFormatsComplete();

// Points the per-instance attributes of the bound vertex array at byte offset `offset` of the bound
// instance buffer (struct Instance layout in SceneDraw).
void BindInstanceAttributes(size_t offset);

}  // namespace hr
