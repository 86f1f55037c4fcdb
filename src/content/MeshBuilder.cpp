// Geometry helpers for the procedural models.
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace hr {

// Appends shapes to one growing mesh. Vertices end up in Vertex, which adds one entry to each
// per-vertex array so that they keep equal length, and returns the index that Triangle needs. Flat
// faces go through Polygon, which picks the winding, while Sphere and the smooth sides of Prism
// write their own normals and indices. The current colour and uv size are shared state, so they
// must be set before the shape they are meant for. Finish comes last and returns the builder's own
// mesh, not a copy.
unsigned MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 blendP, glm::vec3 blendN) {
    Mesh& m = *_mesh;
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(_color);
    m.blendPositions.push_back(blendP);
    m.blendNormals.push_back(blendN);
    return static_cast<unsigned>(m.positions.size() - 1);
}

void MeshBuilder::Triangle(unsigned a, unsigned b, unsigned c) {
    _mesh->indices.insert(_mesh->indices.end(), {a, b, c});
}

// Drops the axis the normal leans to most, with ties going to y, then x. The horizontal
// coordinates are shifted by half and the height is not: at size 8 x 3.2, x from -4 to 4 gives u
// from 0 to 1, and y from 0 to 3.2 gives v from 0 to 1.
glm::vec2 MeshBuilder::ProjectUv(glm::vec3 p, glm::vec3 n) const {
    glm::vec3 a = glm::abs(n);
    glm::vec3 q = p / _uvSize;
    if (a.y >= a.x && a.y >= a.z) return {q.x + 0.5f, q.z + 0.5f};
    if (a.x >= a.z) return {q.z + 0.5f, q.y};
    return {q.x + 0.5f, q.y};
}

void MeshBuilder::Polygon(std::initializer_list<glm::vec3> points, glm::vec3 normal) {
    Polygon(std::vector<glm::vec3>(points), normal);
}

void MeshBuilder::Polygon(const std::vector<glm::vec3>& pts, glm::vec3 normal) {
    if (pts.size() < 3) return;
    // Callers pass unnormalised directions such as (1, 1, 0), but a zero vector has no direction
    // to normalise.
    glm::vec3 n = glm::normalize(normal);
    glm::vec3 face = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
    // If the first three points lie on a line their cross product vanishes and says nothing about
    // the winding, so later points are tried until one spans an area.
    for (size_t i = 3; glm::dot(face, face) < 1e-10f && i < pts.size(); ++i)
        face = glm::cross(pts[1] - pts[0], pts[i] - pts[0]);
    bool flip = glm::dot(face, n) < 0.0f;
    unsigned first = static_cast<unsigned>(_mesh->positions.size());
    for (const auto& p : pts) Vertex(p, n, ProjectUv(p, n));
    // A fan from the first point, so n points give n - 2 triangles; this covers the outline only
    // if it is convex and its points run round it in order.
    for (unsigned i = 1; i + 1 < pts.size(); ++i) {
        if (flip)
            Triangle(first, first + i + 1, first + i);
        else
            Triangle(first, first + i, first + i + 1);
    }
}

void MeshBuilder::BevelBox(glm::vec3 lo, glm::vec3 hi, float bevel, bool sideFaces) {
    glm::vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // The bevel stays below the smallest half extent so that the inner box never turns inside out:
    // a plate 0.08 high asked for 0.06 gets 0.04 * 0.9 = 0.036.
    float b = std::min(bevel, std::min(h.x, std::min(h.y, h.z)) * 0.9f);
    glm::vec3 in = h - glm::vec3(b);
    auto at = [&](glm::vec3 v) { return c + v; };
    // Each axis makes its two faces and, per face, two strips towards the next axis only. That is
    // 3 * 2 * 2 = 12 strips, so each box edge is made exactly once.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, w = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            // Face.
            std::vector<glm::vec3> quad;
            for (auto [su, sw] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 p;
                p[axis] = s * h[axis];
                p[u] = su * in[u];
                p[w] = sw * in[w];
                quad.push_back(at(p));
            }
            glm::vec3 n(0.0f);
            n[axis] = s;
            // Axis 1 is y: top and bottom are made even without side faces.
            if (sideFaces || axis == 1) Polygon(quad, n);
            // Edge strips towards the next axis.
            for (float t : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> strip;
                for (float sw : {-1.0f, 1.0f}) {
                    glm::vec3 p1, p2;
                    p1[axis] = s * h[axis];
                    p1[u] = t * in[u];
                    p1[w] = sw * in[w];
                    p2[axis] = s * in[axis];
                    p2[u] = t * h[u];
                    p2[w] = sw * in[w];
                    strip.push_back(at(p1));
                    strip.push_back(at(p2));
                }
                glm::vec3 en(0.0f);
                en[axis] = s;
                en[u] = t;
                // The points were pushed in zigzag, so the last two are swapped to run round the
                // outline. The diagonal normal gives the chamfer its 45 degree shading.
                Polygon({strip[0], strip[1], strip[3], strip[2]}, en);
            }
        }
    }
    // The three low bits of i choose the corner's signs; each triangle closes the hole left
    // between three strips.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        Polygon({at(s * glm::vec3(h.x, in.y, in.z)), at(s * glm::vec3(in.x, h.y, in.z)),
                 at(s * glm::vec3(in.x, in.y, h.z))},
                s);
    }
}

