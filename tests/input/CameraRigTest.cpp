// The camera rig of the game scene: every screen class shows the whole board and the production
// line from the start view and keeps the board in view all round the orbit; `place` aims at what
// a player would touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "content/Scenes.h"
#include "gui/GameState.h"
#include "gui/LandscapeLayout.h"
#include "input/BuildingSeeThrough.h"
#include "input/CameraSettings.h"
#include "input/InputCommon.h"
#include "input/InputMouse.h"
#include "input/MovePreview.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"
#include "production/BuildingGenerator.h"
#include "production/BuildingPreset.h"

using namespace hr;

namespace {

struct GameScene {
    Scene scene;
    // From "Start" the screens are built too.
    explicit GameScene(int width, int height, const char* first = "Game") {
        Input::Reset();
        Input::SetScreenSize(width, height);
        RegisterScenes(scene);
        scene.LoadSceneNow(first);
        scene.Frame(1.0f / 60.0f);
    }
    ~GameScene() { Input::SetScreenSize(1080, 1920); }

    Camera* GameCam() const {
        return CameraSettings::Instance ? CameraSettings::Instance->GetGameCam() : nullptr;
    }

    bool OnScreen(glm::vec3 world) const {
        glm::vec3 p = GameCam()->WorldToScreenPoint(world);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= Input::ScreenWidth() && p.y >= 0.0f &&
               p.y <= Input::ScreenHeight();
    }
};

// The outer corners of the 25 fields.
const glm::vec3 kBoardCorners[] = {{-5, 0, -5}, {45, 0, -5}, {-5, 0, 45}, {45, 0, 45}};

TEST(CameraRig, EveryScreenClassShowsBoardAndProductionLine) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2160}, {1000, 1600}, {1080, 2340},
                                           {1080, 2520}, {1536, 2048}, {1920, 1080}};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameScene game(width, height);
        ASSERT_NE(game.GameCam(), nullptr);
        EXPECT_EQ(Camera::Main(), game.GameCam());
        for (glm::vec3 corner : kBoardCorners) EXPECT_TRUE(game.OnScreen(corner));
        for (int i = 0; i < 3; ++i) {
            GameObject* socket = game.scene.FindObject("ProductionSocket_" + std::to_string(i));
            ASSERT_NE(socket, nullptr);
            // The socket and the top of a tall waiting piece.
            EXPECT_TRUE(game.OnScreen(socket->GetPosition()));
            EXPECT_TRUE(game.OnScreen(socket->GetPosition() + glm::vec3(0, 15, 0)));
        }

        // The board stays in view wherever the orbit turns within its limits.
        GameObject* yaw = game.scene.FindObject("CameraDollyYaw");
        GameObject* pitch = game.scene.FindObject("CameraDollyPitch");
        ASSERT_TRUE(yaw && pitch);
        for (float p : {CameraSettings::Instance->CameraUpLimit, CameraSettings::Instance->CameraDownLimit})
            for (float y = 0.0f; y < 360.0f; y += 30.0f) {
                yaw->SetEulerAngles({0.0f, y, 0.0f});
                pitch->SetLocalEulerAngles({p, 0.0f, 0.0f});
                for (glm::vec3 corner : kBoardCorners) EXPECT_TRUE(game.OnScreen(corner)) << y << " " << p;
            }
        // The line rides with the yaw: from every side its sockets stand in view in front of the
        // board, the front piece always at the same end.
        pitch->SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
        for (float y = 0.0f; y < 360.0f; y += 45.0f) {
            yaw->SetEulerAngles({0.0f, y, 0.0f});
            float previousX = 1e9f;
            for (int i = 0; i < 3; ++i) {
                GameObject* socket = game.scene.FindObject("ProductionSocket_" + std::to_string(i));
                glm::vec3 at = game.GameCam()->WorldToScreenPoint(socket->GetPosition());
                EXPECT_TRUE(game.OnScreen(socket->GetPosition() + glm::vec3(0, 10, 0))) << y;
                EXPECT_LT(at.x, previousX) << "socket " << i << " at yaw " << y;
                EXPECT_GT(at.y, game.GameCam()->WorldToScreenPoint({20, 0, 20}).y) << y;
                previousX = at.x;
            }
        }
    }
}

