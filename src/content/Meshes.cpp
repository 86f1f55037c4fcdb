// Procedural models of the low-poly toy city. Vertex colours carry the small details (darker window
// reveals, a soft darkening towards a block's foot, grey rooftop units) so each model is one mesh and
// one material, and the renderer can instance whole boards in a few draw calls.
#include "content/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/MeshBuilder.h"

namespace hr::meshes {
namespace {
// Models the pieces of the toy city and hands out one shared mesh for each. The public functions
// keep their result in a static, so a mesh is built on first request and later callers get the
// same object; a change made through one pointer shows everywhere. Each build sets the builder's
// colour and then adds shapes, so the order of those calls decides what is tinted. The block
// constants are shared by the bevelled box, the window walls and the foot shading, which must
// agree for the walls to meet the chamfers without gaps.
constexpr float kBlockHalf = 4.0f;
constexpr float kBlockHeight = 3.2f;
constexpr float kBlockBevel = 0.28f;
constexpr float kWindowDepth = 0.35f;
const glm::vec4 kWhite(1.0f);
const glm::vec4 kGlass(0.50f, 0.66f, 0.82f, 0.0f);  // alpha 0: lit at night
const glm::vec4 kReveal(0.72f, 0.72f, 0.76f, 1.0f);
// The beacon and the gold carry the same zero alpha as the glass, so they are lit along with the
// windows.
const glm::vec4 kBeacon(1.0f, 0.45f, 0.35f, 0.0f);
const glm::vec4 kGold(1.0f, 0.86f, 0.45f, 0.0f);
const glm::vec4 kUnit(0.82f, 0.82f, 0.84f, 1.0f);

// Darkens the lower part of side faces: blocks read as stacked floors and sit on the ground.
void ShadeFoot(Mesh& m, size_t from, float height) {
    for (size_t i = from; i < m.positions.size(); ++i) {
        // Skips tops, bottoms and the 45 degree chamfers next to them, whose normals have y =
        // 0.707; the corner triangles, at 0.577, are still shaded.
        if (std::abs(m.normals[i].y) > 0.7f) continue;
        float f = std::clamp(m.positions[i].y / height, 0.0f, 1.0f);
        // The factor is 0.84 at the foot, 0.92 at half height and 1 at the top.
        float k = 0.84f + 0.16f * f;  // linear, so a wall split into window rows shades like a whole one
        // Alpha is passed through unchanged, because it marks the glass and is not part of the
        // tint.
        m.colors[i] = glm::vec4(glm::vec3(m.colors[i]) * k, m.colors[i].a);
    }
}

// One side wall with three window insets. `n` is the outward normal, `r` the wall's right axis.
// The blend shape closes each window: every vertex of a window (its rim on the wall, its reveal and
// its glass) moves to the window's centre on the wall surface, so at weight 100 the wall is flat and
// whole and reads exactly as the plain block.
void WindowWall(MeshBuilder& b, glm::vec3 n, glm::vec3 r) {
    // The wall ends at 4.0 - 0.28 = 3.72, just where the chamfers of the box begin.
    const float in = kBlockHalf - kBlockBevel;
    // Grid lines of 7 x 3 cells. The odd columns of the middle row are the windows, each 1.3 wide
    // and 1.6 high, with plain cells between them.
    const std::array<float, 8> xs = {-in, -2.75f, -1.45f, -0.65f, 0.65f, 1.45f, 2.75f, in};
    const std::array<float, 4> ys = {kBlockBevel, 0.9f, 2.5f, kBlockHeight - kBlockBevel};
    auto isWindow = [](int cx, int cy) { return cy == 1 && (cx == 1 || cx == 3 || cx == 5); };
    auto surface = [&](float x, float y) { return n * kBlockHalf + r * x + glm::vec3(0, y, 0); };
    auto centreOf = [&](int cx, int cy) {
        return surface((xs[static_cast<size_t>(cx)] + xs[static_cast<size_t>(cx) + 1]) * 0.5f,
                       (ys[static_cast<size_t>(cy)] + ys[static_cast<size_t>(cy) + 1]) * 0.5f);
    };
    // The window whose corner grid point (ix, iy) is, if any.
    auto cornerDelta = [&](int ix, int iy) {
        glm::vec3 p = surface(xs[static_cast<size_t>(ix)], ys[static_cast<size_t>(iy)]);
        // A grid point touches up to four cells, and plain columns separate the windows, so at
        // most one of them is a window. Plain cells must follow that window's rim or gaps would
        // open as it closes: the point at (-2.75, 0.9) moves by (0.65, 0.8) to the centre at
        // (-2.1, 1.7). Points at the wall's border have neighbours outside the grid, hence the
        // range check.
        for (int dx = -1; dx <= 0; ++dx)
            for (int dy = -1; dy <= 0; ++dy) {
                int cx = ix + dx, cy = iy + dy;
                if (cx >= 0 && cy >= 0 && cx < 7 && cy < 3 && isWindow(cx, cy)) return centreOf(cx, cy) - p;
            }
        return glm::vec3(0.0f);
    };
    auto quad = [&](const std::array<glm::vec3, 4>& p, const std::array<glm::vec3, 4>& dp, glm::vec3 normal,
                    glm::vec3 dn) {
        unsigned first = 0;
        for (int k = 0; k < 4; ++k) {
            glm::vec3 q = p[static_cast<size_t>(k)];
            // The uvs cover the whole wall rather than one cell, so the texture runs on across the
            // grid as on the plain block. Depth along the normal does not enter, so the glass has
            // the same uvs as its rim.
            glm::vec2 uv(glm::dot(q, r) / (2.0f * kBlockHalf) + 0.5f, q.y / kBlockHeight);
            unsigned v = b.Vertex(q, normal, uv, dp[static_cast<size_t>(k)], dn);
            if (k == 0) first = v;
        }
        // Winding is judged on the rest positions; the reveals face four different ways, so no
        // fixed order is assumed.
        bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0.0f;
        if (flip) {
            b.Triangle(first, first + 2, first + 1);
            b.Triangle(first, first + 3, first + 2);
        } else {
            b.Triangle(first, first + 1, first + 2);
            b.Triangle(first, first + 2, first + 3);
        }
    };
    for (int cy = 0; cy < 3; ++cy)
        for (int cx = 0; cx < 7; ++cx) {
            size_t x0 = static_cast<size_t>(cx), y0 = static_cast<size_t>(cy);
            std::array<glm::vec3, 4> rim = {surface(xs[x0], ys[y0]), surface(xs[x0 + 1], ys[y0]),
                                            surface(xs[x0 + 1], ys[y0 + 1]), surface(xs[x0], ys[y0 + 1])};
            if (!isWindow(cx, cy)) {
                b.SetColor(kWhite);
                quad(rim,
                     {cornerDelta(cx, cy), cornerDelta(cx + 1, cy), cornerDelta(cx + 1, cy + 1),
                      cornerDelta(cx, cy + 1)},
                     n, glm::vec3(0.0f));
                continue;
            }
            glm::vec3 c = centreOf(cx, cy);
            std::array<glm::vec3, 4> inner;
            std::array<glm::vec3, 4> rimDelta, innerDelta;
            for (size_t k = 0; k < 4; ++k) {
                inner[k] = rim[k] - n * kWindowDepth;
                rimDelta[k] = c - rim[k];
                // The centre lies on the wall surface, so the glass shrinks to a point and also
                // comes forward by the window depth.
                innerDelta[k] = c - inner[k];
            }
            b.SetColor(kGlass);
            quad(inner, innerDelta, n, glm::vec3(0.0f));
            b.SetColor(kReveal);
            for (size_t k = 0; k < 4; ++k) {
                size_t k1 = (k + 1) % 4;
                glm::vec3 edgeMid = (rim[k] + rim[k1]) * 0.5f;
                glm::vec3 toCentre = glm::normalize(c - edgeMid);
                // Each reveal faces the middle of its window at rest. Adding n - toCentre at full
                // weight leaves exactly n, so the closed window is lit like the wall around it.
                quad({rim[k], rim[k1], inner[k1], inner[k]},
                     {rimDelta[k], rimDelta[k1], innerDelta[k1], innerDelta[k]}, toCentre, n - toCentre);
            }
        }
}

MeshPtr BuildBlock(bool windowed) {
    MeshBuilder b(windowed ? "BlockWindowed" : "Block");
    b.SetUvScale({2 * kBlockHalf, kBlockHeight, 2 * kBlockHalf});
    // The windowed block leaves out the box's side faces, since the window walls take their place;
    // drawing both would cover the insets.
    b.BevelBox({-kBlockHalf, 0, -kBlockHalf}, {kBlockHalf, kBlockHeight, kBlockHalf}, kBlockBevel, !windowed);
    if (windowed) {
        // The right axis is chosen for each side so that right x up gives the outward normal,
        // which lets u run left to right when the wall is seen from outside.
        WindowWall(b, {1, 0, 0}, {0, 0, -1});
        WindowWall(b, {-1, 0, 0}, {0, 0, 1});
        WindowWall(b, {0, 0, 1}, {1, 0, 0});
        WindowWall(b, {0, 0, -1}, {-1, 0, 0});
    }
    // Shading has to come after the walls, because it scales the colours of vertices already in
    // the mesh.
    ShadeFoot(b.Raw(), 0, kBlockHeight);
    return b.Finish();
}

// A slab under every roof so each stage sits cleanly on the block below.
void RoofSlab(MeshBuilder& b, float half, float height) {
    b.SetColor(kWhite);
    b.BevelBox({-half, 0, -half}, {half, height, half}, 0.12f);
}

MeshPtr BuildRoof(int stage) {
    MeshBuilder b("Roof" + std::to_string(stage));
    b.SetUvScale({8.0f, 3.2f, 8.0f});
    const float sq2 = 1.41421356f;
    switch (stage) {
        case 1:  // flat cap: slab, parapet and a rooftop unit
            RoofSlab(b, 4.3f, 0.45f);
            // Even sides are the parapet walls across x and odd sides those across z; the first
            // two lie on the positive side. They run full length and overlap at the corners.
            for (int side = 0; side < 4; ++side) {
                float s = side < 2 ? 1.0f : -1.0f;
                if (side % 2 == 0)
                    b.BevelBox({s > 0 ? 3.85f : -4.3f, 0.45f, -4.3f}, {s > 0 ? 4.3f : -3.85f, 0.85f, 4.3f},
                               0.08f);
                else
                    b.BevelBox({-4.3f, 0.45f, s > 0 ? 3.85f : -4.3f}, {4.3f, 0.85f, s > 0 ? 4.3f : -3.85f},
                               0.08f);
            }
            b.SetColor(kUnit);
            b.BevelBox({-2.0f, 0.45f, -1.2f}, {0.4f, 1.35f, 1.0f}, 0.12f);
            b.Prism({1.9f, 0.45f, 1.6f}, 0.5f, 0.55f, 0.55f, 8, true);
            break;
        case 2:  // slope: a gable roof with a chimney
            RoofSlab(b, 4.4f, 0.35f);
            b.Gable({-4.5f, 0.35f, -4.5f}, {4.5f, 0.35f, 4.5f}, 2.7f);
            b.SetColor(kUnit);
            // The chimney starts at 1.0, below the roof surface, which falls from about 2.07 to
            // 1.60 across its depth, so no gap shows under it. Its top clears the ridge at 2.7.
            b.BevelBox({1.6f, 1.0f, 1.2f}, {2.5f, 2.9f, 2.1f}, 0.08f);
            break;
        case 3:  // pyramid with a finial
            RoofSlab(b, 4.4f, 0.35f);
            // Four sides with a half-step turn put the corners on the diagonals. The radius 4.5 *
            // sqrt(2) therefore gives a square reaching 4.5 each way, and the tip at 3.75 ends
            // inside the golden ball.
            b.Prism({0, 0.35f, 0}, 3.4f, 4.5f * sq2, 0.0f, 4, false, 0.5f);
            b.SetColor(kGold);
            b.Sphere({0, 3.85f, 0}, 0.35f, 6, 8);
            break;
        case 4:  // spire: a drum, a low hip and a tall octagonal needle, corner pinnacles
            RoofSlab(b, 4.4f, 0.35f);
            b.BevelBox({-2.8f, 0.35f, -2.8f}, {2.8f, 1.9f, 2.8f}, 0.15f);
            b.Prism({0, 1.9f, 0}, 1.0f, 3.0f * sq2, 1.2f, 4, false, 0.5f);
            // Stands on the hip, which ends at 1.9 + 1.0 = 2.9, and its tip at 7.7 is hidden in
            // the ball at 7.8.
            b.Prism({0, 2.9f, 0}, 4.8f, 1.1f, 0.0f, 8, false);
            for (int i = 0; i < 4; ++i) {
                float x = (i & 1) ? 3.6f : -3.6f, z = (i & 2) ? 3.6f : -3.6f;
                b.Prism({x, 0.35f, z}, 1.5f, 0.45f, 0.0f, 4, false, 0.5f);
            }
            b.SetColor(kGold);
            b.Sphere({0, 7.8f, 0}, 0.28f, 6, 8);
            break;
        case 5:  // antenna: setback tiers, a mast and a beacon
            RoofSlab(b, 4.4f, 0.35f);
            b.BevelBox({-3.6f, 0.35f, -3.6f}, {3.6f, 1.6f, 3.6f}, 0.15f);
            b.BevelBox({-2.6f, 1.6f, -2.6f}, {2.6f, 2.9f, 2.6f}, 0.15f);
            b.BevelBox({-1.6f, 2.9f, -1.6f}, {1.6f, 3.9f, 1.6f}, 0.12f);
            b.SetColor(kUnit);
            // The mast reaches 8.9, within the beacon that begins at 8.67; the two discs below sit
            // around it.
            b.Prism({0, 3.9f, 0}, 5.0f, 0.26f, 0.12f, 6, true);
            b.Prism({0, 5.6f, 0}, 0.15f, 0.8f, 0.8f, 8, false);
            b.Prism({0, 7.0f, 0}, 0.12f, 0.55f, 0.55f, 8, false);
            b.SetColor(kBeacon);
            b.Sphere({0, 9.05f, 0}, 0.38f, 6, 8);
            break;
        // Roof clamps its argument, so only stage 6 arrives here.
        default: {  // crown: tiers, a ring of golden points, a dome and a needle
            RoofSlab(b, 4.4f, 0.35f);
            b.BevelBox({-3.7f, 0.35f, -3.7f}, {3.7f, 1.8f, 3.7f}, 0.15f);
            b.SetColor(kGold);
            for (int i = 0; i < 12; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / 12.0f;
                glm::vec3 p(std::cos(a) * 3.2f, 1.8f, std::sin(a) * 3.2f);
                float ax = std::abs(p.x), az = std::abs(p.z), m = std::max(ax, az);
                // Dividing by the larger coordinate pushes the circle out to a square of half
                // width 3.3, following the tier's edge. At 30 degrees (2.77, 1.60) becomes (3.3,
                // 1.91).
                p.x *= 3.3f / m;
                p.z *= 3.3f / m;
                b.Prism(p, 1.3f, 0.42f, 0.0f, 4, false, 0.5f);
            }
            b.SetColor(kWhite);
            b.BevelBox({-2.4f, 1.8f, -2.4f}, {2.4f, 3.2f, 2.4f}, 0.12f);
            // Centred on the top of the tier, so only the upper half shows as a dome. It ends at
            // 5.3, which buries the foot of the needle at 5.1.
            b.Sphere({0, 3.2f, 0}, 2.1f, 8, 14);
            b.Prism({0, 5.1f, 0}, 5.2f, 0.55f, 0.0f, 8, false);
            b.SetColor(kGold);
            b.Sphere({0, 10.4f, 0}, 0.45f, 6, 10);
            b.Prism({0, 5.0f, 0}, 0.35f, 1.0f, 0.8f, 10, false);
            break;
        }
    }
    return b.Finish();
}

MeshPtr BuildBomb() {
    MeshBuilder b("SmartBomb");
    b.SetColor(kWhite);
    b.Sphere({0, 2.7f, 0}, 2.6f, 12, 18);
    b.SetColor(kUnit);
    b.Prism({0, 4.9f, 0}, 0.8f, 0.95f, 0.85f, 10, true);
    b.SetColor(glm::vec4(1.6f, 1.5f, 1.3f, 1.0f));
    b.Prism({0, 5.7f, 0}, 0.9f, 0.2f, 0.16f, 6, true);
    b.SetColor(glm::vec4(1.0f, 0.70f, 0.20f, 0.0f));
    b.Sphere({0, 6.75f, 0}, 0.38f, 6, 8);
    // A highlight band around the equator.
    b.SetColor(glm::vec4(1.8f, 0.9f, 0.5f, 1.0f));
    // The band is only 0.02 wider than the ball, so it needs the ball's 18 segments: with corners
    // at the same angles its flat sides stay outside, while a mismatch would let them cut into the
    // surface.
    b.Prism({0, 2.45f, 0}, 0.5f, 2.62f, 2.62f, 18, true);
    return b.Finish();
}

MeshPtr Box(glm::vec3 lo, glm::vec3 hi, float bevel, const char* name, glm::vec4 color = kWhite) {
    MeshBuilder b(name);
    b.SetColor(color);
    // Scales the uvs to the box itself, so one texture length matches each dimension whatever the
    // box's size.
    b.SetUvScale(hi - lo);
    b.BevelBox(lo, hi, bevel);
    return b.Finish();
}
}  // namespace

MeshPtr Cube() {
    static MeshPtr m = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.02f, "Cube");
    return m;
}

