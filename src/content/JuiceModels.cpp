// Procedural props for the juice triggers; cached, since every copy of a prop shares one mesh.
#include "content/JuiceModels.h"

#include <cmath>

#include "content/MeshBuilder.h"

namespace hr {
namespace {

constexpr float Pi = 3.14159265f;

const glm::vec4 Bark{0.45f, 0.30f, 0.18f, 1.0f};
const glm::vec4 Leaf{0.36f, 0.66f, 0.30f, 1.0f};
const glm::vec4 DarkLeaf{0.20f, 0.48f, 0.30f, 1.0f};
const glm::vec4 Metal{0.30f, 0.32f, 0.36f, 1.0f};
const glm::vec4 Light{1.0f, 0.93f, 0.62f, 1.0f};
const glm::vec4 Tyre{0.12f, 0.12f, 0.14f, 1.0f};
const glm::vec4 Glass{0.55f, 0.75f, 0.90f, 1.0f};

MeshPtr BuildCar() {
    MeshBuilder b("JuiceCar");
    b.SetColor({0.85f, 0.25f, 0.22f, 1.0f});
    b.BevelBox({-2.5f, 0.5f, -1.1f}, {2.5f, 1.5f, 1.1f}, 0.25f);
    b.SetColor(Glass);
    b.BevelBox({-1.3f, 1.5f, -0.95f}, {1.1f, 2.4f, 0.95f}, 0.2f);
    b.SetColor(Tyre);
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.05f, 1.05f})
            b.BevelBox({x - 0.5f, 0.0f, z - 0.25f}, {x + 0.5f, 1.0f, z + 0.25f}, 0.2f);
    return b.Finish();
}

MeshPtr BuildBird() {
    MeshBuilder b("JuiceBird");
    b.SetColor({0.20f, 0.22f, 0.28f, 1.0f});
    b.Sphere({0.0f, 0.0f, 0.0f}, 0.35f, 4, 6);
    // Wings as two thin raised triangles, so the silhouette reads as a bird from below and the side.
    b.Polygon({{0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.0f, 0.45f, 1.1f}}, {1.0f, 0.0f, 0.0f});
    b.Polygon({{0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.0f, 0.45f, 1.1f}}, {-1.0f, 0.0f, 0.0f});
    b.Polygon({{0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.0f, 0.45f, -1.1f}}, {1.0f, 0.0f, 0.0f});
    b.Polygon({{0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.0f, 0.45f, -1.1f}}, {-1.0f, 0.0f, 0.0f});
    b.SetColor({0.95f, 0.70f, 0.25f, 1.0f});
    b.Prism({0.3f, -0.05f, 0.0f}, 0.05f, 0.12f, 0.0f, 4, false);
    return b.Finish();
}

MeshPtr BuildFirework() {
    MeshBuilder b("JuiceFirework");
    const glm::vec4 colors[] = {
        {1.0f, 0.35f, 0.35f, 1.0f}, {1.0f, 0.85f, 0.30f, 1.0f}, {0.45f, 0.80f, 1.0f, 1.0f}};
    // Sparks on three rings of a sphere, each a small ball, with a brighter core.
    int n = 0;
    for (int ring = 0; ring < 3; ++ring) {
        float lat = (ring - 1) * 0.6f;
        for (int i = 0; i < 10; ++i, ++n) {
            float lon = 2.0f * Pi * (i + 0.5f * ring) / 10.0f;
            glm::vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            b.SetColor(colors[n % 3]);
            b.Sphere(p * 4.0f, 0.35f, 3, 5);
            b.Sphere(p * 2.6f, 0.22f, 3, 4);
        }
    }
    b.SetColor({1.0f, 1.0f, 0.85f, 1.0f});
    b.Sphere({0.0f, 0.0f, 0.0f}, 0.6f, 4, 6);
    return b.Finish();
}

}  // namespace

MeshPtr JuiceTree() {
    static MeshPtr m = [] {
        MeshBuilder b("JuiceTree");
        b.SetColor(Bark);
        b.Prism({0.0f, 0.0f, 0.0f}, 3.0f, 0.45f, 0.35f, 6, false);
        b.SetColor(Leaf);
        b.Sphere({0.0f, 4.4f, 0.0f}, 2.3f, 5, 7);
        b.Sphere({0.9f, 5.6f, 0.4f}, 1.4f, 4, 6);
        return b.Finish();
    }();
    return m;
}

MeshPtr JuicePine() {
    static MeshPtr m = [] {
        MeshBuilder b("JuicePine");
        b.SetColor(Bark);
        b.Prism({0.0f, 0.0f, 0.0f}, 1.6f, 0.4f, 0.35f, 6, false);
        b.SetColor(DarkLeaf);
        b.Prism({0.0f, 1.4f, 0.0f}, 5.0f, 2.4f, 0.0f, 7, false);
        b.Prism({0.0f, 3.6f, 0.0f}, 7.0f, 1.9f, 0.0f, 7, false, 0.2f);
        b.Prism({0.0f, 5.6f, 0.0f}, 9.0f, 1.3f, 0.0f, 7, false, 0.4f);
        return b.Finish();
    }();
    return m;
}

MeshPtr JuiceLamp() {
    static MeshPtr m = [] {
        MeshBuilder b("JuiceLamp");
        b.SetColor(Metal);
        b.Prism({0.0f, 0.0f, 0.0f}, 0.4f, 0.6f, 0.5f, 8, false);
        b.Prism({0.0f, 0.4f, 0.0f}, 7.0f, 0.18f, 0.14f, 6, true);
        b.BevelBox({-0.7f, 6.8f, -0.7f}, {0.7f, 7.3f, 0.7f}, 0.15f);
        // Alpha 0 marks glowing glass, which lights up at night.
        b.SetColor({Light.r, Light.g, Light.b, 0.0f});
        b.BevelBox({-0.5f, 6.0f, -0.5f}, {0.5f, 6.8f, 0.5f}, 0.1f);
        return b.Finish();
    }();
    return m;
}

MeshPtr JuiceCar() {
    static MeshPtr m = BuildCar();
    return m;
}

MeshPtr JuiceBird() {
    static MeshPtr m = BuildBird();
    return m;
}

MeshPtr JuiceFirework() {
    static MeshPtr m = BuildFirework();
    return m;
}

MaterialPtr JuiceMaterial() {
    static MaterialPtr m = [] {
        auto material = std::make_shared<Material>();
        material->name = "Juice";
        material->roughness = 0.7f;
        return material;
    }();
    return m;
}

}  // namespace hr
