// The showcase board: buildings of one to ten floors in all four colours, windows from the third
// floor, roofs of all six stages, a bomb on the front socket, a score billboard, and a small GUI.
#include "content/RenderTestScene.h"

#include <algorithm>
#include <string>

#include "content/Meshes.h"
#include "content/Themes.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/render/SceneLight.h"

namespace hr {
namespace {
// Fills a scene with a fixed display of the game's models in one theme. BuildRenderTestScene looks
// up the theme, then adds the light, the backdrop, the board and its buildings, the camera and, if
// asked for, the GUI, and returns the camera. Mesh objects are made by AddMesh, and AddBuilding
// stacks them in floor-height steps on a base placed by RenderTestTileTop. Colours and materials
// come from the theme's look, so the layout stays the same from theme to theme.
constexpr float kFloorHeight = 3.2f;
constexpr float kTileTop = 0.4f;

// A negative weight asks for a plain renderer. Zero cannot serve as that default, since it is a
// real weight that means windows fully inset.
GameObject* AddMesh(Scene& scene, GameObject* parent, const std::string& name, MeshPtr mesh,
                    MaterialPtr material, glm::vec3 position, float blendWeight = -1.0f) {
    GameObject* o = scene.CreateObject(name, parent);
    o->localPosition = position;
    MeshRenderer* r = nullptr;
    if (blendWeight >= 0.0f) {
        auto* s = o->AddComponent<SkinnedMeshRenderer>();
        s->blendShapeWeight = blendWeight;
        r = s;
    } else {
        r = o->AddComponent<MeshRenderer>();
    }
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return o;
}

// A building of `floors` blocks of one colour with windows from floor 3 and, from four floors, a
// roof whose stage follows the height.
void AddBuilding(Scene& scene, const ThemeLook& look, int row, int column, BlockColor color, int floors,
                 int roofStage) {
    // Numbers run row by row from 1, like the ground tiles: row 2, column 3 gives 14.
    GameObject* base = scene.CreateObject("Building_" + std::to_string(row * 5 + column + 1));
    base->localPosition = RenderTestTileTop(row, column);
    const ThemeFamilyLook& family = GetFamilyLook(look, color);
    for (int f = 0; f < floors; ++f) {
        // Floors count from zero here, so index 2 is the third floor. Mesh, material and weight
        // all follow this flag and have to change together.
        bool windowed = f >= 2;
        AddMesh(scene, base, std::string("Block_") + ToString(color), meshes::Block(windowed),
                windowed ? family.windowed : family.plain, {0, kFloorHeight * static_cast<float>(f), 0},
                windowed ? 0.0f : -1.0f);
    }
    // The roof's foot sits on the last block: nine floors put it 28.8 above the base. Stage 0
    // means no roof, and it must be caught here because meshes::Roof would raise it to 1.
    if (roofStage > 0)
        AddMesh(scene, base, std::string("Roof_") + ToString(color), meshes::Roof(roofStage), family.roof,
                {0, kFloorHeight * static_cast<float>(floors), 0});
}

void AddGui(Scene& scene, const ThemeLook& look) {
    // Anchors are fractions of the parent and offsets are added to them. Where both anchors are
    // equal the offsets alone set the size, as with the button's -330 to 330, 660 wide; where they
    // span 0 to 1 the element stretches with its parent.
    auto rect = [&](const std::string& name, GameObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                    glm::vec2 oMin, glm::vec2 oMax) {
        GameObject* o = scene.CreateObject(name, parent);
        auto* r = o->AddComponent<UiRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->offsetMin = oMin;
        r->offsetMax = oMax;
        return o;
    };
    GameObject* canvas = rect("Canvas", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* title = rect("Title", canvas, {0, 0}, {1, 0}, {40, 90}, {-40, 260});
    auto* t = title->AddComponent<UiText>();
    t->text = "HIGHRISE";
    t->fontSize = 150.0f;
    // The title takes its colour and texture from a material of its own, while the other texts set
    // a plain colour.
    auto titleMaterial = std::make_shared<Material>();
    titleMaterial->color = look.guiTextColorTitle;
    titleMaterial->mainTexture = look.guiTextTextureTitle;
    t->material = titleMaterial;
    t->shadowColor = look.guiTextColorShadow;
    t->shadowOffset = {0, 8};

    GameObject* panel = rect("ScorePanel", canvas, {0, 0}, {1, 0}, {140, 290}, {-140, 400});
    auto* img = panel->AddComponent<UiImage>();
    img->color = look.guiPanelColor;
    // Half the panel's height of 400 - 290 = 110, which makes its ends fully round; the button's
    // 75 is likewise half of 150.
    img->cornerRadius = 55.0f;
    GameObject* score = rect("Score", panel, {0, 0}, {1, 1}, {40, 0}, {-40, 0});
    auto* s = score->AddComponent<UiText>();
    s->text = "POINTS 1280";
    s->fontSize = 64.0f;
    s->align = TextAlign::Left;
    s->color = look.guiTextColor;
    // Shares the score's rectangle; the opposite alignments keep the two texts apart.
    GameObject* best = rect("Best", panel, {0, 0}, {1, 1}, {40, 0}, {-40, 0});
    auto* b = best->AddComponent<UiText>();
    b->text = "BEST 2400";
    b->fontSize = 52.0f;
    b->align = TextAlign::Right;
    // Scales only the alpha, to 80 percent of the theme's text colour, so the best score stands
    // back behind the current one.
    b->color = look.guiTextColor * glm::vec4(1, 1, 1, 0.8f);

    GameObject* button = rect("ThemeButton", canvas, {0.5f, 1}, {0.5f, 1}, {-330, -260}, {330, -110});
    auto* bi = button->AddComponent<UiImage>();
    bi->color = look.guiAccentColor;
    bi->cornerRadius = 75.0f;
    GameObject* label = rect("ThemeLabel", button, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* lt = label->AddComponent<UiText>();
    lt->text = look.displayName;
    lt->fontSize = 70.0f;
    lt->color = look.guiTextColor;
    lt->shadowColor = look.guiTextColorShadow;
    lt->shadowOffset = {0, 4};

    GameObject* options = rect("Options", canvas, {0.5f, 1}, {0.5f, 1}, {-330, -380}, {330, -290});
    auto* ot = options->AddComponent<UiText>();
    ot->text = "; SOUND   / MUSIC";
    ot->fontSize = 60.0f;
    ot->color = look.guiTextColor;
    ot->shadowColor = look.guiTextColorShadow;
    ot->shadowOffset = {0, 4};
}
}  // namespace

// Rows run along x and columns along z, 10 units apart: row 2, column 3 is at (20, 0.4, 30). A
// negative row lies in front of the board.
glm::vec3 RenderTestTileTop(int row, int column) {
    return {10.0f * static_cast<float>(row), kTileTop, 10.0f * static_cast<float>(column)};
}

Camera* BuildRenderTestScene(Scene& scene, const RenderTestSceneOptions& options) {
    const ThemeLook& look = GetThemeLook(options.theme);

    GameObject* lightObject = scene.CreateObject("Sun");
    ApplyThemeLight(look, *lightObject->AddComponent<SceneLight>());

    GameObject* background = scene.CreateObject("Background");
    auto* sky = background->AddComponent<SpriteRenderer>();
    sky->sprite = look.backgroundSprite;
    sky->screenBackground = true;

    GameObject* board = scene.CreateObject("GameBoard");
    AddMesh(scene, board, "Plinth", meshes::BoardPlinth(), look.plinth, {0, 0, 0});
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            MaterialPtr m = look.ground;
            // The two marked tiles are among the five that the showcase leaves without a building,
            // so their materials stay visible.
            if (!options.fullBoard && r == 4 && c == 0) m = look.groundSelected;
            if (!options.fullBoard && r == 0 && c == 4) m = look.groundPreselected;
            // Placed at y = 0 because the tile mesh has its own height of 0.4; buildings start on
            // top of it.
            AddMesh(scene, board, "Ground_" + std::to_string(r * 5 + c + 1), meshes::GroundTile(), m,
                    {10.0f * r, 0, 10.0f * c});
        }

    const BlockColor colors[4] = {BlockColor::R, BlockColor::B, BlockColor::G, BlockColor::Y};
    if (options.fullBoard) {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                AddBuilding(scene, look, r, c, colors[(r * 5 + c) % 4], std::max(options.floors, 1), 6);
    } else {
        // `color` is an index into the array above, and `roof` is a stage, with 0 for none. {2, 2,
        // 1, 9, 5} is the middle tile with nine floors of the second colour under the stage 5
        // roof.
        struct Spot {
            int row, column, color, floors, roof;
        };
        const Spot spots[] = {{0, 2, 0, 1, 0}, {0, 3, 1, 2, 0},  {1, 1, 2, 3, 0}, {1, 2, 3, 4, 1},
                              {1, 3, 0, 5, 2}, {1, 4, 1, 3, 0},  {2, 0, 1, 2, 0}, {2, 1, 3, 6, 3},
                              {2, 2, 1, 9, 5}, {2, 3, 2, 7, 4},  {2, 4, 3, 4, 1}, {3, 0, 2, 4, 2},
                              {3, 1, 0, 7, 3}, {3, 2, 2, 10, 6}, {3, 3, 3, 8, 5}, {3, 4, 0, 5, 2},
                              {4, 1, 1, 5, 4}, {4, 2, 0, 8, 6},  {4, 3, 2, 6, 3}, {4, 4, 3, 3, 0}};
        for (const Spot& s : spots)
            AddBuilding(scene, look, s.row, s.column, colors[s.color], s.floors, s.roof);

        // A production line in front of the board with a bomb waiting on the front socket.
        for (int i = 0; i < 3; ++i) {
            // The sockets stand at z = 8, 20 and 32, in front of the plinth, whose foot ends at x
            // = -6.8. The bomb and the next piece below repeat the first two positions and must
            // move with them.
            glm::vec3 p(-14.0f, 0.0f, 8.0f + 12.0f * i);
            AddMesh(scene, nullptr, "Socket", meshes::Socket(), i == 0 ? look.socketFront : look.socket, p);
        }
        GameObject* bomb =
            AddMesh(scene, nullptr, "SmartBomb", meshes::SmartBomb(), look.bomb, {-14.0f, 0.0f, 8.0f});
        bomb->localScale = glm::vec3(0.9f);
        AddBuilding(scene, look, -1, 2, BlockColor::R, 0, 0);
        GameObject* piece = scene.CreateObject("NextPiece");
        piece->localPosition = {-14.0f, 0.0f, 20.0f};
        AddMesh(scene, piece, "Block_B", meshes::Block(false), GetFamilyLook(look, BlockColor::B).plain,
                {0, 0, 0});
        AddMesh(scene, piece, "Block_G", meshes::Block(false), GetFamilyLook(look, BlockColor::G).plain,
                {0, 3.2f, 0});

        GameObject* billboard = scene.CreateObject("ScoreBillboard");
        // Hangs above row 1, column 3, whose five floors and gable roof end at about 19.3, while
        // the text is at 25.
        billboard->localPosition = {10.0f, 5 * kFloorHeight + 9.0f, 30.0f};
        auto* text = billboard->AddComponent<WorldText>();
        text->text = "+320";
        text->size = 5.0f;
        text->color = look.guiTextColor;
    }

    GameObject* cameraObject = scene.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearColor = look.clearColor;
    camera->fieldOfView = 40.0f;
    // Aims near the board's middle at (20, 20), and higher for the full board. The camera's offset
    // is added to the target, so both layouts are seen from the same angle and distance.
    glm::vec3 target(17.0f, options.fullBoard ? 16.0f : 9.0f, 21.0f);
    cameraObject->localPosition = target + glm::vec3(-108.0f, 120.0f, -100.0f);
    // Turned only after the position is set, because the direction to the target depends on where
    // the camera stands.
    cameraObject->LookAt(target);

    if (options.gui) AddGui(scene, look);
    return camera;
}

}  // namespace hr
