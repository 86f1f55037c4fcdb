// Theme application: generator, ground materials, GUI colours, background picture.
#include "production/ThemeSelector.h"

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "gui/ThemeSwapper.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/BlockGenerator.h"

namespace hr {

ThemeSelector* ThemeSelector::Instance = nullptr;

void ThemeSelector::Awake() {
    Instance = this;
    // The grid manager hands over its fields through Init while it is created; a board created
    // without that hand-over still gets the stored theme before any block is made.
    if (!_initialised && GridManager::Instance) Init(GridManager::Instance->GetGroundFields());
}

void ThemeSelector::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::vector<ThemeName> ThemeSelector::AvailableThemes() const {
    std::vector<ThemeName> themes;
    for (const Ref<BlockGenerator>& generator : blockGenerators)
        themes.push_back(generator ? generator->themeName : ThemeName::Standard);
    return themes;
}

ThemeName ThemeSelector::AskSelectedTheme(const std::vector<ThemeName>& availableThemes) {
    // The grid manager may call Init while the scene is still being awakened, before the theme choice
    // has registered itself, so it is also looked up in the scene.
    ThemeSwapper* swapper =
        ThemeSwapper::Instance ? ThemeSwapper::Instance : scene().FindComponent<ThemeSwapper>();
    if (swapper) return swapper->GetSelectedTheme(availableThemes);
    return availableThemes.front();  // no theme choice in the scene: as with no stored choice
}

void ThemeSelector::Init(const std::vector<GroundField*>& groundFields) {
    Instance = this;
    _initialised = true;
    _groundFields.clear();
    for (GroundField* field : groundFields) _groundFields.emplace_back(field);
    std::vector<ThemeName> themes = AvailableThemes();
    if (themes.empty()) {
        Debug::LogError("ThemeSelector: no block generators, no theme can be applied");
        return;
    }
    SelectTheme(AskSelectedTheme(themes));
}

void ThemeSelector::SelectTheme(ThemeName themeName) {
    BlockGenerator* generator = nullptr;
    for (const Ref<BlockGenerator>& candidate : blockGenerators) {
        if (candidate && candidate->themeName == themeName) {
            generator = candidate.Get();
            break;
        }
    }
    if (!generator) return;
    generator->Activate();
    AdjustGroundFieldMaterial(generator->groundVisualsMaterial, generator->groundSelectedMaterial,
                              generator->groundPreselectedMaterial);
    if (guiMaterialText) guiMaterialText->color = generator->guiTextColor;
    if (guiMaterialTextShadow) guiMaterialTextShadow->color = generator->guiTextColorShadow;
    if (guiMaterialTextTitle) {
        guiMaterialTextTitle->color = generator->guiTextColorTitle;
        guiMaterialTextTitle->mainTexture = generator->guiTextTextureTitle;
    }
    if (SpriteRenderer* background = backgroundSpriteRenderer.Get())
        background->sprite = generator->backgroundSprite;
    for (const auto& follow : themeFollowers) follow(themeName);
}

void ThemeSelector::AdjustGroundFieldMaterial(MaterialPtr visualsMaterial, MaterialPtr selectedMaterial,
                                              MaterialPtr preselectMaterial) {
    for (const Ref<GroundField>& field : _groundFields)
        if (GroundField* f = field.Get()) f->SetTheme(visualsMaterial, selectedMaterial, preselectMaterial);
}

}  // namespace hr
