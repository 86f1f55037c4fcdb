// Procedural props for the juice triggers; cached, since every copy of a prop shares one mesh.
#include "content/JuiceModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/MeshBuilder.h"

namespace hr {
namespace {

// Builds the meshes and materials of the decorative props from simple shapes with fixed
// measurements. A mesh is assembled with MeshBuilder, where a colour applies to the shapes added
// after it, and is then finished into a shared pointer. The public functions keep their result in
// a static local, so each is built on first call and handed out again afterwards. Callers
// therefore share one object, and a change to it would show on every copy of the prop.
constexpr float Pi = 3.14159265f;

const glm::vec4 Bark{0.45f, 0.30f, 0.18f, 1.0f};
const glm::vec4 Leaf{0.36f, 0.66f, 0.30f, 1.0f};
const glm::vec4 DarkLeaf{0.20f, 0.48f, 0.30f, 1.0f};
const glm::vec4 Metal{0.30f, 0.32f, 0.36f, 1.0f};
const glm::vec4 Light{1.0f, 0.93f, 0.62f, 1.0f};
const glm::vec4 Tyre{0.12f, 0.12f, 0.14f, 1.0f};
const glm::vec4 Glass{0.55f, 0.75f, 0.90f, 1.0f};

// The car is 5 long along x and stands on height 0, where the wheels touch the ground.
MeshPtr BuildCar() {
    MeshBuilder b("JuiceCar");
    b.SetColor({0.85f, 0.25f, 0.22f, 1.0f});
    b.BevelBox({-2.5f, 0.5f, -1.1f}, {2.5f, 1.5f, 1.1f}, 0.25f);
    b.SetColor(Glass);
    b.BevelBox({-1.3f, 1.5f, -0.95f}, {1.1f, 2.4f, 0.95f}, 0.2f);
    b.SetColor(Tyre);
    // Four wheels, one per pair of x and z. Their outer faces reach 1.3 while the body ends at
    // 1.1, so they stand out by 0.2.
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.05f, 1.05f})
            b.BevelBox({x - 0.5f, 0.0f, z - 0.25f}, {x + 0.5f, 1.0f, z + 0.25f}, 0.2f);
    return b.Finish();
}

const glm::vec4 Feather{0.94f, 0.95f, 0.97f, 1.0f};
const glm::vec4 WingTip{0.36f, 0.38f, 0.44f, 1.0f};

// The bird looks along +x, from the tail at -0.95 to the tip of the beak at 1.05, with the origin
// in the middle of the body.
MeshPtr BuildBirdBody() {
    MeshBuilder b("JuiceBirdBody");
    b.SetColor(Feather);
    b.Sphere({0.0f, 0.0f, 0.0f}, 0.42f, 4, 7);
    b.Sphere({0.55f, 0.12f, 0.0f}, 0.26f, 4, 6);
    // A tail fan behind, a yellow beak in front.
    b.Polygon({{-0.3f, 0.0f, 0.0f}, {-0.95f, 0.05f, 0.28f}, {-0.95f, 0.05f, -0.28f}}, {0.0f, 1.0f, 0.0f});
    b.SetColor({0.98f, 0.72f, 0.22f, 1.0f});
    // Two triangles, one facing up and one facing down, that meet in the same tip and form a
    // wedge.
    b.Polygon({{0.76f, 0.16f, 0.07f}, {0.76f, 0.16f, -0.07f}, {1.05f, 0.08f, 0.0f}}, {0.0f, 1.0f, 0.0f});
    b.Polygon({{0.76f, 0.06f, 0.07f}, {0.76f, 0.06f, -0.07f}, {1.05f, 0.08f, 0.0f}}, {0.0f, -1.0f, 0.0f});
    return b.Finish();
}

// One wing only, reaching from the body out to 1.8 along +z. Its root lies on the x axis, so a
// rotation about x makes it flap.
MeshPtr BuildBirdWing() {
    MeshBuilder b("JuiceBirdWing");
    // Inner wing white, swept-back outer wing with a grey tip, like a gull seen from below.
    b.SetColor(Feather);
    b.Polygon({{0.3f, 0.0f, 0.0f}, {-0.3f, 0.0f, 0.0f}, {-0.35f, 0.05f, 0.9f}, {0.25f, 0.05f, 0.9f}},
              {0.0f, 1.0f, 0.0f});
    b.SetColor(WingTip);
    // Uses the two outer corners of the inner wing again, at z 0.9, so no gap opens at the joint.
    // Move them in both places.
    b.Polygon({{0.25f, 0.05f, 0.9f}, {-0.35f, 0.05f, 0.9f}, {-0.6f, 0.0f, 1.8f}}, {0.0f, 1.0f, 0.0f});
    return b.Finish();
}

