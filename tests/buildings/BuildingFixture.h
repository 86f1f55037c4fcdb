// Test scenes for the board and buildings: the real grid and templates, blocks and roofs created from
// the real templates (optionally without animation drivers), and buildings composed bracket by bracket.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/RoofLogic.h"
#include "buildings/animation/BlockAnimManager.h"
#include "buildings/animation/BracketAnimManager.h"
#include "buildings/animation/SmartFlyAnimator.h"
#include "buildings/animation/SmartFlySettings.h"
#include "content/BuildingTemplates.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "platform/LaunchOptions.h"
#include "platform/Scene.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"

namespace hr::test {

using test_support::CountingAudio;

// A block without an animation driver: it grows at once and reports before returning.
inline Template DriverlessBlockTemplate(BlockColor color, bool windowed) {
    return [color, windowed](Scene& scene) {
        GameObject* root = scene.CreateObject(std::string("Block_") + hr::ToString(color));
        auto* block = root->AddComponent<BlockLogic>();
        block->BlockType = windowed ? BlockType::V01_Morph : BlockType::V00_Simple;
        GameObject* visuals = scene.CreateObject("Visuals", root);
        GameObject* socket = scene.CreateObject("Socket", visuals);
        socket->localPosition = glm::vec3(0.0f, 3.2f, 0.0f);
        block->Visuals.Reset(visuals);
        block->Socket.Reset(socket);
        return root;
    };
}

struct BuildingScene : ::testing::Test {
    static constexpr float Dt = 1.0f / 60.0f;
    Scene scene;
    GridManager* grid = nullptr;
    bool driverlessBlocks = false;
    BlockGenerator* generator = nullptr;

    void SetUp() override {
        // The managers that placed brackets, roofs and the scoring call.
        test_support::EnsureManager<SolverServer>(scene, "SolverServer");
        test_support::EnsureManager<CountingAudio>(scene, "Audio");
        test_support::AddScoringManagers(scene);
        test_support::EnsureManager<HighScoreManager>(scene, "HighScoreManager");
        test_support::EnsureManager<SmartFlySettings>(scene, "SmartFlySettings");
        // The active theme's generator, with the real templates or blocks without animation drivers.
        generator = scene.CreateObject("BlockGenerator")->AddComponent<BlockGenerator>();
        auto block = [this](BlockColor color, bool windowed) -> Template {
            return [this, color, windowed](Scene& s) {
                Template t = driverlessBlocks ? DriverlessBlockTemplate(color, windowed)
                                              : BlockTemplate(color, windowed);
                return t(s);
            };
        };
        auto family = [&](Template& simple, Template& morph, Template& roof, BlockColor color) {
            simple = block(color, false);
            morph = block(color, true);
            roof = RoofTemplate(color);
        };
        family(generator->BlockA00Simple, generator->BlockA01Morph, generator->RoofA01Morph, BlockColor::R);
        family(generator->BlockB00Simple, generator->BlockB01Morph, generator->RoofB01Morph, BlockColor::B);
        family(generator->BlockC00Simple, generator->BlockC01Morph, generator->RoofC01Morph, BlockColor::G);
        family(generator->BlockD00Simple, generator->BlockD01Morph, generator->RoofD01Morph, BlockColor::Y);
        generator->Activate();
    }
    void TearDown() override {
        if (!_presets.empty()) {
            LaunchOptions::Get().presetFile.clear();
            std::remove(_presets.c_str());
        }
    }

    // A production line of one socket on the grid, its pieces from the preset text; it fills its
    // socket in the frame this runs.
    BuildingGenerator* AddProductionLine(const std::string& presetText) {
        _presets = ::testing::TempDir() + "building_scene_presets_" + std::to_string(getpid()) + ".txt";
        std::ofstream(_presets, std::ios::binary) << presetText;
        LaunchOptions::Get().presetFile = _presets;
        scene.BeginBuild();
        test_support::EnsureManager<BoardGrowHandler>(scene, "BoardGrow");  // the line folds and grows it
        test_support::AddRecordManagers(scene);
        auto* production = scene.CreateObject("Production")->AddComponent<BuildingGenerator>();
        production->GridManager.Reset(grid);
        production->BaseTemplate = BaseTemplate();
        production->BracketTemplate = BracketTemplate(BlockColor::None);
        production->ProductionSockets.emplace_back(scene.CreateObject("Socket"));
        scene.EndBuild();
        Frames(1);
        return production;
    }

    CountingAudio* AddCountingAudio() { return scene.CreateObject("Audio")->AddComponent<CountingAudio>(); }

    GridManager* MakeGrid() {
        scene.BeginBuild();
        grid = scene.CreateObject("Grid")->AddComponent<GridManager>();
        grid->BoardTemplate = BoardTemplate();
        grid->GroundTemplate = GroundTemplate();
        scene.EndBuild();
        return grid;
    }

    // A building of brackets (colour, blocks) from the bottom up, composed as the production line does.
    BaseLogic* Compose(const std::vector<std::pair<BlockColor, int>>& brackets) {
        BaseLogic* base = scene.Instantiate(BaseTemplate())->GetComponent<BaseLogic>();
        for (auto [color, blocks] : brackets) {
            BracketLogic* bracket = scene.Instantiate(BracketTemplate(color))->GetComponent<BracketLogic>();
            bracket->OnCreationSetup(color, blocks);
            base->AddBracket(bracket);
        }
        return base;
    }

    // Composes a building and places it as a preset on field (row, column).
    BaseLogic* Preset(int row, int column, const std::vector<std::pair<BlockColor, int>>& brackets) {
        if (!grid) MakeGrid();
        BaseLogic* base = Compose(brackets);
        grid->GetGroundField(row, column)->PlaceBuilding(base, true);
        return base;
    }

    BracketLogic* BracketAt(BaseLogic* base, int index) { return base->GetBrackets().at(index).Get(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(Dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / Dt) + 1); }

private:
    std::string _presets;
};

}  // namespace hr::test