bool IsBelow(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->GetParent())
        if (o == ancestor) return true;
    return false;
}

TEST(CameraRig, PlaceAimsAtTheFieldOrTheTopOfItsBuilding) {
    GameScene game(1080, 1920);
    ASSERT_NE(GridManager::Instance, nullptr);
    ASSERT_NE(BuildingGenerator::Instance, nullptr);
    // The board starts collapsed and grows after a moment; fields cannot be picked before.
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    GroundField* built = GridManager::Instance->GetGroundField(2, 2);
    auto* tall = BuildingGenerator::Instance->CreateRandomBuilding(3, 3, 2, 2)->GetComponent<BaseLogic>();
    built->PlaceBuilding(tall, true);

    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            GroundField* field = GridManager::Instance->GetGroundField(row - 1, column - 1);
            glm::vec2 point;
            ASSERT_EQ(ScriptHooks::AimPlace(row, column, point), ScriptHooks::PlaceAim::Reaches);
            BaseLogic* building = field->GetBase();
            if (!building) {
                // The pointer looks through the tall building to an empty field behind it.
                EXPECT_EQ(InputCommon::PickAt(*game.GameCam(), point), field->GetCollider());
                continue;
            }
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(game.GameCam()->ScreenPointToRay(point), hit));
            EXPECT_TRUE(IsBelow(hit.collider->gameObject(), building->gameObject()));
            float top = -1e9f;
            for (BoxCollider* c : building->gameObject()->GetComponentsInChildren<BoxCollider>())
                top = std::max(top, InputCommon::ColliderCentre(c).y);
            EXPECT_FLOAT_EQ(InputCommon::ColliderCentre(hit.collider).y, top);
        }
    glm::vec2 unused;
    EXPECT_FALSE(ScriptHooks::PlaceTarget(0, 3, unused));
    EXPECT_FALSE(ScriptHooks::PlaceTarget(3, 6, unused));
}

}  // namespace

// The buildings that fade to glass while a field is highlighted: those that hide a part of it from
// the camera, and none in front of a field in plain view.
TEST(CameraRig, OnlyBuildingsInFrontOfAFieldTurnToGlass) {
    GameScene game(1080, 1920);
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    auto* tall = BuildingGenerator::Instance->CreateRandomBuilding(4, 4, 3, 3)->GetComponent<BaseLogic>();
    GridManager::Instance->GetGroundField(1, 1)->PlaceBuilding(tall, true);
    auto* low = BuildingGenerator::Instance->CreateRandomBuilding(1, 1, 1, 1)->GetComponent<BaseLogic>();
    GridManager::Instance->GetGroundField(4, 0)->PlaceBuilding(low, true);
    Camera* camera = game.GameCam();
    EXPECT_TRUE(BuildingSeeThrough::BuildingsInFront(*camera, 0, 0).empty());
    EXPECT_EQ(BuildingSeeThrough::BuildingsInFront(*camera, 2, 2), (std::vector<BaseLogic*>{tall}));
    EXPECT_TRUE(BuildingSeeThrough::BuildingsInFront(*camera, 4, 4).empty());
}

