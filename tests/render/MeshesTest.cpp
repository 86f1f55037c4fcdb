// The procedural models: sizes on the board grid, well-formed data, and roofs that grow by stage.
#include <gtest/gtest.h>

#include "content/Meshes.h"

namespace hr {
namespace {

// Checks the generated models purely as data, with no window or GL context. Each model passes this
// one check of its arrays, then the block test compares bounds and morph offsets with the board
// grid, and the roof test walks the stages in order, holding each against the one before.
void ExpectWellFormed(const Mesh& m) {
    SCOPED_TRACE(m.name);
    ASSERT_FALSE(m.positions.empty());
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // Colours and blend offsets are optional: either absent or one per vertex.
    EXPECT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size());
    EXPECT_TRUE(m.blendPositions.empty() || m.blendPositions.size() == m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // With 24 vertices the highest valid index is 23, so an index equal to the count fails.
    for (unsigned i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

TEST(Meshes, EveryModelIsWellFormed) {
    for (const MeshPtr& m :
         {meshes::Cube(), meshes::BoardPlinth(), meshes::GroundTile(), meshes::GroundHighlight(),
          meshes::Block(false), meshes::Block(true), meshes::SmartBomb(), meshes::Socket(),
          meshes::BridgeConnector(), meshes::BillboardFrame(), meshes::Quad()})
        ExpectWellFormed(*m);
    for (int stage = 1; stage <= 6; ++stage) ExpectWellFormed(*meshes::Roof(stage));
}

TEST(Meshes, BlocksFillTheirFloorOnTheGrid) {
    for (bool windowed : {false, true}) {
        const Mesh& m = *meshes::Block(windowed);
        EXPECT_NEAR(m.boundsMin.x, -4.0f, 1e-4f);
        EXPECT_NEAR(m.boundsMax.x, 4.0f, 1e-4f);
        EXPECT_NEAR(m.boundsMin.z, -4.0f, 1e-4f);
        EXPECT_NEAR(m.boundsMax.z, 4.0f, 1e-4f);
        EXPECT_NEAR(m.boundsMin.y, 0.0f, 1e-4f);
        // Floors stack by this height: with the base at 0, the next block starts at 3.2.
        EXPECT_NEAR(m.boundsMax.y, 3.2f, 1e-4f);
    }
    // Only the windowed block morphs, and at weight 100 no vertex leaves the block's box.
    const Mesh& w = *meshes::Block(true);
    bool moves = false;
    for (size_t i = 0; i < w.positions.size(); ++i) {
        // Full weight adds the whole offset, so the sum is the vertex's final place.
        glm::vec3 closed = w.positions[i] + w.blendPositions[i];
        EXPECT_LE(glm::abs(closed.x), 4.0f + 1e-4f);
        EXPECT_LE(glm::abs(closed.z), 4.0f + 1e-4f);
        // Without this, a windowed block whose offsets were all zero would pass the limits above.
        moves = moves || glm::length(w.blendPositions[i]) > 0.1f;
    }
    EXPECT_TRUE(moves);
    for (const glm::vec3& d : meshes::Block(false)->blendPositions) EXPECT_EQ(d, glm::vec3(0.0f));
}

TEST(Meshes, RoofsGrowTallerAndRicherByStageAndClampOutOfRangeStages) {
    float lastHeight = 0.0f;
    size_t lastTriangles = 0;
    for (int stage = 1; stage <= 6; ++stage) {
        const Mesh& m = *meshes::Roof(stage);
        SCOPED_TRACE(stage);
        EXPECT_NEAR(m.boundsMin.y, 0.0f, 1e-4f);
        EXPECT_GT(m.boundsMax.y, lastHeight);
        // Stage 2 need only be taller than stage 1; the index count, three per triangle, must rise
        // from stage 3 on.
        if (stage > 2) {
            EXPECT_GT(m.indices.size(), lastTriangles);
        }
        lastHeight = m.boundsMax.y;
        lastTriangles = m.indices.size();
    }
    // This compares the mesh handles, not their vertices, so a clamped stage must return the very
    // same mesh.
    EXPECT_EQ(meshes::Roof(0), meshes::Roof(1));
    EXPECT_EQ(meshes::Roof(-3), meshes::Roof(1));
    EXPECT_EQ(meshes::Roof(9), meshes::Roof(6));
}

}  // namespace
}  // namespace hr
