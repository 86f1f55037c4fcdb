// The block generator's window and roof rules and object creation, and the theme selection rules.
#include <gtest/gtest.h>

#include "board/GroundField.h"
#include "buildings/BlockLogic.h"
#include "buildings/RoofLogic.h"
#include "gui/ThemeSwapper.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "production/BlockGenerator.h"
#include "production/ThemeSelector.h"

namespace hr {
namespace {

// Checks the block generator's rules first on bare generators, where floors, roofs and upgrades
// are plain decisions, then in a scene where blocks, roofs and bombs are really created from
// templates. The last test puts three generators behind a ThemeSelector and follows a theme choice
// to the current generator, the ground materials, the text materials and the background. The scene
// tests share MakeGenerator, which fills only part of the templates so that missing ones can be
// tested as well.
struct FloorCase {
    hr::WindowMode mode;
    int bracketFloor, baseFloor;
    bool multicolor, noWindowsInMulticolor;
    BlockType expected;
};

TEST(BlockRules, FloorBlockTypeFollowsModeAndStartFloor) {
    const FloorCase cases[] = {
        {WindowMode::CountInHouse, 0, 1, false, true, BlockType::V00_Simple},
        {WindowMode::CountInHouse, 1, 2, false, true, BlockType::V00_Simple},
        {WindowMode::CountInHouse, 0, 3, false, true, BlockType::V01_Morph},
        {WindowMode::CountInHouse, 0, 9, true, true, BlockType::V00_Simple},  // multicolour: never windows
        {WindowMode::CountInHouse, 0, 9, true, false, BlockType::V01_Morph},
        {WindowMode::CountInBracket, 2, 9, false, true,
         BlockType::V00_Simple},                                                // third block of a tall house
        {WindowMode::CountInBracket, 3, 4, false, true, BlockType::V01_Morph},  // its fourth block
        {static_cast<hr::WindowMode>(7), 5, 5, false, true, BlockType::V00_Simple},
    };
    // Floors count from 0 and windows start at floor 3. CountInHouse looks at the floor in the
    // house, so (0, 3) gets V01_Morph; CountInBracket looks at the floor in the bracket, so (2, 9)
    // stays V00_Simple however tall the house is. An unknown mode falls back to V00_Simple.
    for (const FloorCase& c : cases) {
        BlockGenerator g;
        g.WindowMode = c.mode;
        g.NoWindowsInMulticolor = c.noWindowsInMulticolor;
        EXPECT_EQ(g.FindFloorBlockType(c.bracketFloor, c.baseFloor, c.multicolor), c.expected)
            << "mode " << static_cast<int>(c.mode) << " bracket " << c.bracketFloor << " base "
            << c.baseFloor;
    }
}

TEST(BlockRules, RoofsAndUpgrades) {
    // A default generator without a scene: the roof limit between 3 and 4 checked here is the one
    // set by its initial values.
    BlockGenerator g;
    EXPECT_FALSE(g.HasRoof(3, false));
    EXPECT_TRUE(g.HasRoof(4, false));
    // Height does not help a multicolour house: 12 gives no roof until NoRoofInMulticolor is
    // cleared, and then 4 is enough.
    EXPECT_FALSE(g.HasRoof(12, true));
    g.NoRoofInMulticolor = false;
    EXPECT_TRUE(g.HasRoof(4, true));

    EXPECT_TRUE(BlockGenerator::IsUpgradedBlockType(BlockType::V00_Simple, BlockType::V01_Morph));
    // The order of the arguments matters: only the step from V00_Simple to V01_Morph counts as an
    // upgrade here, not the way back and not the step from a static block.
    EXPECT_FALSE(BlockGenerator::IsUpgradedBlockType(BlockType::V01_Morph, BlockType::V00_Simple));
    EXPECT_FALSE(BlockGenerator::IsUpgradedBlockType(BlockType::V00_Static, BlockType::V01_Morph));
    EXPECT_TRUE(BlockGenerator::IsMorphingBlockType(BlockType::V01_Morph));
    EXPECT_FALSE(BlockGenerator::IsMorphingBlockType(BlockType::V01_Static));
}

class GeneratorSceneTest : public ::testing::Test {
protected:
    // The logic component has to match the kind of object, since CreateBlock hands back a
    // BlockLogic and CreateRoof a RoofLogic.
    static GameObject* Tagged(Scene& s, const char* tag, bool roof) {
        GameObject* o = s.CreateObject(tag);
        if (roof)
            o->AddComponent<RoofLogic>();
        else
            o->AddComponent<BlockLogic>();
        return o;
    }