// The fade itself: while the pointer rests on a field hidden behind a tower, the tower's meshes draw
// as glass; once the pointer leaves, they fade back to solid.
TEST(CameraRig, ABuildingInFrontOfTheHoveredFieldFadesToGlassAndBack) {
    GameScene game(1080, 1920);
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    if (GameState::Instance) GameState::Instance->Pause = false;
    auto* tall = BuildingGenerator::Instance->CreateRandomBuilding(4, 4, 3, 3)->GetComponent<BaseLogic>();
    GridManager::Instance->GetGroundField(1, 1)->PlaceBuilding(tall, true);
    auto* seeThrough = game.scene.FindComponent<BuildingSeeThrough>();
    ASSERT_NE(seeThrough, nullptr);
    auto opacities = [tall] {
        std::pair<float, float> range{1e9f, -1e9f};
        for (MeshRenderer* r : tall->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            range.first = std::min(range.first, r->opacity);
            range.second = std::max(range.second, r->opacity);
        }
        return range;
    };
    auto frames = [&game](int n, glm::vec2 pointer) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Input::SetMousePosition(pointer);
            game.scene.Frame(1.0f / 60.0f);
        }
    };
    frames(120, {5.0f, 5.0f});  // the solver looks at the new tower first
    ASSERT_EQ(opacities().second, 1.0f);
    // The pointer on the hidden field's middle, through the tower.
    // An empty field the tower hides from the camera.
    GroundField* target = nullptr;
    for (GroundField* field : GridManager::Instance->GetGroundFields()) {
        if (target || !field || field->HasBuilding() || !InputCommon::IsFieldHidden(*game.GameCam(), *field))
            continue;
        auto inFront = BuildingSeeThrough::BuildingsInFront(*game.GameCam(), field->Row, field->Column);
        if (inFront == std::vector<BaseLogic*>{tall}) target = field;
    }
    ASSERT_NE(target, nullptr);
    // A point on the field's top that the pointer reaches through the tower.
    glm::vec2 hidden(-1.0f);
    for (float u = -4.0f; u <= 4.0f && hidden.x < 0.0f; u += 1.0f)
        for (float v = -4.0f; v <= 4.0f && hidden.x < 0.0f; v += 1.0f) {
            glm::vec3 p = game.GameCam()->WorldToScreenPoint(
                InputCommon::ColliderCentre(target->GetCollider()) + glm::vec3(u, 0.0f, v));
            if (InputCommon::PickAt(*game.GameCam(), {p.x, p.y}) == target->GetCollider())
                hidden = {p.x, p.y};
        }
    ASSERT_GE(hidden.x, 0.0f);
    frames(2, hidden);
    auto* mouse = game.scene.FindComponent<InputMouse>();
    ASSERT_NE(mouse, nullptr);
    ASSERT_EQ(mouse->SelectedGround(), target) << "the ray looks through the tower to the hidden field";
    float midway = opacities().second;
    EXPECT_LT(midway, 1.0f) << "it starts to fade at once";
    EXPECT_GT(midway, seeThrough->SeeThroughOpacity) << "and fades, not jumps";
    frames(60, hidden);
    EXPECT_NEAR(opacities().first, seeThrough->SeeThroughOpacity, 1e-3f);
    EXPECT_NEAR(opacities().second, seeThrough->SeeThroughOpacity, 1e-3f);
    // Off the board: nothing is highlighted, and the tower is solid again.
    frames(60, {5.0f, 5.0f});
    EXPECT_EQ(mouse->SelectedGround(), nullptr);
    EXPECT_EQ(opacities().first, 1.0f);
}

