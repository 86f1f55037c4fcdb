// Scene data of the production subsystem: one block generator per theme (in ThemeName order) with the
// theme's look, the theme selector with the background picture, the production line with its sockets
// in front of the board's near corner, and the "board" and "production" sections of the state block.
#include <glm/gtc/quaternion.hpp>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "content/BuildingTemplates.h"
#include "content/Meshes.h"
#include "content/RulesSettings.h"
#include "content/SceneParts.h"
#include "content/Themes.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/render/PostEffects.h"
#include "platform/render/SceneLight.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "production/ThemeSelector.h"

namespace hr {
namespace {

// The camera looks at the board from the corner of field (0, 0), turned 45 degrees about the
// vertical: the line stands in front of that corner, across the view, so a portrait screen shows it
// below the board.
constexpr float kLineYaw = 45.0f;
const glm::vec3 kLineCentre{-12.0f, 0.0f, -12.0f};
constexpr int kSocketCount = kProductionSocketCount;
constexpr float kSocketSpacing = 12.0f;
// The front socket shows its piece full size, the waiting ones a little smaller.
constexpr float kWaitingScale = 0.75f;

// The building templates carry the standard look; each theme's generator dresses them in its own.
Template Dressed(Template tmpl, MaterialPtr material) {
    return [tmpl, material](Scene& scene) {
        GameObject* root = tmpl(scene);
        if (root && material)
            for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true))
                renderer->material = material;
        return root;
    };
}

Template SmartBombTemplate(const ThemeLook& look) {
    MaterialPtr body = look.bomb;
    return [body](Scene& scene) {
        GameObject* root = scene.CreateObject("SmartBomb");
        GameObject* visuals = scene.CreateObject("Visuals", root);
        auto* renderer = visuals->AddComponent<MeshRenderer>();
        renderer->mesh = meshes::SmartBomb();
        renderer->material = body;
        return root;
    };
}

void SetTemplates(BlockGenerator& g, const ThemeLook& look) {
    auto block = [&look](BlockColor color, bool windowed) {
        const ThemeFamilyLook& family = GetFamilyLook(look, color);
        return Dressed(BlockTemplate(color, windowed), windowed ? family.windowed : family.plain);
    };
    auto roof = [&look](BlockColor color) {
        return Dressed(RoofTemplate(color), GetFamilyLook(look, color).roof);
    };
    g.BlockA00Simple = block(BlockColor::R, false);
    g.BlockA01Morph = block(BlockColor::R, true);
    g.RoofA01Morph = roof(BlockColor::R);
    g.BlockB00Simple = block(BlockColor::B, false);
    g.BlockB01Morph = block(BlockColor::B, true);
    g.RoofB01Morph = roof(BlockColor::B);
    g.BlockC00Simple = block(BlockColor::G, false);
    g.BlockC01Morph = block(BlockColor::G, true);
    g.RoofC01Morph = roof(BlockColor::G);
    g.BlockD00Simple = block(BlockColor::Y, false);
    g.BlockD01Morph = block(BlockColor::Y, true);
    g.RoofD01Morph = roof(BlockColor::Y);
    g.SmartBomb = SmartBombTemplate(look);
}

void SetThemeLook(BlockGenerator& generator, const ThemeLook& look) {
    generator.groundVisualsMaterial = look.ground;
    generator.groundSelectedMaterial = look.groundSelected;
    generator.groundPreselectedMaterial = look.groundPreselected;
    // The building a bomb aims at lights up like the field under the pointer.
    generator.blockSelectedMaterial = look.groundSelected;
    generator.guiTextColor = look.guiTextColor;
    generator.guiTextColorShadow = look.guiTextColorShadow;
    generator.guiTextColorTitle = look.guiTextColorTitle;
    generator.guiTextTextureTitle = look.guiTextTextureTitle;
    generator.backgroundSprite = look.backgroundSprite;
}

}  // namespace

