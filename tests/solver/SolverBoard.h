// A small board for solver tests: the real grid, buildings, brackets, blocks, solver and scoring,
// without animation drivers, so every animation reports its end at once and a whole solve runs
// inside StartSolving.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/animation/SmartFlySettings.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ScoreBillboard.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "solver/SolverClient.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"

namespace hr::test {

class SolverBoard {
public:
    Scene scene;
    SolverServer* server = nullptr;
    HighScoreManager* scoring = nullptr;
    GridManager* grid = nullptr;
    BuildingGenerator* production = nullptr;
    BlockGenerator* blocks = nullptr;

    SolverBoard() {
        SettingsStore::Instance()->DeleteAll();
        // The active generator makes bare blocks and no roofs, with the default window rule.
        blocks = scene.CreateObject("BlockGenerator")->AddComponent<BlockGenerator>();
        auto block = [this](BlockColor color, BlockType type) -> Template {
            return [this, color, type](Scene&) { return MakeBlock(color, type)->gameObject(); };
        };
        auto family = [&](Template& simple, Template& morph, BlockColor color) {
            simple = block(color, BlockType::V00_Simple);
            morph = block(color, BlockType::V01_Morph);
        };
        family(blocks->BlockA00Simple, blocks->BlockA01Morph, BlockColor::R);
        family(blocks->BlockB00Simple, blocks->BlockB01Morph, BlockColor::B);
        family(blocks->BlockC00Simple, blocks->BlockC01Morph, BlockColor::G);
        family(blocks->BlockD00Simple, blocks->BlockD01Morph, BlockColor::Y);
        blocks->Activate();
        Billboards() = 0;
        test_support::EnsureManager<test_support::CountingAudio>(scene, "AudioSelector");
        test_support::AddScoringManagers(scene);
        test_support::EnsureManager<SmartFlySettings>(scene, "SmartFlySettings");
        scoring = scene.CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
        scoring->heightPointMode = HeightPointMode::Linear;
        // A billboard that only counts itself; it adds its points and goes at once.
        scoring->scoreBillboardTemplate = [](Scene& s) {
            ++Billboards();
            GameObject* root = s.CreateObject("ScoreBillboard");
            root->AddComponent<ScoreBillboard>();
            return root;
        };
        server = scene.CreateObject("SolverServer")->AddComponent<SolverServer>();
        scene.BeginBuild();
        grid = scene.CreateObject("GridManager")->AddComponent<GridManager>();
        grid->BoardTemplate = [](Scene& s) { return s.CreateObject("GameBoard"); };
        grid->GroundTemplate = [](Scene& s) {
            GameObject* ground = s.CreateObject("Ground");
            ground->AddComponent<GroundField>();
            return ground;
        };
        scene.EndBuild();
        // Only its smart-bomb flag takes part; no frame runs, so it never starts its line.
        production = scene.CreateObject("BuildingGenerator")->AddComponent<BuildingGenerator>();
    }

    ~SolverBoard() { SettingsStore::Instance()->DeleteAll(); }

    static int& Billboards() {
        static int count = 0;
        return count;
    }

    GroundField* Field(int row, int column) const { return grid->GetGroundField(row - 1, column - 1); }

    // A building from bottom to top, brackets split by '|': "RR|B" is two red blocks under a blue one.
    // Rows and columns count from 1, as in preset files.
    BaseLogic* Place(int row, int column, const std::string& stack, bool wasPreset) {
        scene.BeginBuild();
        GameObject* root = scene.CreateObject("BuildingBase");
        BaseLogic* base = root->AddComponent<BaseLogic>();
        scene.EndBuild();
        size_t start = 0;
        while (start <= stack.size()) {
            size_t end = stack.find('|', start);
            if (end == std::string::npos) end = stack.size();
            std::string part = stack.substr(start, end - start);
            if (!part.empty()) base->AddBracket(MakeBracket(ColorOf(part[0]), static_cast<int>(part.size())));
            start = end + 1;
        }
        GroundField* field = Field(row, column);
        field->PlaceBuilding(base, wasPreset);
        // Until the brackets register their own clients, the board does it for them.
        std::vector<SolverClient*> registered = server->RegisteredClients();
        for (const Ref<BracketLogic>& bracket : base->GetBrackets()) {
            SolverClient* client = bracket->SolverClient.Get();
            if (std::find(registered.begin(), registered.end(), client) == registered.end())
                client->Setup(bracket.Get(), base, field, wasPreset);
        }
        return base;
    }

