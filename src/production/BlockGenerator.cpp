// Block, roof and bomb creation for one theme, and the window and roof rules.
#include "production/BlockGenerator.h"

#include "buildings/BlockLogic.h"
#include "buildings/RoofLogic.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "rules/Decisions.h"

namespace hr {

// Turns a colour and a block type into a scene object by picking one of this generator's templates
// and instantiating it, and answers the window and roof questions from the generator's own
// settings. CreateBlock and CreateRoof both go through FindFamily for the templates and CreateFrom
// for the object, then look up the logic component they return. CreateBomb needs no family and
// goes straight to CreateFrom. Callers get null when a colour, type, template or component does
// not fit, so each result has to be checked.
BlockGenerator* BlockGenerator::Instance = nullptr;

HR_EDITOR_VALUES(BlockGenerator) {
    v.Field("WindowsStartAtFloor", &BlockGenerator::WindowsStartAtFloor,
            "first floor that gets windowed blocks");
    v.Enum("WindowMode", &BlockGenerator::WindowMode, {"CountInHouse", "CountInBracket"},
           "count that floor in the whole building or within the bracket");
    v.Field("NoWindowsInMulticolor", &BlockGenerator::NoWindowsInMulticolor,
            "multicolour buildings get no windows");
    v.Field("RoofsRequireHeight", &BlockGenerator::RoofsRequireHeight,
            "value a bracket's top floor plus one must reach for a roof");
    v.Field("NoRoofInMulticolor", &BlockGenerator::NoRoofInMulticolor, "multicolour buildings get no roofs");
}

// Clears the static pointer only while it still points here, so destroying an inactive theme's
// generator leaves the active one in place.
void BlockGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

BlockType BlockGenerator::FindFloorBlockType(int bracketRelativeFloor, int baseRelativeFloor,
                                             bool isMulticolor) const {
    return rules::FloorBlockType(WindowsStartAtFloor, WindowMode, NoWindowsInMulticolor, bracketRelativeFloor,
                                 baseRelativeFloor, isMulticolor);
}

// True for the single step from simple to morph; the same type twice or the way back gives false.
bool BlockGenerator::IsUpgradedBlockType(BlockType currentBlockType, BlockType targetBlockType) {
    return currentBlockType == BlockType::V00_Simple && targetBlockType == BlockType::V01_Morph;
}

bool BlockGenerator::IsMorphingBlockType(BlockType blockType) {
    return blockType == BlockType::V01_Morph;
}

// The multicolour rule wins over the height. With RoofsRequireHeight at 4, a value of 3 gets no
// roof and 4 does.
bool BlockGenerator::HasRoof(int baseRelativeFloor, bool isMulticolor) const {
    if (NoRoofInMulticolor && isMulticolor) return false;
    return baseRelativeFloor >= RoofsRequireHeight;
}

// The pointers put into the family refer to this generator's own members, so they are valid only
// as long as it lives. On false the family is left unset and must not be read.
bool BlockGenerator::FindFamily(BlockColor color, Family& family) const {
    switch (color) {
        case BlockColor::R:
            family = {&BlockA00Simple, &BlockA01Morph, &RoofA01Morph};
            return true;
        case BlockColor::B:
            family = {&BlockB00Simple, &BlockB01Morph, &RoofB01Morph};
            return true;
        case BlockColor::G:
            family = {&BlockC00Simple, &BlockC01Morph, &RoofC01Morph};
            return true;
        case BlockColor::Y:
            family = {&BlockD00Simple, &BlockD01Morph, &RoofD01Morph};
            return true;
        default:
            return false;
    }
}

GameObject* BlockGenerator::CreateFrom(const Template& tmpl, const std::string& name) {
    if (!tmpl) {
        Debug::LogWarning("BlockGenerator: no template for " + name);
        return nullptr;
    }
    // The object starts at the generator's own position; placing it is up to the caller.
    GameObject* object = scene().Instantiate(tmpl, gameObject()->GetPosition());
    if (object) object->SetName(name);
    return object;
}

BlockLogic* BlockGenerator::CreateBlock(BlockColor color, BlockType type) {
    Family family;
    if (!FindFamily(color, family)) return nullptr;
    const Template* tmpl = nullptr;
    if (type == BlockType::V00_Simple)
        tmpl = family.simple;
    else if (type == BlockType::V01_Morph)
        tmpl = family.morph;
    else
        return nullptr;
    GameObject* object = CreateFrom(*tmpl, std::string("Block_") + ToString(color));
    if (!object) return nullptr;
    BlockLogic* block = object->GetComponent<BlockLogic>();
    if (!block) {
        Debug::LogError("BlockGenerator: block template without BlockLogic");
        // Without its logic component the object is of no use to the caller, so it is removed from
        // the scene and the null pointer is returned.
        scene().Destroy(object);
    }
    return block;
}

RoofLogic* BlockGenerator::CreateRoof(BlockColor color, BlockType type) {
    Family family;
    // Roofs exist in the morph variant only, so another type gives null without a log line.
    if (!FindFamily(color, family) || type != BlockType::V01_Morph) return nullptr;
    GameObject* object = CreateFrom(*family.roof, std::string("Roof_") + ToString(color));
    if (!object) return nullptr;
    RoofLogic* roof = object->GetComponent<RoofLogic>();
    if (!roof) {
        Debug::LogError("BlockGenerator: roof template without RoofLogic");
        scene().Destroy(object);
    }
    return roof;
}

GameObject* BlockGenerator::CreateBomb() {
    return CreateFrom(SmartBomb, "SmartBomb");
}

}  // namespace hr