// Every visible point of an empty field's top picks that field, right up to its edges, from above
// and from the start view, in portrait and landscape.
TEST(CameraRig, EveryVisiblePointOfAnEmptyFieldPicksIt) {
    const std::pair<int, int> screens[] = {{540, 960}, {960, 540}};
    const std::pair<float, float> views[] = {{45.0f, 90.0f}, {0.0f, 90.0f}, {45.0f, 52.0f}};
    for (auto [width, height] : screens)
        for (auto [yaw, pitch] : views) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " yaw " +
                         std::to_string(yaw) + " pitch " + std::to_string(pitch));
            GameScene game(width, height);
            for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
            // A crowded board: towers of one to eight floors on every other field.
            for (int f = 0; f < 25; f += 2) {
                GroundField* field = GridManager::Instance->GetGroundField(f / 5, f % 5);
                if (field->HasBuilding()) continue;
                int floors = 1 + (f * 7) % 4;
                field->PlaceBuilding(BuildingGenerator::Instance->CreateRandomBuilding(floors, floors, 2, 2)
                                         ->GetComponent<BaseLogic>(),
                                     true);
            }
            for (int i = 0; i < 120; ++i) game.scene.Frame(1.0f / 60.0f);
            ASSERT_TRUE(ScriptHooks::TurnCamera(yaw, pitch));
            game.scene.Frame(1.0f / 60.0f);
            Camera* camera = game.GameCam();
            int misses = 0;
            for (GroundField* field : GridManager::Instance->GetGroundFields()) {
                if (!field || field->HasBuilding()) continue;
                glm::vec3 centre = InputCommon::ColliderCentre(field->GetCollider());
                for (float u = -4.5f; u <= 4.5f; u += 1.0f)
                    for (float v = -4.5f; v <= 4.5f; v += 1.0f) {
                        glm::vec3 top = centre + glm::vec3(u, 0.2f, v);
                        glm::vec3 p = camera->WorldToScreenPoint(top);
                        // Only points the camera sees: nothing else stands in front of them.
                        RaycastHit seen;
                        glm::vec3 eye = camera->gameObject()->GetPosition();
                        if (Physics::Raycast(Ray{eye, glm::normalize(top - eye)}, seen) &&
                            seen.collider != field->GetCollider())
                            continue;
                        if (InputCommon::PickAt(*camera, {p.x, p.y}) != field->GetCollider()) {
                            if (++misses < 5)
                                ADD_FAILURE() << "field " << field->Row << "," << field->Column << " at ("
                                              << u << ", " << v << ") screen " << p.x << "," << p.y;
                        }
                    }
            }
            EXPECT_EQ(misses, 0);
            // And through the whole hover path, GUI included: the pointer near each field's lower edge.
            if (GameState::Instance) GameState::Instance->Pause = false;
            auto* mouse = game.scene.FindComponent<InputMouse>();
            for (GroundField* field : GridManager::Instance->GetGroundFields()) {
                if (!field || field->HasBuilding()) continue;
                glm::vec3 centre = InputCommon::ColliderCentre(field->GetCollider()) + glm::vec3(0, 0.2f, 0);
                glm::vec3 c = camera->WorldToScreenPoint(centre);
                float lowest = -1e9f;
                glm::vec2 low;
                for (glm::vec3 corner :
                     {glm::vec3(4.3f, 0, 4.3f), glm::vec3(-4.3f, 0, 4.3f), glm::vec3(4.3f, 0, -4.3f),
                      glm::vec3(-4.3f, 0, -4.3f), glm::vec3(0, 0, 4.3f), glm::vec3(0, 0, -4.3f),
                      glm::vec3(4.3f, 0, 0), glm::vec3(-4.3f, 0, 0)}) {
                    glm::vec3 p = camera->WorldToScreenPoint(centre + corner);
                    if (p.y > lowest) {
                        lowest = p.y;
                        low = {p.x, p.y};
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    Input::BeginFrame();
                    Input::SetMousePosition(low);
                    game.scene.Frame(1.0f / 60.0f);
                }
                EXPECT_EQ(mouse->SelectedGround(), field)
                    << "field " << field->Row << "," << field->Column << " at " << low.x << "," << low.y
                    << " centre " << c.x << "," << c.y;
            }
        }
}

