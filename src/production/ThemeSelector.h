// Owns the theme generators: applies the chosen theme by activating its generator and pushing its
// ground materials, GUI colours and background to the board and the screens.
#pragma once
#include <functional>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

class BlockGenerator;
class GroundField;

class ThemeSelector : public Component {
public:
    static ThemeSelector* Instance;

    // One per theme; their order is the order offered to the theme choice.
    std::vector<Ref<BlockGenerator>> blockGenerators;
    MaterialPtr guiMaterialText;
    MaterialPtr guiMaterialTextShadow;
    MaterialPtr guiMaterialTextTitle;
    Ref<SpriteRenderer> backgroundSpriteRenderer;

    void Awake() override;
    void OnDestroy() override;

    // Called by the grid manager while it is created, which may be before this component's Awake.
    void Init(const std::vector<GroundField*>& groundFields);
    void SelectTheme(ThemeName themeName);
    void AdjustGroundFieldMaterial(MaterialPtr visualsMaterial, MaterialPtr selectedMaterial,
                                   MaterialPtr preselectMaterial);

    // Scene data that follows the theme beyond the generator's values (the light, the lit ground),
    // in the order content adds them.
    std::vector<std::function<void(ThemeName)>> themeFollowers;

    // The theme of each generator, in list order (an empty slot reads as Standard).
    std::vector<ThemeName> AvailableThemes() const;

private:
    ThemeName AskSelectedTheme(const std::vector<ThemeName>& availableThemes);

    std::vector<Ref<GroundField>> _groundFields;
    bool _initialised = false;
};

}  // namespace hr