MeshPtr BoardPlinth() {
    static MeshPtr m = [] {
        MeshBuilder b("BoardPlinth");
        b.SetUvScale({52, 2, 52});
        // Tiles centred from 0 to 40 reach from -4.7 to 44.7, which leaves a margin of 1.3 on each
        // side.
        b.BevelBox({-6, -1.4f, -6}, {46, 0, 46}, 0.5f);
        b.SetColor({0.80f, 0.80f, 0.82f, 1.0f});
        b.BevelBox({-6.8f, -2.6f, -6.8f}, {46.8f, -1.4f, 46.8f}, 0.5f);
        return b.Finish();
    }();
    return m;
}

MeshPtr GroundTile() {
    static MeshPtr m = Box({-4.7f, 0, -4.7f}, {4.7f, 0.4f, 4.7f}, 0.18f, "GroundTile");
    return m;
}

MeshPtr GroundHighlight() {
    // Starts at the tile's top of 0.4. Its half width of 4.4 keeps it on the flat part, which ends
    // at 4.7 - 0.18 = 4.52.
    static MeshPtr m = Box({-4.4f, 0.4f, -4.4f}, {4.4f, 0.48f, 4.4f}, 0.06f, "GroundHighlight");
    return m;
}

MeshPtr Block(bool windowed) {
    // Both variants are built on the first call, whichever one is asked for.
    static MeshPtr plain = BuildBlock(false);
    static MeshPtr win = BuildBlock(true);
    return windowed ? win : plain;
}