// Glass follows what the pointer looks through: not a building that only hides a corner of a field
// the pointer sees itself, and not one the pointer came to rest behind while the board changed (a
// merge under a resting pointer); once the pointer moves, the hidden field is reached again.
TEST(CameraRig, GlassFollowsWhatThePointerLooksThrough) {
    GameScene game(1080, 1920);
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    if (GameState::Instance) GameState::Instance->Pause = false;
    auto* tall = BuildingGenerator::Instance->CreateRandomBuilding(4, 4, 3, 3)->GetComponent<BaseLogic>();
    GridManager::Instance->GetGroundField(1, 1)->PlaceBuilding(tall, true);
    Camera* camera = game.GameCam();
    auto* mouse = game.scene.FindComponent<InputMouse>();
    ASSERT_NE(mouse, nullptr);
    auto solid = [tall] {
        float lowest = 1.0f;
        for (MeshRenderer* r : tall->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
            lowest = std::min(lowest, r->opacity);
        return lowest;
    };
    auto frames = [&game](int n, glm::vec2 pointer) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Input::SetMousePosition(pointer);
            game.scene.Frame(1.0f / 60.0f);
        }
    };
    frames(120, {5.0f, 5.0f});
    auto screenOf = [camera](glm::vec3 world) {
        glm::vec3 p = camera->WorldToScreenPoint(world);
        return glm::vec2(p.x, p.y);
    };
    GroundField* hiddenField = nullptr;
    GroundField* cornerField = nullptr;
    glm::vec2 through(-1.0f);
    for (GroundField* field : GridManager::Instance->GetGroundFields()) {
        if (!field || field->HasBuilding() ||
            BuildingSeeThrough::BuildingsInFront(*camera, field->Row, field->Column) !=
                std::vector<BaseLogic*>{tall})
            continue;
        glm::vec3 centre = InputCommon::ColliderCentre(field->GetCollider());
        if (!InputCommon::IsFieldHidden(*camera, *field)) {
            if (!cornerField && InputCommon::PickAt(*camera, screenOf(centre)) == field->GetCollider())
                cornerField = field;
            continue;
        }
        for (float u = -4.0f; u <= 4.0f && !hiddenField; u += 1.0f)
            for (float v = -4.0f; v <= 4.0f && !hiddenField; v += 1.0f) {
                glm::vec2 p = screenOf(centre + glm::vec3(u, 0.0f, v));
                bool looked = false;
                if (InputCommon::PickAt(*camera, p, true, &looked) == field->GetCollider() && looked &&
                    InputCommon::PickAt(*camera, p + glm::vec2(1.0f, 0.0f)) == field->GetCollider()) {
                    hiddenField = field;
                    through = p;
                }
            }
    }
    ASSERT_NE(cornerField, nullptr);
    ASSERT_NE(hiddenField, nullptr);

    // The pointer on a field it sees: highlighted, and the tower beside it stays solid.
    frames(60, screenOf(InputCommon::ColliderCentre(cornerField->GetCollider())));
    EXPECT_EQ(mouse->SelectedGround(), cornerField);
    EXPECT_EQ(solid(), 1.0f);

    // Through the tower to the hidden field: it turns to glass.
    frames(60, through);
    ASSERT_EQ(mouse->SelectedGround(), hiddenField);
    EXPECT_NEAR(solid(), 0.28f, 1e-3f);

    // The board changes under the resting pointer: the tower is what it is over, solid again.
    GroundField* elsewhere = nullptr;
    for (GroundField* field : GridManager::Instance->GetGroundFields())
        if (field && !field->HasBuilding() && field != hiddenField) elsewhere = field;
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->PlaceBuilding(
        BuildingGenerator::Instance->CreateRandomBuilding(1, 1, 1, 1)->GetComponent<BaseLogic>(), true);
    frames(60, through);
    EXPECT_EQ(mouse->SelectedGround(), nullptr);
    EXPECT_EQ(solid(), 1.0f);

    // A move of the pointer reaches through again.
    frames(60, through + glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(mouse->SelectedGround(), hiddenField);
    EXPECT_NEAR(solid(), 0.28f, 1e-3f);
}

