// Mesh and texture upload. Vertices are interleaved; a mesh without colours, uvs or a blend shape
// gets white, zero and zero so every mesh uses the same vertex layout and programs.
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Shaders.h"

namespace hr {
namespace {
// Upload writes the floats in this order and its layout table repeats it as offsets 0, 3, 6, 8, 12
// and 15, so the count, the fill and the table must change together. One vertex takes 18 * 4 = 72
// bytes.
constexpr int kFloatsPerVertex =
    18;  // position 3, normal 3, uv 2, colour 4, blend position 3, blend normal 3
// Eight vec4 attributes, 128 bytes per instance; the data put in the instance buffer must have
// exactly this stride.
constexpr size_t kInstanceStride = sizeof(float) * 32;
}  // namespace

// Needs the GL context that made the objects to be current. Names still at 0, from entries that
// never uploaded, are ignored by the glDelete calls.
GpuCache::~GpuCache() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [key, t] : _textures) glDeleteTextures(1, &t.id);
}

void BindInstanceAttributes(size_t offset) {
    using namespace shaders;
    for (int i = 0; i < 8; ++i) {
        // Slots 0 to 3 are the model matrix, 4 to 6 the normal matrix and 7 the extra vector: i =
        // 5 gives kNormalMatrix0 + 1, read 80 bytes past offset.
        GLuint loc =
            static_cast<GLuint>(i < 4 ? kModel0 + i : (i < 7 ? kNormalMatrix0 + (i - 4) : kInstanceExtra));
        // The call records whichever GL_ARRAY_BUFFER is bound now into the bound vertex array, so
        // both must be bound beforehand.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(kInstanceStride),
                              reinterpret_cast<const void*>(offset + static_cast<size_t>(i) * 16));
    }
}

bool GpuCache::Upload(const Mesh& mesh, GpuMesh& gpu, GLuint instanceBuffer) {
    size_t n = mesh.positions.size();
    std::vector<unsigned> indices;
    indices.reserve(mesh.indices.size());
    // Triangles that reach past the vertex list are dropped rather than read out of bounds.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    // The counts also differ when the list does not divide by three: 7 valid indices keep 6.
    if (indices.size() != mesh.indices.size())
        Debug::LogWarning("Mesh " + mesh.name + ": dropped triangles with indices out of range");
    // Returns before any GL call, so buffers from an earlier version stay allocated; GetMesh then
    // sets indexCount to 0 so they are not drawn.
    if (indices.empty()) return false;

    std::vector<float> v(n * kFloatsPerVertex, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* d = &v[i * kFloatsPerVertex];
        const glm::vec3& p = mesh.positions[i];
        // A vertex without a normal gets one pointing up the y axis, not a zero vector, which
        // could not be normalized.
        glm::vec3 nor = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        glm::vec3 bp = i < mesh.blendPositions.size() ? mesh.blendPositions[i] : glm::vec3(0.0f);
        glm::vec3 bn = i < mesh.blendNormals.size() ? mesh.blendNormals[i] : glm::vec3(0.0f);
        const float all[kFloatsPerVertex] = {p.x, p.y, p.z, nor.x, nor.y, nor.z, uv.x, uv.y, c.r,
                                             c.g, c.b, c.a, bp.x,  bp.y,  bp.z,  bn.x, bn.y, bn.z};
        std::copy(all, all + kFloatsPerVertex, d);
    }

    // The names are made once and kept; a later version of the mesh refills the same buffers
    // through glBufferData.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const struct {
        GLuint loc;
        GLint size;
        int offset;
    } layout[] = {
        {shaders::kPosition, 3, 0}, {shaders::kNormal, 3, 3},         {shaders::kUv, 2, 6},
        {shaders::kColor, 4, 8},    {shaders::kBlendPosition, 3, 12}, {shaders::kBlendNormal, 3, 15}};
    for (const auto& a : layout) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<size_t>(a.offset) * sizeof(float)));
    }
    // The per-vertex pointers above have already captured the vertex buffer, so changing the
    // binding here affects only the instance attributes that follow.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int i = 0; i < 8; ++i) {
        GLuint loc = static_cast<GLuint>(
            i < 4 ? shaders::kModel0 + i
                  : (i < 7 ? shaders::kNormalMatrix0 + (i - 4) : shaders::kInstanceExtra));
        glEnableVertexAttribArray(loc);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    BindInstanceAttributes(0);
    // The index buffer binding belongs to the vertex array, so it has to be made while that array
    // is bound, and the array is unbound before other code can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    return true;
}