MeshPtr BuildGround() {
    MeshBuilder b("JuiceGround");
    // The plinth spans -26 to 26 round the board's centre; its foot sits at the island's top. The
    // street's corners (34 out) stay inside the grass, and the skyline stands on the wide ring
    // beyond (56 to 80 out) before the rim at 86.
    const glm::vec4 Earth{0.52f, 0.38f, 0.27f, 1.0f};
    const glm::vec4 Grass{0.50f, 0.72f, 0.40f, 1.0f};
    const glm::vec4 Asphalt{0.40f, 0.42f, 0.47f, 1.0f};
    const glm::vec4 Kerb{0.80f, 0.80f, 0.78f, 1.0f};
    const glm::vec4 Paint{0.96f, 0.94f, 0.86f, 1.0f};
    b.SetColor(Earth);
    // The second argument of Prism is the height of the top, not a length. The earth widens from
    // 80 at -8 to 86 at -0.6, exactly where the grass begins with the same radius.
    b.Prism({0.0f, -8.0f, 0.0f}, -0.6f, 80.0f, 86.0f, 56, true);
    b.SetColor(Grass);
    b.Prism({0.0f, -0.6f, 0.0f}, 0.0f, 86.0f, 86.0f, 56, true);
    // A kerb and a street all round the plinth, with a dashed middle line.
    const float inner = 27.0f, kerb = 28.0f, outer = 34.0f;
    for (int side = 0; side < 4; ++side) {
        // Describes a box relative to one side: a is the distance out from the centre, b runs
        // along the side, y is the height. One set of numbers thus serves all four sides.
        auto box = [&](float a0, float a1, float b0, float b1, float y0, float y1) {
            // Sides 0..3: near x, far x, near z, far z.
            glm::vec3 lo, hi;
            if (side < 2) {
                float sign = side == 0 ? -1.0f : 1.0f;
                // On the negative sides the sign swaps near and far, so the corners are sorted
                // again: 27 and 28 become -27 and -28, and the low corner has to be -28.
                float x0 = sign * a0, x1 = sign * a1;
                lo = {std::min(x0, x1), y0, b0};
                hi = {std::max(x0, x1), y1, b1};
            } else {
                float sign = side == 2 ? -1.0f : 1.0f;
                float z0 = sign * a0, z1 = sign * a1;
                lo = {b0, y0, std::min(z0, z1)};
                hi = {b1, y1, std::max(z0, z1)};
            }
            b.BevelBox(lo, hi, 0.08f);
        };
        b.SetColor(Kerb);
        box(inner, kerb, -kerb, kerb, -0.1f, 0.25f);
        b.SetColor(Asphalt);
        // Each side runs the full length to the outer edge, so neighbours overlap and fill the
        // corners. The corner lies 34 out on both axes, about 48 from the centre and well short of
        // the skyline's ring at 56.
        box(kerb, outer, -outer, outer, -0.1f, 0.08f);
        b.SetColor(Paint);
        // Dashes 2.5 long every 6 units, starting at -31 and ending with the one at 29. Their top
        // at 0.12 lies above the asphalt's 0.08, or the street would cover them.
        for (float t = -outer + 3.0f; t < outer - 2.0f; t += 6.0f)
            box((kerb + outer) * 0.5f - 0.25f, (kerb + outer) * 0.5f + 0.25f, t, t + 2.5f, 0.0f, 0.12f);
    }
    return b.Finish();
}