// In landscape the tutorial's card and the game-over card stand beside the board, clear of every
// field, and the tutorial's text is set large enough to read; portrait keeps their placements.
TEST(CameraRig, LandscapeCardsStandBesideTheBoardWithReadableText) {
    GameScene game(960, 540, "Start");
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    Camera* camera = game.GameCam();
    ASSERT_NE(camera, nullptr);
    ScreenRect board{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (glm::vec3 corner : kBoardCorners) {
        glm::vec2 p = glm::vec2(camera->WorldToScreenPoint(corner));
        board.min = glm::min(board.min, p);
        board.max = glm::max(board.max, p);
    }
    // The four corners of the fields span a diamond from this view: a card clear of the diamond's
    // bounding box is clear of every field.
    auto clearOfBoard = [&](const ScreenRect& r) {
        glm::vec2 c = board.Center(), half = board.Size() * 0.5f;
        // Outside the diamond |x - cx| / hx + |y - cy| / hy <= 1 at each of the card's corners
        // nearest to the middle.
        glm::vec2 nearest = glm::clamp(c, r.min, r.max);
        return std::fabs(nearest.x - c.x) / half.x + std::fabs(nearest.y - c.y) / half.y >= 1.0f;
    };
    for (const char* name : {"TutorialOverlay", "FailScreen"}) {
        SCOPED_TRACE(name);
        GameObject* screen = game.scene.FindObject(name);
        ASSERT_NE(screen, nullptr);
        auto* layout = screen->GetComponent<LandscapeLayout>();
        ASSERT_NE(layout, nullptr);
        layout->Start();
        screen->GetComponent<UiRect>()->shift = glm::vec2(0.0f);  // as shown, not slid out
        GameObject* card = screen->Find(std::string(name) == "FailScreen" ? "FailCard" : "TutorialCard");
        ASSERT_NE(card, nullptr);
        ScreenRect r = card->GetComponent<UiRect>()->Resolve();
        EXPECT_TRUE(clearOfBoard(r)) << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y;
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_LE(r.max.x, 960.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.y, 540.0f);
    }
    int slides = 0;
    for (UiText* text : game.scene.FindObject("TutorialOverlay")->GetComponentsInChildren<UiText>(true)) {
        if (text->gameObject()->GetName() != "SlideText") continue;
        ++slides;
        EXPECT_GE(text->fontSize * UiRect::Scale(), 15.0f) << text->text;
        ScreenRect r = text->gameObject()->GetComponent<UiRect>()->Resolve();
        size_t lines = static_cast<size_t>(std::count(text->text.begin(), text->text.end(), '\n')) + 1;
        EXPECT_LE(lines * text->fontSize * UiRect::Scale(), r.Size().y) << text->text;
    }
    EXPECT_GT(slides, 0);
}

// The preview's points over the hovered field: "+N" where the front piece would merge, nothing where
// the move gains no points (a "+0" over the highlighted field read like a fault).
TEST(CameraRig, PreviewPointsShowOnlyForAMoveThatGainsAny) {
    GameScene game(540, 960);
    for (int i = 0; i < 300; ++i) game.scene.Frame(1.0f / 60.0f);
    GameState::Instance->OpenGameSession(false);
    for (int i = 0; i < 60; ++i) game.scene.Frame(1.0f / 60.0f);
    MovePreview* preview = MovePreview::Instance;
    ASSERT_NE(preview, nullptr);
    WorldText* text = preview->pointsText.Get();
    ASSERT_NE(text, nullptr);
    auto empty = [](int r, int c) {
        GroundField* f = GridManager::IsOnBoard(r, c) ? GridManager::Instance->GetGroundField(r, c) : nullptr;
        return f && !f->HasBuilding();
    };
    // A field whose right neighbour is free too: a copy of the front piece goes there.
    int row = -1, column = -1;
    for (int r = 0; r < 5 && row < 0; ++r)
        for (int c = 0; c < 4 && row < 0; ++c)
            if (empty(r, c) && empty(r, c + 1)) row = r, column = c;
    ASSERT_GE(row, 0);
    BuildingPreset front(BuildingGenerator::Instance->ProductionLinesAsText().front());
    GridManager::Instance->GetGroundField(row, column + 1)
        ->PlaceBuilding(BuildingGenerator::Instance->CreatePresetBuilding(front), true);
    for (int i = 0; i < 120; ++i) game.scene.Frame(1.0f / 60.0f);

    auto hover = [&](int r, int c) {
        glm::vec2 at;
        ASSERT_EQ(ScriptHooks::AimPlace(r + 1, c + 1, at), ScriptHooks::PlaceAim::Reaches);
        for (int i = 0; i < 3; ++i) {
            Input::BeginFrame();
            Input::SetMousePosition(at);
            game.scene.Frame(1.0f / 60.0f);
        }
    };
    hover(row, column);
    ASSERT_TRUE(preview->HasPreview());
    EXPECT_GT(preview->Points(), 0);
    EXPECT_TRUE(text->visible);
    EXPECT_EQ(text->text, "+" + std::to_string(preview->Points()));

    // A field with nothing round it gains nothing, and says nothing.
    int lone = -1;
    for (int f = 0; f < 25 && lone < 0; ++f) {
        int r = f / 5, c = f % 5;
        bool alone = empty(r, c);
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            alone = alone && (!GridManager::IsOnBoard(r + dr, c + dc) || empty(r + dr, c + dc));
        if (alone) lone = f;
    }
    ASSERT_GE(lone, 0);
    hover(lone / 5, lone % 5);
    ASSERT_TRUE(preview->HasPreview());
    EXPECT_EQ(preview->Points(), 0);
    EXPECT_FALSE(text->visible);
}
