// The production subsystem's side of the board and building links.
#include "production/ProductionLinks.h"

#include "board/BoardGrowHandler.h"
#include "board/GroundField.h"
#include "buildings/BracketLogic.h"
#include "buildings/RoofLogic.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"

namespace hr {

void ProductionLinks::Install() {
    BracketLogic::Generator.findFloorBlockType = [](int bracketFloor, int baseFloor, bool isMulticolor) {
        if (BlockGenerator* g = BlockGenerator::Instance)
            return g->FindFloorBlockType(bracketFloor, baseFloor, isMulticolor);
        return BracketLogic::DefaultFloorBlockType(bracketFloor, baseFloor, isMulticolor);
    };
    BracketLogic::Generator.hasRoof = [](int baseFloor, bool isMulticolor) {
        if (BlockGenerator* g = BlockGenerator::Instance) return g->HasRoof(baseFloor, isMulticolor);
        return BracketLogic::DefaultHasRoof(baseFloor, isMulticolor);
    };
    BracketLogic::Generator.createBlock = [](BlockColor color, BlockType type) -> BlockLogic* {
        BlockGenerator* g = BlockGenerator::Instance;
        return g ? g->CreateBlock(color, type) : nullptr;
    };
    BracketLogic::Generator.createRoof = [](BlockColor color, BlockType type) -> RoofLogic* {
        BlockGenerator* g = BlockGenerator::Instance;
        return g ? g->CreateRoof(color, type) : nullptr;
    };
    GroundField::GetNextItem = []() -> GameObject* {
        return BuildingGenerator::Instance ? BuildingGenerator::Instance->GetNextItem() : nullptr;
    };
    BoardGrowHandler::Steps.resetProduction = [] {
        if (BuildingGenerator::Instance) BuildingGenerator::Instance->Reset();
    };
    RoofLogic::RoofThresholds = []() -> std::array<int, 6> {
        BuildingGenerator* g = BuildingGenerator::Instance;
        if (!g)
            return {RoofLogic::DefaultRoofAt[0], RoofLogic::DefaultRoofAt[1], RoofLogic::DefaultRoofAt[2],
                    RoofLogic::DefaultRoofAt[3], RoofLogic::DefaultRoofAt[4], RoofLogic::DefaultRoofAt[5]};
        return {g->Roof1At, g->Roof2At, g->Roof3At, g->Roof4At, g->Roof5At, g->Roof6At};
    };
}

}  // namespace hr