void AddProductionObjects(Scene& scene) {
    GameObject* generators = scene.CreateObject("BlockGenerators");
    std::vector<Ref<BlockGenerator>> themeGenerators;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const ThemeLook& look = GetThemeLook(theme);
        GameObject* object =
            scene.CreateObject(std::string("BlockGenerator_") + ToString(look.theme), generators);
        auto* generator = object->AddComponent<BlockGenerator>();
        generator->themeName = look.theme;
        SetThemeLook(*generator, look);
        SetTemplates(*generator, look);
        themeGenerators.emplace_back(generator);
    }

    GameObject* selectorObject = scene.CreateObject("ThemeSelector");
    auto* selector = selectorObject->AddComponent<ThemeSelector>();
    selector->blockGenerators = themeGenerators;
    GameObject* background = scene.CreateObject("Background", selectorObject);
    auto* sprite = background->AddComponent<SpriteRenderer>();
    sprite->screenBackground = true;
    selector->backgroundSpriteRenderer = sprite;
    // The sun and ambient light follow the theme (night light and lit windows in the dark themes).
    GameObject* lightObject = scene.CreateObject("Sun", selectorObject);
    Ref<SceneLight> light(lightObject->AddComponent<SceneLight>());
    selector->themeFollowers.emplace_back([light](ThemeName theme) {
        if (SceneLight* l = light.Get()) ApplyThemeLight(GetThemeLook(theme), *l);
    });
    scene.CreateObject("PostEffects", selectorObject)->AddComponent<PostEffects>();
    // The board is created before this part of the scene; its editor link to the selector is set here.
    if (auto* grid = scene.FindComponent<GridManager>()) grid->themeSelector = selector;

    GameObject* lineObject = scene.CreateObject("ProductionLine");
    lineObject->localPosition = kLineCentre;
    lineObject->SetLocalEulerAngles({0.0f, kLineYaw, 0.0f});
    GameObject* generatorObject = scene.CreateObject("BuildingGenerator");
    generatorObject->localPosition = kLineCentre;
    auto* production = generatorObject->AddComponent<BuildingGenerator>();
    production->PresetFiles = StandardPresetFiles();
    production->ProductionLines.emplace_back(lineObject);
    if (auto* grid = scene.FindComponent<GridManager>()) production->GridManager = grid;
    production->BaseTemplate = BaseTemplate();
    // OnCreationSetup gives every bracket its colour and name; the template's own colour plays no part.
    production->BracketTemplate = BracketTemplate(BlockColor::None);
    const ThemeLook& standardLook = GetThemeLook(ThemeName::Standard);
    for (int i = 0; i < kSocketCount; ++i) {
        // Socket 0, the front, at one end of the row; the back socket at the other.
        GameObject* socket = scene.CreateObject("ProductionSocket_" + std::to_string(i), lineObject);
        socket->localPosition = glm::vec3((i - (kSocketCount - 1) * 0.5f) * kSocketSpacing, 0.0f, 0.0f);
        socket->localScale = glm::vec3(i == 0 ? 1.0f : kWaitingScale);
        auto* pad = socket->AddComponent<MeshRenderer>();
        pad->mesh = meshes::Socket();
        pad->material = i == 0 ? standardLook.socketFront : standardLook.socket;
        pad->castShadows = false;
        production->ProductionSockets.emplace_back(socket);
    }

    ScriptHooks::SetSection("board", [] { return BuildingGenerator::BoardLines(); });
    // The line's show delay and the first grow delay are timed routines of the game flow: `settle`
    // waits for them, so a piece is on offer when it returns.
    ScriptHooks::AddSettledCheck("production line", [] {
        BuildingGenerator* generator = BuildingGenerator::Instance;
        return !generator || generator->scene().RunningRoutineCount(generator) == 0;
    });
    ScriptHooks::SetSection("production", [] {
        return BuildingGenerator::Instance ? BuildingGenerator::Instance->ProductionLinesAsText()
                                           : std::vector<std::string>{};
    });
}

}  // namespace hr
