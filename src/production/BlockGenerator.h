// Creates blocks, roofs and smart bombs for one colour theme and decides which block variant a floor
// gets and whether a bracket carries a roof. The active theme's generator is the static Instance.
#pragma once
#include <glm/glm.hpp>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "rules/Enums.h"

namespace hr {

class BlockLogic;
class RoofLogic;

class BlockGenerator : public Component {
public:
    // The active generator; none until a theme is selected or a generator activated.
    static BlockGenerator* Instance;

    ThemeName themeName = ThemeName::Standard;
    int WindowsStartAtFloor = 3;
    hr::WindowMode WindowMode = hr::WindowMode::CountInHouse;
    bool NoWindowsInMulticolor = true;
    int RoofsRequireHeight = 4;
    bool NoRoofInMulticolor = true;

    // The settings the window and roof rules read, to tell whether they changed.
    struct Rules {
        int windowsStartAtFloor = 0;
        hr::WindowMode windowMode = hr::WindowMode::CountInHouse;
        bool noWindowsInMulticolor = false;
        int roofsRequireHeight = 0;
        bool noRoofInMulticolor = false;
        bool operator==(const Rules&) const = default;
    };
    Rules CurrentRules() const {
        return {WindowsStartAtFloor, WindowMode, NoWindowsInMulticolor, RoofsRequireHeight,
                NoRoofInMulticolor};
    }

    Template BlockA00Simple, BlockA01Morph, RoofA01Morph;
    Template BlockB00Simple, BlockB01Morph, RoofB01Morph;
    Template BlockC00Simple, BlockC01Morph, RoofC01Morph;
    Template BlockD00Simple, BlockD01Morph, RoofD01Morph;
    Template SmartBomb;

    MaterialPtr groundVisualsMaterial, groundSelectedMaterial, groundPreselectedMaterial;
    // Block look while an armed smart bomb hovers over its building; the blocks keep their own
    // materials to return to.
    MaterialPtr blockSelectedMaterial;
    glm::vec4 guiTextColor{1.0f};
    glm::vec4 guiTextColorShadow{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 guiTextColorTitle{1.0f};
    TexturePtr guiTextTextureTitle;
    TexturePtr backgroundSprite;

    void OnDestroy() override;

    void Activate() { Instance = this; }
    BlockType FindFloorBlockType(int bracketRelativeFloor, int baseRelativeFloor, bool isMulticolor) const;
    static bool IsUpgradedBlockType(BlockType currentBlockType, BlockType targetBlockType);
    static bool IsMorphingBlockType(BlockType blockType);
    bool HasRoof(int baseRelativeFloor, bool isMulticolor) const;
    BlockLogic* CreateBlock(BlockColor color, BlockType type);
    RoofLogic* CreateRoof(BlockColor color, BlockType type);
    GameObject* CreateBomb();

private:
    // The family's templates for a colour; none for Any, None and out-of-range values.
    struct Family {
        const Template* simple;
        const Template* morph;
        const Template* roof;
    };
    bool FindFamily(BlockColor color, Family& family) const;
    GameObject* CreateFrom(const Template& tmpl, const std::string& name);
};

}  // namespace hr