// `y1` is a height above base.y, not an absolute level: a base at 0.35 with 3.4 ends at 3.75. The
// radii reach to the corners, and `turn` rotates by a fraction of one side.
void MeshBuilder::Prism(glm::vec3 base, float y1, float r0, float r1, int sides, bool smooth, float turn) {
    const float kTau = 6.2831853f;
    auto ring = [&](float r, float y, int i) {
        float a = kTau * (static_cast<float>(i) + turn) / static_cast<float>(sides);
        return base + glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    float height = y1;
    for (int i = 0; i < sides; ++i) {
        glm::vec3 a0 = ring(r0, 0, i), a1 = ring(r0, 0, i + 1), b0 = ring(r1, height, i),
                  b1 = ring(r1, height, i + 1);
        // Radius lost per unit of height, used as the upward part of the normals; the lower bound
        // keeps a flat prism from dividing by zero.
        float slope = (r0 - r1) / std::max(height, 1e-4f);
        if (smooth) {
            auto nrm = [&](int k) {
                float a = kTau * (static_cast<float>(k) + turn) / static_cast<float>(sides);
                return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            };
            // Normals are taken at the corners, so two neighbouring sides agree along their common
            // edge and shade as one round surface.
            glm::vec3 n0 = nrm(i), n1 = nrm(i + 1);
            unsigned v0 = Vertex(a0, n0, ProjectUv(a0, n0)), v1 = Vertex(a1, n1, ProjectUv(a1, n1));
            unsigned v2 = Vertex(b1, n1, ProjectUv(b1, n1)), v3 = Vertex(b0, n0, ProjectUv(b0, n0));
            glm::vec3 f = glm::cross(a1 - a0, b0 - a0);
            bool out = glm::dot(f, n0 + n1) > 0.0f;
            if (out) {
                Triangle(v0, v1, v2);
                Triangle(v0, v2, v3);
            } else {
                Triangle(v0, v2, v1);
                Triangle(v0, v3, v2);
            }
        } else {
            glm::vec3 mid = (a0 + a1) * 0.5f - base;
            glm::vec3 n =
                glm::normalize(glm::vec3(mid.x, slope * glm::length(glm::vec2(mid.x, mid.z)), mid.z));
            // With no top radius b0 and b1 coincide, so a triangle replaces the quad.
            if (r1 > 1e-4f)
                Polygon({a0, a1, b1, b0}, n);
            else
                Polygon({a0, a1, b0}, n);
        }
    }
    std::vector<glm::vec3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(ring(r0, 0, i));
        top.push_back(ring(r1, height, i));
    }
    Polygon(bottom, {0, -1, 0});
    if (r1 > 1e-4f) Polygon(top, {0, 1, 0});
}

void MeshBuilder::Sphere(glm::vec3 center, float radius, int rings, int segments) {
    const float kPi = 3.14159265f;
    unsigned first = static_cast<unsigned>(_mesh->positions.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first position with u = 1; without it the final strip would
        // run the texture backwards to u = 0.
        for (int s = 0; s <= segments; ++s) {
            float th = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            Vertex(center + n * radius, n,
                   {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    unsigned row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            unsigned a = first + r * row + s, b = a + row;
            // Rows run from the top pole downwards, which makes this order face outwards. At each
            // pole one of the two triangles has no area.
            Triangle(a, a + 1, b);
            Triangle(a + 1, b + 1, b);
        }
}

// The ridge runs along x above the middle of z, and hi.y is not read. The slope normals swap rise
// and run: a rise of 2.35 over 4.5 gives (0, 4.5, ±2.35) before normalising.
void MeshBuilder::Gable(glm::vec3 lo, glm::vec3 hi, float ridgeY) {
    float zm = (lo.z + hi.z) * 0.5f, y0 = lo.y;
    glm::vec3 r0(lo.x, ridgeY, zm), r1(hi.x, ridgeY, zm);
    float rise = ridgeY - y0, run = (hi.z - lo.z) * 0.5f;
    Polygon({{lo.x, y0, lo.z}, {hi.x, y0, lo.z}, r1, r0}, glm::normalize(glm::vec3(0, run, -rise)));
    Polygon({{lo.x, y0, hi.z}, {hi.x, y0, hi.z}, r1, r0}, glm::normalize(glm::vec3(0, run, rise)));
    Polygon({{lo.x, y0, lo.z}, {lo.x, y0, hi.z}, r0}, {-1, 0, 0});
    Polygon({{hi.x, y0, lo.z}, {hi.x, y0, hi.z}, r1}, {1, 0, 0});
    Polygon({{lo.x, y0, lo.z}, {hi.x, y0, lo.z}, {hi.x, y0, hi.z}, {lo.x, y0, hi.z}}, {0, -1, 0});
}

MeshPtr MeshBuilder::Finish() {
    Mesh& m = *_mesh;
    m.ComputeBounds();
    // A blend shape that moves nothing is no blend shape (the upload reads missing deltas as zero),
    // and the mesh is kept for the whole run: no room to grow.
    auto still = [](const std::vector<glm::vec3>& v) {
        return std::all_of(v.begin(), v.end(), [](glm::vec3 d) { return d == glm::vec3(0.0f); });
    };
    // Both arrays go or both stay, so a mesh that moves only its positions still keeps normal
    // deltas of matching length.
    if (still(m.blendPositions) && still(m.blendNormals)) {
        std::vector<glm::vec3>().swap(m.blendPositions);
        std::vector<glm::vec3>().swap(m.blendNormals);
    }
    m.positions.shrink_to_fit();
    m.normals.shrink_to_fit();
    m.uvs.shrink_to_fit();
    m.colors.shrink_to_fit();
    m.indices.shrink_to_fit();
    m.blendPositions.shrink_to_fit();
    m.blendNormals.shrink_to_fit();
    return _mesh;
}

}  // namespace hr
