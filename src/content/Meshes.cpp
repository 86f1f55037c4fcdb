// Procedural models. Placeholder shapes: boxes of the right size until the full models land.
#include "content/Meshes.h"

namespace hr::meshes {
namespace {
MeshPtr MakeBox(glm::vec3 lo, glm::vec3 hi, const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 normal = n[f];
        glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(normal, u);
        glm::vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
        unsigned base = static_cast<unsigned>(m->positions.size());
        for (int k = 0; k < 4; ++k) {
            float su = (k == 0 || k == 3) ? -1.f : 1.f, sv = (k < 2) ? -1.f : 1.f;
            m->positions.push_back(c + (normal + u * su + v * sv) * h);
            m->normals.push_back(normal);
            m->uvs.push_back({su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->ComputeBounds();
    return m;
}
}  // namespace

MeshPtr Cube() { static MeshPtr m = MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "Cube"); return m; }
MeshPtr BoardPlinth() { static MeshPtr m = MakeBox({-6, -2, -6}, {46, 0, 46}, "BoardPlinth"); return m; }
MeshPtr GroundTile() { static MeshPtr m = MakeBox({-4.7f, 0, -4.7f}, {4.7f, 0.4f, 4.7f}, "GroundTile"); return m; }
MeshPtr GroundHighlight() { static MeshPtr m = MakeBox({-4.7f, 0.4f, -4.7f}, {4.7f, 0.45f, 4.7f}, "GroundHighlight"); return m; }
MeshPtr Block(bool windowed) {
    static MeshPtr plain = MakeBox({-4, 0, -4}, {4, 3.2f, 4}, "Block");
    static MeshPtr win = MakeBox({-4, 0, -4}, {4, 3.2f, 4}, "BlockWindowed");
    return windowed ? win : plain;
}
MeshPtr Roof(int stage) {
    static MeshPtr roofs[7];
    if (stage < 1) stage = 1;
    if (stage > 6) stage = 6;
    if (!roofs[stage]) roofs[stage] = MakeBox({-4, 0, -4}, {4, 0.5f * stage, 4}, "Roof");
    return roofs[stage];
}
MeshPtr SmartBomb() { static MeshPtr m = MakeBox({-3, 0, -3}, {3, 6, 3}, "SmartBomb"); return m; }
MeshPtr Socket() { static MeshPtr m = MakeBox({-4.5f, -0.5f, -4.5f}, {4.5f, 0, 4.5f}, "Socket"); return m; }
MeshPtr BridgeConnector() { static MeshPtr m = MakeBox({-1, 0, -1}, {1, 1, 1}, "Bridge"); return m; }
MeshPtr BillboardFrame() { static MeshPtr m = MakeBox({-5, -2, -0.1f}, {5, 2, 0.1f}, "Billboard"); return m; }
MeshPtr Quad() { static MeshPtr m = MakeBox({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0.001f}, "Quad"); return m; }

}  // namespace hr::meshes