    // Fills only the A and D families, which leaves B free for the test of missing templates.
    // Materials and textures are made anew on each call, so comparing pointers tells two
    // generators of the same theme apart.
    BlockGenerator* MakeGenerator(ThemeName theme) {
        auto* g = scene.CreateObject("Generator")->AddComponent<BlockGenerator>();
        g->themeName = theme;
        // A position away from the origin, so that a created block standing at the generator
        // cannot be mistaken for one left at zero.
        g->gameObject()->localPosition = glm::vec3(3.0f, 0.0f, -7.0f);
        // Each template leaves its family and variant in the object it builds, named before renaming.
        g->BlockA00Simple = [](Scene& s) { return Tagged(s, "A00", false); };
        g->BlockA01Morph = [](Scene& s) { return Tagged(s, "A01", false); };
        g->RoofA01Morph = [](Scene& s) { return Tagged(s, "RA", true); };
        g->BlockD00Simple = [](Scene& s) { return Tagged(s, "D00", false); };
        g->BlockD01Morph = [](Scene& s) { return Tagged(s, "D01", false); };
        g->RoofD01Morph = [](Scene& s) { return Tagged(s, "RD", true); };
        g->SmartBomb = [](Scene& s) { return s.CreateObject("bomb model"); };
        g->groundVisualsMaterial = std::make_shared<Material>();
        g->groundSelectedMaterial = std::make_shared<Material>();
        g->groundPreselectedMaterial = std::make_shared<Material>();
        g->guiTextColor = glm::vec4(0.1f, 0.2f, 0.3f, 1.0f);
        g->guiTextTextureTitle = std::make_shared<Texture>();
        g->backgroundSprite = std::make_shared<Texture>();
        return g;
    }

    Scene scene;
};

TEST_F(GeneratorSceneTest, CreatesOnlyWhatTheFamilyAndTypeAllow) {
    BlockGenerator* g = MakeGenerator(ThemeName::Standard);
    // Each refused request below must also leave the scene as it was; the count would show an
    // object that was built and then forgotten.
    size_t before = scene.Objects().size();
    EXPECT_EQ(g->CreateBlock(BlockColor::R, BlockType::V00_Static), nullptr);
    EXPECT_EQ(g->CreateBlock(BlockColor::R, BlockType::V01_Static), nullptr);
    EXPECT_EQ(g->CreateBlock(BlockColor::Any, BlockType::V00_Simple), nullptr);
    EXPECT_EQ(g->CreateBlock(BlockColor::None, BlockType::V00_Simple), nullptr);
    EXPECT_EQ(g->CreateBlock(static_cast<BlockColor>(9), BlockType::V00_Simple), nullptr);
    // Family A does have a roof template, but only for V01_Morph, so the type alone refuses this
    // one.
    EXPECT_EQ(g->CreateRoof(BlockColor::R, BlockType::V00_Simple), nullptr);
    EXPECT_EQ(scene.Objects().size(), before);

    BlockLogic* plain = g->CreateBlock(BlockColor::Y, BlockType::V00_Simple);
    ASSERT_NE(plain, nullptr);
    // The template named its object "D00"; the generator replaces that with the kind and the
    // colour.
    EXPECT_EQ(plain->gameObject()->GetName(), "Block_Y");
    EXPECT_EQ(plain->gameObject()->GetPosition(), glm::vec3(3.0f, 0.0f, -7.0f));
    BlockLogic* windowed = g->CreateBlock(BlockColor::R, BlockType::V01_Morph);
    ASSERT_NE(windowed, nullptr);
    EXPECT_EQ(windowed->gameObject()->GetName(), "Block_R");
    RoofLogic* roof = g->CreateRoof(BlockColor::Y, BlockType::V01_Morph);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->gameObject()->GetName(), "Roof_Y");
    GameObject* bomb = g->CreateBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetName(), "SmartBomb");
}