// A block of the skyline, 1 x 1 across and 1 high from its foot: pale walls with darker window
// bands and a flat roof ledge; scaled per tower, tinted by its material.
MeshPtr BuildSkylineTower() {
    // Unit size makes a tower's scale equal to its measurements, and white walls take on the tint
    // of the material unchanged.
    MeshBuilder b("JuiceSkylineTower");
    const glm::vec4 Wall{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 Window{0.62f, 0.66f, 0.74f, 1.0f};
    const glm::vec4 Ledge{0.85f, 0.85f, 0.85f, 1.0f};
    b.SetColor(Wall);
    b.BevelBox({-0.5f, 0.0f, -0.5f}, {0.5f, 0.94f, 0.5f}, 0.02f);
    b.SetColor(Window);
    // Gives five bands, starting at 0.12, 0.28, 0.44, 0.60 and 0.76. They stand 0.01 out from the
    // wall so they are not hidden in it, and the last ends at 0.83, below the ledge.
    for (float y = 0.12f; y < 0.86f; y += 0.16f)
        b.BevelBox({-0.51f, y, -0.51f}, {0.51f, y + 0.07f, 0.51f}, 0.0f);
    b.SetColor(Ledge);
    b.BevelBox({-0.54f, 0.94f, -0.54f}, {0.54f, 1.0f, 0.54f}, 0.01f);
    return b.Finish();
}

MeshPtr BuildShell() {
    MeshBuilder b("JuiceShell");
    b.SetColor({1.0f, 0.95f, 0.80f, 1.0f});
    b.Sphere({0.0f, 0.0f, 0.0f}, 0.45f, 3, 6);
    b.SetColor({1.0f, 0.75f, 0.40f, 1.0f});
    // The tail widens from 0.05 at -3 to 0.22 at -0.2, where it ends inside the head's sphere of
    // radius 0.45. The shell thus points along +y.
    b.Prism({0.0f, -3.0f, 0.0f}, -0.2f, 0.05f, 0.22f, 5, true);
    return b.Finish();
}

}  // namespace

MeshPtr JuiceSkylineTower() {
    static MeshPtr m = BuildSkylineTower();
    return m;
}

MeshPtr JuiceTree() {
    static MeshPtr m = [] {
        MeshBuilder b("JuiceTree");
        b.SetColor(Bark);
        b.Prism({0.0f, 0.0f, 0.0f}, 3.0f, 0.45f, 0.35f, 6, false);
        b.SetColor(Leaf);
        // The large crown reaches down to 2.1, so the top of the trunk at 3.0 is hidden inside it.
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
        // Three cones of shrinking width, each beginning 1.4 below the tip of the one before, so
        // no trunk shows between them.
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
        // The pole runs on through the glass, which spans 6.0 to 6.8, and ends inside the cap.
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

MeshPtr JuiceBirdBody() {
    static MeshPtr m = BuildBirdBody();
    return m;
}

MeshPtr JuiceBirdWing() {
    static MeshPtr m = BuildBirdWing();
    return m;
}

MeshPtr JuiceSpark() {
    static MeshPtr m = [] {
        MeshBuilder b("JuiceSpark");
        // A diameter of 1 makes the scale of a spark its size. No colour is set here;
        // JuiceSparkMaterial supplies it.
        b.Sphere({0.0f, 0.0f, 0.0f}, 0.5f, 3, 6);
        return b.Finish();
    }();
    return m;
}

MeshPtr JuiceShell() {
    static MeshPtr m = BuildShell();
    return m;
}

MeshPtr JuiceGround() {
    static MeshPtr m = BuildGround();
    return m;
}

// Accepts any index, negative ones too. The remainder in C++ keeps the sign, so the count is added
// and the remainder taken again: with four colours, -1 becomes 3 and 5 becomes 1.
MaterialPtr JuiceSparkMaterial(int colorIndex) {
    static const std::array<MaterialPtr, kSparkColors> materials = [] {
        // Needs one row per colour: raising kSparkColors calls for new rows here, and lowering it
        // below four does not compile.
        const glm::vec4 colors[kSparkColors] = {{1.0f, 0.42f, 0.42f, 1.0f},
                                                {1.0f, 0.86f, 0.35f, 1.0f},
                                                {0.45f, 0.82f, 1.0f, 1.0f},
                                                {0.7f, 1.0f, 0.55f, 1.0f}};
        std::array<MaterialPtr, kSparkColors> out;
        for (int i = 0; i < kSparkColors; ++i) {
            auto material = std::make_shared<Material>();
            material->name = "JuiceSpark" + std::to_string(i);
            material->color = colors[i];
            material->unlit = true;
            out[static_cast<size_t>(i)] = material;
        }
        return out;
    }();
    return materials[static_cast<size_t>(((colorIndex % kSparkColors) + kSparkColors) % kSparkColors)];
}

MaterialPtr JuicePuffMaterial() {
    static MaterialPtr m = [] {
        auto material = std::make_shared<Material>();
        material->name = "JuicePuff";
        material->color = {0.86f, 0.87f, 0.9f, 1.0f};
        material->unlit = true;
        return material;
    }();
    return m;
}

// One material can serve props of different colours, because it sets none itself; the colours are
// stored in the meshes through SetColor.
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
