// Scene data of the tutorial: the manager, one object per level with its setup and condition, the
// slides and buttons on the GUI's tutorial overlay, and the tutorial's links and script hooks.
#include <string>

#include "content/SceneParts.h"
#include "content/TutorialLevels.h"
#include "content/screens/Screens.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"
#include "tutorial/TutorialCondition.h"
#include "tutorial/TutorialConditionBomb.h"
#include "tutorial/TutorialConditionCamMove.h"
#include "tutorial/TutorialConditionHeight.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSetup.h"

namespace hr {
namespace {

void AddCondition(GameObject* object, const TutorialLevel& level) {
    switch (level.condition) {
        case TutorialLevel::Condition::Height:
            object->AddComponent<TutorialConditionHeight>()->requiredHeight =
                static_cast<int>(level.conditionValue);
            break;
        case TutorialLevel::Condition::CamYaw:
        case TutorialLevel::Condition::CamPitch: {
            auto* cam = object->AddComponent<TutorialConditionCamMove>();
            cam->direction = level.condition == TutorialLevel::Condition::CamYaw ? CamRotDirection::Horizontal
                                                                                 : CamRotDirection::Vertical;
            cam->targetDeltaAngle = level.conditionValue;
            // Watches only while its level runs.
            cam->SetEnabled(false);
            break;
        }
        case TutorialLevel::Condition::BombUsed:
            object->AddComponent<TutorialConditionBomb>();
            break;
        case TutorialLevel::Condition::None:
            object->AddComponent<TutorialCondition>();
            break;
    }
}

// The overlay's card lives in the start scene and outlives a reload of "Game": slides and buttons
// made by an earlier load are replaced.
void DestroyLeftover(Scene& scene, const std::string& name) {
    if (GameObject* old = scene.FindObject(name); old && !old->IsDestroyRequested()) scene.Destroy(old);
}

GameObject* BuildSlides(Scene& scene, GameObject* card, const std::vector<TutorialLevel>& levels,
                        std::vector<GameObject*>& slides) {
    UiBuilder ui(scene);
    DestroyLeftover(scene, "TutorialSlides");
    GameObject* container = ui.Fill("TutorialSlides", card);
    const int total = static_cast<int>(levels.size());
    const bool touch = Input::IsAndroid() || Input::HasTouchDevice();
    GameObject* overlay = card->GetParent();
    LandscapeLayout* landscape = overlay ? overlay->GetComponent<LandscapeLayout>() : nullptr;
    for (int i = 0; i < total; ++i) {
        GameObject* slide = ui.Fill("TutorialSlide_" + levels[i].name, container);
        const std::string title =
            std::to_string(i + 1) + "/" + std::to_string(total) + "  " + levels[static_cast<size_t>(i)].title;
        UiText* heading = ThemedText(ui, "SlideTitle", slide, {0.5f, 0.0f}, {0.0f, 55.0f}, {920.0f, 70.0f},
                                     title, 54.0f, TintRole::Title);
        UiText* body =
            ThemedText(ui, "SlideText", slide, {0.5f, 0.0f}, {0.0f, 160.0f}, {920.0f, 140.0f},
                       TextForPointer(levels[static_cast<size_t>(i)].text, touch), 36.0f, TintRole::Text);
        // The step counter's '/' is a plain slash here, not the options' check-box glyph.
        heading->checkBoxGlyphs = false;
        body->checkBoxGlyphs = false;
        // The landscape card is a narrow column: the text larger, in shorter lines.
        PlaceInLandscape(landscape, slide, "SlideTitle", {0.5f, 0.0f}, {0.0f, 70.0f}, {720.0f, 90.0f});
        PlaceInLandscape(landscape, slide, "SlideText", {0.5f, 0.0f}, {0.0f, 470.0f}, {720.0f, 700.0f}, 56.0f,
                         22);
        slides.push_back(slide);
    }
    return container;
}

void BuildButtons(Scene& scene, GameObject* row) {
    UiBuilder ui(scene);
    DestroyLeftover(scene, "TutorialSkipButton");
    DestroyLeftover(scene, "TutorialNextButton");
    ThemedButton(
        ui, "TutorialSkipButton", row, {0.0f, 0.5f}, {130.0f, 0.0f}, {240.0f, 80.0f}, "SKIP",
        [] { TutorialManager::Instance->OnSkip(); }, "tutorial-skip", 40.0f);
    // The overlay's main action, a little bigger: the first Tab in play lands on it.
    ThemedButton(
        ui, "TutorialNextButton", row, {1.0f, 0.5f}, {-155.0f, 0.0f}, {290.0f, 90.0f}, "NEXT",
        [] { TutorialManager::Instance->OnNext(); }, "tutorial-next", 40.0f);
}

// Under the HUD, so it stays while the overlay turns its page; below the card, so it shows beside the
// slide whose task was just done.
GameObject* BuildDoneBanner(Scene& scene, GameObject* hud) {
    UiBuilder ui(scene);
    DestroyLeftover(scene, "TutorialDoneBanner");
    GameObject* banner = ThemedCard(ui, "TutorialDoneBanner", hud, {0.5f, 0.0f}, {0.0f, 680.0f},
                                    {620.0f, 130.0f}, TintRole::Accent, false);
    UiText* text = ThemedText(ui, "TutorialDoneText", banner, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 110.0f},
                              "WELL DONE!", 76.0f, TintRole::OnAccent);
    text->checkBoxGlyphs = false;
    banner->SetActive(false);
    return banner;
}

}  // namespace

void AddTutorialObjects(Scene& scene) {
    const std::vector<TutorialLevel>& levels = TutorialLevels();

    // The overlay exists only when the start scene was built (not in unit-test scenes).
    GameObject* card = scene.FindObject("TutorialCard");
    GameObject* row = scene.FindObject("TutorialButtons");
    std::vector<GameObject*> slides;
    if (card) BuildSlides(scene, card, levels, slides);
    if (row) BuildButtons(scene, row);
    GameObject* hud = scene.FindObject("HudScreen");
    GameObject* banner = hud ? BuildDoneBanner(scene, hud) : nullptr;

    scene.BeginBuild();
    GameObject* root = scene.CreateObject("Tutorial");
    std::vector<Ref<TutorialSetup>> setups;
    for (size_t i = 0; i < levels.size(); ++i) {
        const TutorialLevel& level = levels[i];
        GameObject* object = scene.CreateObject("TutorialLevel_" + level.name, root);
        AddCondition(object, level);
        auto* setup = object->AddComponent<TutorialSetup>();
        if (i < slides.size()) setup->guiSlide.Reset(slides[i]);
        setup->delayOnDone = level.delayOnDone;
        setup->resetBoard = level.resetBoard;
        setup->changeGrid = level.changeGrid;
        setup->changeProduction = level.changeProduction;
        setup->tutorialPresetFile = level.presetFile;
        setup->tutorialGridFile = level.gridFile;
        setups.emplace_back(setup);
    }
    auto* manager = root->AddComponent<TutorialManager>();
    manager->tutorialGui.Reset(card);
    manager->doneBanner.Reset(banner);
    manager->tutorialSetups = std::move(setups);
    scene.EndBuild();

    ScriptHooks::AddSettledCheck("tutorial level change", [] {
        TutorialManager* tutorial = TutorialManager::Instance;
        return !tutorial || (!TutorialManager::IsTransitioning && !tutorial->HasPendingRoutine());
    });
}

}  // namespace hr
