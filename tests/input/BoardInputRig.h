// The input rig plus a real board: the grid manager with fixture fields, the solver server and a
// production line of three sockets whose buildings are made of fixture blocks. A block's pick
// collider sits two levels below its BlockLogic, as the block templates have it.
#pragma once
#include <memory>

#include "InputTestRig.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/animation/SmartFlySettings.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"

namespace hr::testing {

struct BoardInputRig : InputTestRig {
    GameState* state = nullptr;
    GridManager* grid = nullptr;
    SolverServer* solver = nullptr;
    BuildingGenerator* generator = nullptr;
    BlockGenerator* blocks = nullptr;
    MaterialPtr normal = std::make_shared<Material>();
    MaterialPtr selected = std::make_shared<Material>();

    explicit BoardInputRig(bool android = false) : InputTestRig(android, 50.0f) {
        // The managers that placing, merging and scoring call, as the "Game" scene always has them.
        state = test_support::EnsureManager<GameState>(scene, "GameState");
        test_support::EnsureManager<test_support::CountingAudio>(scene, "Audio");
        test_support::AddScoringManagers(scene);
        test_support::EnsureManager<HighScoreManager>(scene, "HighScoreManager");
        test_support::EnsureManager<SmartFlySettings>(scene, "SmartFlySettings");
        test_support::AddRecordManagers(scene);
        test_support::EnsureManager<BoardGrowHandler>(scene, "BoardGrow");  // the line folds and grows it
        // Every block, of any colour and type, is the same pickable box.
        blocks = scene.CreateObject("BlockGenerator")->AddComponent<BlockGenerator>();
        const Template block = [this](Scene&) { return MakeBlock()->gameObject(); };
        for (Template* t : {&blocks->BlockA00Simple, &blocks->BlockA01Morph, &blocks->BlockB00Simple,
                            &blocks->BlockB01Morph, &blocks->BlockC00Simple, &blocks->BlockC01Morph,
                            &blocks->BlockD00Simple, &blocks->BlockD01Morph})
            *t = block;
        blocks->Activate();
        scene.Instantiate([&](Scene& s) {
            GameObject* root = s.CreateObject("Board");
            grid = root->AddComponent<GridManager>();
            grid->BoardTemplate = [](Scene& t) { return t.CreateObject("GameBoard"); };
            grid->GroundTemplate = [](Scene& t) { return MakeGround(t); };
            solver = SolverServer::Instance;  // the rig's own, which finds this board as the scene's
            solver->_debug = true;
            // The line stands off the board so that no pick ray meets its pieces.
            GameObject* line = s.CreateObject("Production", root);
            line->localPosition = {-200.0f, 0.0f, -200.0f};
            generator = line->AddComponent<BuildingGenerator>();
            generator->RandomizePresets = false;
            generator->BaseTemplate = [](Scene& t) {
                GameObject* o = t.CreateObject("BuildingBase");
                o->AddComponent<BaseLogic>();
                return o;
            };
            generator->BracketTemplate = [](Scene& t) {
                GameObject* o = t.CreateObject("Bracket");
                auto* bracket = o->AddComponent<BracketLogic>();
                bracket->Socket = t.CreateObject("Socket", o);
                bracket->ConstraintPivot = t.CreateObject("ConstraintPivot", o);
                return o;
            };
            for (int i = 0; i < 3; ++i) {
                GameObject* socket = s.CreateObject("Socket_" + std::to_string(i), line);
                socket->localPosition = {0.0f, 0.0f, 12.0f * i};
                generator->ProductionSockets.emplace_back(socket);
            }
            return root;
        });
        for (GroundField* field : grid->GetGroundFields()) field->SetTheme(normal, selected, nullptr);
        Frame();  // the line fills its sockets when it starts
    }

    static GameObject* MakeGround(Scene& s) {
        GameObject* o = s.CreateObject("Ground");
        // The pick collider on a child of the field, as the game's ground template has it.
        auto* box = s.CreateObject("Collider", o)->AddComponent<BoxCollider>();
        box->size = {10.0f, 1.0f, 10.0f};
        box->center = {0.0f, -0.5f, 0.0f};
        GameObject* visuals = s.CreateObject("Visuals", o);
        auto* field = o->AddComponent<GroundField>();
        field->VisualsRenderer = visuals->AddComponent<MeshRenderer>();
        return o;
    }

    BlockLogic* MakeBlock() {
        GameObject* o = scene.Instantiate([](Scene& s) {
            GameObject* block = s.CreateObject("Block");
            auto* logic = block->AddComponent<BlockLogic>();
            GameObject* visuals = s.CreateObject("Visuals", block);
            GameObject* pick = s.CreateObject("Pick", visuals);
            auto* box = pick->AddComponent<BoxCollider>();
            box->size = {8.0f, 5.0f, 8.0f};
            box->center = {0.0f, 2.5f, 0.0f};
            GameObject* socket = s.CreateObject("Socket", block);
            socket->localPosition = {0.0f, 5.0f, 0.0f};
            logic->Visuals = visuals;
            logic->Socket = socket;
            return block;
        });
        return o->GetComponent<BlockLogic>();
    }

    GroundField* Field(int row, int column) const { return grid->GetGroundField(row, column); }

    // A building of one bracket with `blocks` blocks, set on the field as a preset would be.
    BaseLogic* PlaceBuilding(int row, int column, int blocks, BlockColor color = BlockColor::R) {
        BaseLogic* base = generator->CreateBuildingBase();
        base->AddBracket(generator->CreateBuildingBracket(color, blocks));
        Field(row, column)->PlaceBuilding(base, true);
        return base;
    }

    // Where the pointer has to be to pick field (row, column), as the script's `place` aims.
    glm::vec2 Aim(int row, int column) const {
        BoxCollider* collider = InputCommon::PickCollider(row, column);
        return glm::vec2(camera->WorldToScreenPoint(InputCommon::ColliderCentre(collider)));
    }

    GameObject* FrontPiece() const { return generator->GetAllItemsOnProductionLine().front(); }
};

}  // namespace hr::testing
