// The production subsystem's side of the board and building links.
#include "production/ProductionLinks.h"

#include "board/BoardGrowHandler.h"
#include "board/GroundField.h"
#include "production/BuildingGenerator.h"

namespace hr {

void ProductionLinks::Install() {
    GroundField::GetNextItem = []() -> GameObject* {
        return BuildingGenerator::Instance ? BuildingGenerator::Instance->GetNextItem() : nullptr;
    };
    BoardGrowHandler::Steps.resetProduction = [](bool samePieces) {
        if (BuildingGenerator::Instance) BuildingGenerator::Instance->Reset(samePieces);
    };
}

}  // namespace hr