MeshPtr Roof(int stage) {
    static MeshPtr roofs[7];
    // Stage 0 gives the first roof and 9 the sixth. The array has seven slots so that the stage is
    // its own index, and each is filled when first needed.
    stage = std::clamp(stage, 1, 6);
    if (!roofs[stage]) roofs[stage] = BuildRoof(stage);
    return roofs[stage];
}

MeshPtr SmartBomb() {
    static MeshPtr m = BuildBomb();
    return m;
}

MeshPtr Socket() {
    static MeshPtr m = [] {
        MeshBuilder b("Socket");
        b.SetUvScale({9, 0.5f, 9});
        b.Prism({0, -0.5f, 0}, 0.44f, 5.0f, 4.7f, 8, false, 0.5f);
        b.SetColor({0.86f, 0.86f, 0.88f, 1.0f});
        // Begins where the lower pad ends, at -0.5 + 0.44 = -0.06, and rises to 0.02. The
        // half-step turn makes flat edges, not corners, face the axes.
        b.Prism({0, -0.06f, 0}, 0.08f, 4.0f, 4.0f, 8, false, 0.5f);
        return b.Finish();
    }();
    return m;
}

MeshPtr BridgeConnector() {
    static MeshPtr m = [] {
        MeshBuilder b("Bridge");
        b.SetUvScale({2.4f, 1, 3.2f});
        b.BevelBox({-1.2f, 0, -1.5f}, {1.2f, 0.8f, 1.5f}, 0.12f);
        b.SetColor(kGlass);
        b.BevelBox({-1.0f, 0.8f, -1.3f}, {1.0f, 1.6f, 1.3f}, 0.1f);
        // The colour must go back to white here, or the roof of the bridge would keep the zero
        // alpha of the glass.
        b.SetColor(kWhite);
        b.BevelBox({-1.2f, 1.6f, -1.5f}, {1.2f, 1.9f, 1.5f}, 0.1f);
        return b.Finish();
    }();
    return m;
}

MeshPtr BillboardFrame() {
    static MeshPtr m = [] {
        MeshBuilder b("Billboard");
        b.SetUvScale({10, 4, 0.3f});
        b.BevelBox({-5, -2, -0.15f}, {5, 2, 0.15f}, 0.35f);
        b.SetColor({0.78f, 0.78f, 0.80f, 1.0f});
        // The panel's front at 0.2 stands 0.05 proud of the backing plate's 0.15, so the two faces
        // do not coincide.
        b.BevelBox({-4.5f, -1.5f, 0.1f}, {4.5f, 1.5f, 0.2f}, 0.1f);
        return b.Finish();
    }();
    return m;
}

MeshPtr Quad() {
    static MeshPtr m = [] {
        MeshBuilder b("Quad");
        b.SetUvScale({1, 1, 1});
        b.Polygon({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, 1});
        Mesh& raw = b.Raw();
        // Replaces the projected uvs, whose v would run from -0.5 to 0.5 for this centred quad;
        // position plus a half gives 0 to 1 both ways.
        for (size_t i = 0; i < raw.positions.size(); ++i) raw.uvs[i] = glm::vec2(raw.positions[i]) + 0.5f;
        return b.Finish();
    }();
    return m;
}

}  // namespace hr::meshes