const GpuMesh* GpuCache::GetMesh(const MeshPtr& mesh, GLuint instanceBuffer) {
    if (!mesh || mesh->positions.empty()) return nullptr;
    GpuMesh& gpu = _meshes[mesh.get()];
    // If the address was reused, the old weak pointer locks to null and differs from mesh, which
    // forces an upload. On a hit instanceBuffer is not looked at. The returned pointer survives
    // rehashing of the map, but not the erasure of its entry in Collect.
    if (gpu.owner.lock() == mesh && gpu.version == mesh->version) return gpu.indexCount ? &gpu : nullptr;
    gpu.owner = mesh;
    // Recorded before the upload, so a mesh that fails is neither retried nor warned about again
    // until its version changes.
    gpu.version = mesh->version;
    ++_uploads;
    if (!Upload(*mesh, gpu, instanceBuffer)) gpu.indexCount = 0;
    return gpu.indexCount ? &gpu : nullptr;
}

GLuint GpuCache::GetTexture(const TexturePtr& texture) {
    if (!texture) return 0;
    GpuTexture& gpu = _textures[texture.get()];
    if (gpu.owner.lock() == texture && gpu.version == texture->version) return gpu.id;
    gpu.owner = texture;
    gpu.version = texture->version;
    ++_uploads;
    // Negative sides count as 0. A 256x128 texture needs 131072 bytes; surplus data is accepted
    // and ignored.
    size_t need = static_cast<size_t>(texture->width > 0 ? texture->width : 0) *
                  static_cast<size_t>(texture->height > 0 ? texture->height : 0) * 4;
    if (need == 0 || texture->rgba.size() < need) {
        Debug::LogWarning("Texture " + texture->name +
                          ": pixel data does not match its size; drawn without it");
        // Clearing the id makes later hits on this version return 0 as well, rather than the
        // previous image.
        if (gpu.id) glDeleteTextures(1, &gpu.id);
        gpu.id = 0;
        return 0;
    }
    if (!gpu.id) glGenTextures(1, &gpu.id);
    // Only an upload leaves the texture bound; a hit binds nothing, so callers bind the returned
    // name themselves.
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadMipmapped(texture->width, texture->height, 4, texture->rgba.data());
    return gpu.id;
}

void UploadMipmapped(int width, int height, int channels, const unsigned char* pixels, int maxLevel) {
    const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<unsigned char> level(pixels, pixels + static_cast<size_t>(width) * height * channels), next;
    int w = width, h = height;
    int mip = 1;
    // A 5x3 image gives levels 2x1 and 1x1, leaving mip at 3.
    for (; mip <= maxLevel && (w > 1 || h > 1); ++mip) {
        // GL expects each level to be half the last, rounded down and at least 1; other sizes
        // would make the texture incomplete.
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.assign(static_cast<size_t>(nw) * nh * channels, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The 2x2 block (or the 2x1 / 1x2 edge of an odd or thin level).
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                // The clamp acts only on a side that is already 1, where the same row or column is
                // counted twice and the average stays right.
                int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(level[(static_cast<size_t>(py) * w + px) * channels + c]);
                    };
                    int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43 and give 11, not 10.
                    // Four times 255 still gives 255.
                    next[(static_cast<size_t>(y) * nw + x) * channels + c] =
                        static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        glTexImage2D(GL_TEXTURE_2D, mip, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
    }
    // Names the last level uploaded. Without it, a chain cut short by maxLevel would be incomplete
    // and could not be sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool RequiredFormatsComplete() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
#endif
}

// Frees GL objects, so it needs the context current, and it invalidates GetMesh pointers to the
// entries it drops.
void GpuCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hr