    BaseLogic* Preset(int row, int column, const std::string& stack) {
        return Place(row, column, stack, true);
    }

    // The player's move: place the piece and let the solver run to its end.
    void Play(int row, int column, const std::string& stack) {
        Place(row, column, stack, false);
        server->StartSolving();
        scene.FlushDestroyed();
    }

    // Every occupied field as "RC:stack", fields in id order, e.g. "12:RRR 21:BB".
    std::string Board() const {
        std::string out;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) {
                BaseLogic* base = Field(r, c)->GetBase();
                if (!base) continue;
                std::string stack;
                for (const Ref<BracketLogic>& bracket : base->GetBrackets()) {
                    if (!bracket) continue;
                    if (!stack.empty()) stack += '|';
                    stack += std::string(bracket->BlockCount, hr::ToString(bracket->Color)[0]);
                }
                if (!out.empty()) out += ' ';
                out += std::to_string(r) + std::to_string(c) + ":" + stack;
            }
        return out;
    }

    BracketLogic* BracketAt(int row, int column, int index = 0) const {
        BaseLogic* base = Field(row, column)->GetBase();
        if (!base || index >= static_cast<int>(base->GetBrackets().size())) return nullptr;
        return base->GetBrackets()[index].Get();
    }
    SolverClient* ClientAt(int row, int column, int index = 0) const {
        BracketLogic* bracket = BracketAt(row, column, index);
        return bracket ? bracket->SolverClient.Get() : nullptr;
    }

private:
    static BlockColor ColorOf(char letter) {
        switch (letter) {
            case 'R':
                return BlockColor::R;
            case 'B':
                return BlockColor::B;
            case 'G':
                return BlockColor::G;
            case 'Y':
                return BlockColor::Y;
            case 'A':
                return BlockColor::Any;
            default:
                return BlockColor::None;
        }
    }

    BlockLogic* MakeBlock(BlockColor color, BlockType type) {
        scene.BeginBuild();
        GameObject* object = scene.CreateObject(std::string("Block_") + hr::ToString(color));
        GameObject* socket = scene.CreateObject("Socket", object);
        socket->localPosition = {0.0f, 3.2f, 0.0f};
        GameObject* visuals = scene.CreateObject("Visuals", object);
        BlockLogic* block = object->AddComponent<BlockLogic>();
        block->Socket = socket;
        block->Visuals = visuals;
        block->BlockType = type;
        scene.EndBuild();
        return block;
    }

    BracketLogic* MakeBracket(BlockColor color, int blocks) {
        scene.BeginBuild();
        GameObject* object = scene.CreateObject(std::string("Bracket_") + hr::ToString(color));
        GameObject* rotation = scene.CreateObject("AnimRotation", object);
        GameObject* animated = scene.CreateObject("Animated", rotation);
        GameObject* pivot = scene.CreateObject("ConstraintPivot", animated);
        GameObject* socket = scene.CreateObject("Socket", object);
        BracketLogic* bracket = object->AddComponent<BracketLogic>();
        bracket->AnimatedTransform = animated;
        bracket->AnimRotationTransform = rotation;
        bracket->ConstraintPivot = pivot;
        bracket->Socket = socket;
        SolverClient* client = object->AddComponent<SolverClient>();
        scene.EndBuild();
        if (!bracket->SolverClient) bracket->SolverClient = client;
        bracket->OnCreationSetup(color, blocks);
        return bracket;
    }
};

}  // namespace hr::test
