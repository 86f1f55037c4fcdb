// Small helper for the procedural models: polygons with flat normals and automatic winding,
// bevelled boxes, prisms, spheres, and the blend-shape deltas of each vertex.
#pragma once
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Renderers.h"

namespace hr {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) {
        _mesh = std::make_shared<Mesh>();
        _mesh->name = std::move(name);
    }

    // Colour of the following vertices; alpha 0 marks window glass (it glows at night).
    void SetColor(glm::vec4 color) { _color = color; }
    // Size of the area the uvs of the following faces are spread over (one texture per face).
    void SetUvScale(glm::vec3 size) { _uvSize = size; }

    unsigned Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 blendP = glm::vec3(0.0f),
                    glm::vec3 blendN = glm::vec3(0.0f));
    // A convex planar polygon with a flat normal; the winding is made to face `normal`.
    void Polygon(std::initializer_list<glm::vec3> points, glm::vec3 normal);
    void Polygon(const std::vector<glm::vec3>& points, glm::vec3 normal);
    void Triangle(unsigned a, unsigned b, unsigned c);
    // Box with chamfered edges of width `bevel`; without side faces only the top, bottom and the
    // chamfers are made (the windowed block builds its own walls).
    void BevelBox(glm::vec3 lo, glm::vec3 hi, float bevel, bool sideFaces = true);
    // Prism of `sides` around the y axis, from y0 (radius r0) to y1 (radius r1), capped; r1 = 0 makes a cone.
    void Prism(glm::vec3 base, float y1, float r0, float r1, int sides, bool smooth, float turn = 0.0f);
    void Sphere(glm::vec3 center, float radius, int rings, int segments);
    // Gable roof along x: footprint lo..hi at y0, ridge at y1.
    void Gable(glm::vec3 lo, glm::vec3 hi, float ridgeY);

    MeshPtr Finish();
    Mesh& Raw() { return *_mesh; }

private:
    glm::vec2 ProjectUv(glm::vec3 p, glm::vec3 n) const;
    MeshPtr _mesh;
    glm::vec4 _color{1.0f};
    glm::vec3 _uvSize{8.0f, 3.2f, 8.0f};
};

}  // namespace hr
