// The in-game screens: HUD, pause, game over and the tutorial overlay frame.
#include "content/screens/Screens.h"

#include "gui/GuiHandlerFail.h"
#include "gui/GuiHandlerHUD.h"
#include "gui/GuiHandlerPause.h"
#include "gui/ScoreCard.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"
#include "records/UndoManager.h"

namespace hr {
namespace {

const glm::vec2 Top{0.5f, 0.0f};
const glm::vec2 Bottom{0.5f, 1.0f};
const glm::vec2 Center{0.5f, 0.5f};

template <class H>
void Call(void (H::*op)()) {
    if (H::Instance) (H::Instance->*op)();
}

void BuildHud(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.hud = ScreenPanel(ui, "HudScreen", root, HudOrder, {0.0f, -90.0f});
    GameObject* hud = set.hud->gameObject();
    // The middle and the bottom stay free: the board and the production line show there.
    // One row along the top: best score, running score, pause; equal margins at both edges.
    GameObject* score = ThemedCard(ui, "ScoreCard", hud, Top, {0.0f, 130.0f}, {440.0f, 180.0f});
    ThemedText(ui, "ScoreCaption", score, Top, {0.0f, 40.0f}, {420.0f, 44.0f}, "SCORE", 36.0f,
               TintRole::Muted);
    ThemedText(ui, "CurrentScore", score, Top, {0.0f, 115.0f}, {420.0f, 110.0f}, "00000", 96.0f,
               TintRole::Text);
    GameObject* best = ThemedCard(ui, "BestCard", hud, {0.0f, 0.0f}, {175.0f, 130.0f}, {250.0f, 180.0f});
    ThemedText(ui, "BestCaption", best, Top, {0.0f, 40.0f}, {230.0f, 44.0f}, "BEST", 36.0f, TintRole::Muted);
    ThemedText(ui, "HighScore", best, Top, {0.0f, 115.0f}, {230.0f, 80.0f}, "0", 60.0f, TintRole::Text);
    set.pauseButton = ThemedButton(
        ui, "PauseButton", hud, {1.0f, 0.0f}, {-125.0f, 130.0f}, {160.0f, 160.0f}, "II",
        [] { Call(&GuiHandlerHUD::OnPause); }, "pause", 64.0f);
    // Shown by the undo manager while a step back is offered.
    ThemedButton(
        ui, "UndoButton", hud, {1.0f, 0.0f}, {-125.0f, 300.0f}, {160.0f, 110.0f}, "UNDO",
        [] {
            if (UndoManager::Instance) UndoManager::Instance->Undo();
        },
        "undo", 40.0f)
        ->gameObject()
        ->SetActive(false);
    UiText* caption = ThemedText(ui, "GameCaption", hud, Top, {0.0f, 262.0f}, {700.0f, 50.0f}, "", 36.0f,
                                 TintRole::Title, TextAlign::Center, true);
    hud->AddComponent<GuiHandlerHUD>()->captionText = caption;
}

void BuildPause(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.pause = ScreenPanel(ui, "PauseScreen", root, PauseOrder, {0.0f, 90.0f});
    GameObject* pause = set.pause->gameObject();
    ThemedDim(ui, "PauseDim", pause);
    GameObject* card = ThemedCard(ui, "PauseCard", pause, Center, {0.0f, 60.0f}, {760.0f, 780.0f});
    ThemedText(ui, "PauseHeading", card, Top, {0.0f, 120.0f}, {700.0f, 120.0f}, "PAUSED", 96.0f,
               TintRole::Title);
    ThemedButton(
        ui, "ResumeButton", card, Top, {0.0f, 300.0f}, {560.0f, 130.0f}, "RESUME",
        [] { Call(&GuiHandlerPause::OnResume); }, "resume", 60.0f);
    set.pauseReplayButton = ThemedButton(ui, "PauseReplayButton", card, Top, {0.0f, 460.0f}, {560.0f, 130.0f},
                                         "REPLAY", [] { Call(&GuiHandlerPause::OnReplay); });
    set.pauseQuitButton = ThemedButton(ui, "PauseQuitButton", card, Top, {0.0f, 620.0f}, {560.0f, 130.0f},
                                       "QUIT", [] { Call(&GuiHandlerPause::OnQuit); });
    pause->AddComponent<GuiHandlerPause>();
}

// The score card: the city between a band with the score and one with the date and the theme.
void BuildScoreCardLayout(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    GameObject* layout = ui.Fill("ScoreCardLayout", root, ScoreCardOrder);
    GameObject* top =
        ThemedCard(ui, "ScoreCardTop", layout, Top, {0.0f, 200.0f}, {960.0f, 330.0f}, TintRole::Panel, false);
    auto* card = root->AddComponent<ScoreCard>();
    card->titleText = ThemedText(ui, "ScoreCardTitle", top, Top, {0.0f, 60.0f}, {900.0f, 80.0f}, "HIGHRISE",
                                 64.0f, TintRole::Title);
    card->scoreText = ThemedText(ui, "ScoreCardScore", top, Top, {0.0f, 170.0f}, {900.0f, 130.0f}, "0",
                                 124.0f, TintRole::Text);
    card->bestText = ThemedText(ui, "ScoreCardBest", top, Top, {0.0f, 275.0f}, {900.0f, 60.0f}, "BEST 0",
                                46.0f, TintRole::Muted);
    GameObject* bottom = ThemedCard(ui, "ScoreCardBottom", layout, Bottom, {0.0f, -170.0f}, {960.0f, 220.0f},
                                    TintRole::Panel, false);
    card->dateText = ThemedText(ui, "ScoreCardDate", bottom, Top, {0.0f, 65.0f}, {900.0f, 70.0f}, "", 56.0f,
                                TintRole::Text);
    card->themeText = ThemedText(ui, "ScoreCardTheme", bottom, Top, {0.0f, 150.0f}, {900.0f, 60.0f}, "",
                                 44.0f, TintRole::Muted);
    card->cardLayout = layout;
    card->failScreen = set.fail;
    layout->SetActive(false);
}

void BuildFail(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.fail = ScreenPanel(ui, "FailScreen", root, FailOrder, {0.0f, 120.0f});
    GameObject* fail = set.fail->gameObject();
    ThemedDim(ui, "FailDim", fail);
    GameObject* card = ThemedCard(ui, "FailCard", fail, Center, {0.0f, 40.0f}, {840.0f, 1200.0f});
    ThemedText(ui, "FailHeading", card, Top, {0.0f, 120.0f}, {800.0f, 130.0f}, "GAME OVER", 104.0f,
               TintRole::Title);
    ThemedText(ui, "FailScoreCaption", card, Top, {0.0f, 250.0f}, {760.0f, 50.0f}, "SCORE", 40.0f,
               TintRole::Muted);
    ThemedText(ui, "FailScore", card, Top, {0.0f, 345.0f}, {760.0f, 130.0f}, "00000", 124.0f, TintRole::Text);
    ThemedText(ui, "FailBestCaption", card, Top, {0.0f, 470.0f}, {760.0f, 50.0f}, "BEST", 40.0f,
               TintRole::Muted);
    ThemedText(ui, "FailHighScore", card, Top, {0.0f, 545.0f}, {760.0f, 90.0f}, "0", 76.0f, TintRole::Text);
    set.failReplayButton = ThemedButton(
        ui, "FailReplayButton", card, Top, {0.0f, 700.0f}, {620.0f, 140.0f}, "PLAY AGAIN",
        [] { Call(&GuiHandlerFail::OnReplay); }, "", 60.0f);
    set.failQuitButton = ThemedButton(
        ui, "FailQuitButton", card, Top, {-162.0f, 880.0f}, {296.0f, 120.0f}, "QUIT",
        [] { Call(&GuiHandlerFail::OnQuit); }, "", 48.0f);
    ThemedButton(
        ui, "ShareButton", card, Top, {162.0f, 880.0f}, {296.0f, 120.0f}, "SHARE",
        [] { Call(&GuiHandlerFail::OnShare); }, "share", 48.0f);
    ThemedButton(
        ui, "WatchButton", card, Top, {0.0f, 1020.0f}, {620.0f, 110.0f}, "WATCH THE GAME",
        [] { Call(&GuiHandlerFail::OnWatch); }, "watch", 46.0f);
    UiText* status = ThemedText(ui, "FailShareStatus", card, Top, {0.0f, 1135.0f}, {800.0f, 70.0f}, "", 26.0f,
                                TintRole::Muted);
    status->checkBoxGlyphs = false;  // paths have slashes
    fail->AddComponent<GuiHandlerFail>()->shareStatusText = status;
}

// The frame the tutorial fills: a title, a text and a row for its buttons ("TutorialButtons").
void BuildTutorialOverlay(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.tutorial = ScreenPanel(ui, "TutorialOverlay", root, TutorialOrder, {-140.0f, 0.0f});
    GameObject* card =
        ThemedCard(ui, "TutorialCard", set.tutorial->gameObject(), Top, {0.0f, 420.0f}, {980.0f, 330.0f});
    ThemedText(ui, "TutorialTitle", card, Top, {0.0f, 55.0f}, {920.0f, 70.0f}, "", 54.0f, TintRole::Title);
    ThemedText(ui, "TutorialText", card, Top, {0.0f, 150.0f}, {920.0f, 120.0f}, "", 40.0f, TintRole::Text);
    ui.Stretch("TutorialButtons", card, {0.0f, 1.0f}, {1.0f, 1.0f}, {30.0f, -100.0f}, {-30.0f, -10.0f});
}

}  // namespace

void BuildPlayScreens(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    BuildPause(ui, root, set);
    BuildHud(ui, root, set);
    BuildFail(ui, root, set);
    BuildScoreCardLayout(ui, root, set);
    BuildTutorialOverlay(ui, root, set);
}

}  // namespace hr