TEST_F(GeneratorSceneTest, MissingTemplateCreatesNothing) {
    BlockGenerator* g = MakeGenerator(ThemeName::Standard);
    EXPECT_EQ(g->CreateBlock(BlockColor::B, BlockType::V00_Simple), nullptr);  // family B has no templates
    // The second way to fail: the template runs and makes an object, but there is no BlockLogic on
    // it to return.
    g->BlockB00Simple = [](Scene& s) { return s.CreateObject("no logic"); };
    EXPECT_EQ(g->CreateBlock(BlockColor::B, BlockType::V00_Simple), nullptr);
    // Carries out pending destruction first, so the search does not find an object that is only
    // waiting to be removed.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.FindObject("Block_B"), nullptr);
}

TEST_F(GeneratorSceneTest, SelectThemeAppliesTheFirstMatchingGeneratorOnly) {
    BlockGenerator* standard = MakeGenerator(ThemeName::Standard);
    BlockGenerator* neon = MakeGenerator(ThemeName::Neon);
    BlockGenerator* neonTwin = MakeGenerator(ThemeName::Neon);
    auto* selector = scene.CreateObject("Selector")->AddComponent<ThemeSelector>();
    // The order matters: with two Neon generators in the list, the earlier one has to win.
    selector->blockGenerators = {standard, neon, neonTwin};
    selector->guiMaterialText = std::make_shared<Material>();
    selector->guiMaterialTextShadow = std::make_shared<Material>();
    selector->guiMaterialTextTitle = std::make_shared<Material>();
    auto* background = scene.CreateObject("Background")->AddComponent<SpriteRenderer>();
    selector->backgroundSpriteRenderer = background;
    std::vector<GroundField*> fields;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = scene.CreateObject("Ground");
        auto* visuals = o->AddComponent<MeshRenderer>();
        auto* field = o->AddComponent<GroundField>();
        field->VisualsRenderer = visuals;
        field->preselectorRenderer = visuals;
        fields.push_back(field);
    }

    // Cleared so that the check below can pass only if Init itself sets the current generator.
    BlockGenerator::Instance = nullptr;
    selector->Init(fields);  // no theme choice in this scene: the first offered theme
    EXPECT_EQ(ThemeSelector::Instance, selector);
    EXPECT_EQ(BlockGenerator::Instance, standard);
    EXPECT_EQ(fields[2]->VisualsRenderer->material, standard->groundVisualsMaterial);

    // No fields are passed here, so the selector has to reach the ones it was given in Init.
    selector->SelectTheme(ThemeName::Neon);
    EXPECT_EQ(BlockGenerator::Instance, neon);
    for (GroundField* field : fields)
        EXPECT_EQ(field->VisualsRenderer->material, neon->groundVisualsMaterial);
    EXPECT_EQ(selector->guiMaterialText->color, neon->guiTextColor);
    EXPECT_EQ(selector->guiMaterialTextTitle->mainTexture, neon->guiTextTextureTitle);
    EXPECT_EQ(background->sprite, neon->backgroundSprite);

    selector->SelectTheme(ThemeName::ColorBlind);  // no generator serves it: nothing changes
    EXPECT_EQ(BlockGenerator::Instance, neon);
    EXPECT_EQ(fields[0]->VisualsRenderer->material, neon->groundVisualsMaterial);
    EXPECT_EQ(background->sprite, neon->backgroundSprite);
    // One entry for each generator in list order, repeats included, so a position in this list is
    // also a position among the generators.
    EXPECT_EQ(selector->AvailableThemes(),
              (std::vector<ThemeName>{ThemeName::Standard, ThemeName::Neon, ThemeName::Neon}));

    // With the theme choice in the scene, Init applies the theme at the stored position of the offered
    // list; position 2 is the twin's Neon, which the first Neon generator serves.
    selector->SelectTheme(ThemeName::Standard);
    SettingsStore::Instance()->SetInt("Theme", 2);
    scene.CreateObject("Swapper")->AddComponent<ThemeSwapper>();
    selector->Init(fields);
    // This fixture does not clear the store, which outlives the test, so the key is removed here
    // before it can choose a theme for another test.
    SettingsStore::Instance()->DeleteKey("Theme");
    EXPECT_EQ(BlockGenerator::Instance, neon);
    EXPECT_EQ(fields[1]->VisualsRenderer->material, neon->groundVisualsMaterial);
}

}  // namespace
}  // namespace hr
