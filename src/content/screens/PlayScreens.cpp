// The in-game screens: HUD, pause, game over and the tutorial overlay frame.
#include "content/screens/Screens.h"

#include "gui/BombAnnouncer.h"
#include "gui/GuiHandlerFail.h"
#include "gui/GuiHandlerHUD.h"
#include "gui/GuiHandlerPause.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/OptionsCheckBox.h"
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
    (H::Instance->*op)();
}

void BuildHud(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.hud = ScreenPanel(ui, "HudScreen", root, HudOrder, {0.0f, -90.0f});
    GameObject* hud = set.hud->gameObject();
    // The middle and the bottom stay free: the board and the production line show there.
    // One row along the top: best score, running score, pause; equal margins at both edges.
    GameObject* score = ThemedCard(ui, "ScoreCard", hud, Top, {0.0f, 130.0f}, {440.0f, 180.0f});
    ThemedText(ui, "ScoreCaption", score, Top, {0.0f, 40.0f}, {420.0f, 44.0f}, "SCORE", 36.0f,
               TintRole::Muted);
    ThemedText(ui, "CurrentScore", score, Top, {0.0f, 115.0f}, {420.0f, 110.0f}, "0", 96.0f, TintRole::Text);
    GameObject* best = ThemedCard(ui, "BestCard", hud, {0.0f, 0.0f}, {175.0f, 130.0f}, {250.0f, 180.0f});
    ThemedText(ui, "BestCaption", best, Top, {0.0f, 40.0f}, {230.0f, 44.0f}, "BEST", 36.0f, TintRole::Muted);
    ThemedText(ui, "HighScore", best, Top, {0.0f, 115.0f}, {230.0f, 80.0f}, "0", 60.0f, TintRole::Text);
    set.pauseButton = ThemedButton(
        ui, "PauseButton", hud, {1.0f, 0.0f}, {-125.0f, 130.0f}, {160.0f, 160.0f}, "II",
        [] { Call(&GuiHandlerHUD::OnPause); }, "pause", 64.0f);
    // Shown by the undo manager while a step back is offered.
    ThemedButton(
        ui, "UndoButton", hud, {1.0f, 0.0f}, {-125.0f, 300.0f}, {160.0f, 110.0f}, "UNDO",
        [] { UndoManager::Instance->Undo(); }, "undo", 40.0f)
        ->gameObject()
        ->SetActive(false);
    UiText* caption = ThemedText(ui, "GameCaption", hud, Top, {0.0f, 262.0f}, {700.0f, 50.0f}, "", 36.0f,
                                 TintRole::Title, TextAlign::Center, true);
    hud->AddComponent<GuiHandlerHUD>()->captionText = caption;
    // An earned bomb is announced on a ribbon like the new best's, under the caption.
    GameObject* banner =
        ThemedCard(ui, "BombBanner", hud, Top, {0.0f, 370.0f}, {560.0f, 100.0f}, TintRole::Accent, false);
    ThemedText(ui, "BombBannerText", banner, Center, {0.0f, 0.0f}, {540.0f, 90.0f}, BombAnnouncer::BannerText,
               60.0f, TintRole::OnAccent);
    hud->AddComponent<BombAnnouncer>()->banner = banner;
}

void BuildPause(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.pause = ScreenPanel(ui, "PauseScreen", root, PauseOrder, {0.0f, 90.0f});
    GameObject* pause = set.pause->gameObject();
    ThemedDim(ui, "PauseDim", pause);
    GameObject* card = ThemedCard(ui, "PauseCard", pause, Center, {0.0f, 80.0f}, {760.0f, 1000.0f});
    ThemedText(ui, "PauseHeading", card, Top, {0.0f, 110.0f}, {700.0f, 120.0f}, "PAUSED", 96.0f,
               TintRole::Title);
    ThemedButton(
        ui, "ResumeButton", card, Top, {0.0f, 270.0f}, {560.0f, 130.0f}, "RESUME",
        [] { Call(&GuiHandlerPause::OnResume); }, "resume", 60.0f);
    // A new game and quitting throw the running game away, so both ask first. Not "REPLAY": that read
    // as watching the game again, which WATCH does.
    set.pauseReplayButton = ThemedButton(ui, "PauseReplayButton", card, Top, {0.0f, 420.0f}, {560.0f, 130.0f},
                                         "NEW GAME", [] { Call(&GuiHandlerPause::OnAskReplay); });
    set.pauseQuitButton = ThemedButton(ui, "PauseQuitButton", card, Top, {0.0f, 570.0f}, {560.0f, 130.0f},
                                       "QUIT", [] { Call(&GuiHandlerPause::OnAskQuit); });
    set.soundBoxes[1] =
        OptionRow(ui, "PauseSound", card, 730.0f, "SOUND", static_cast<int>(Option::Sound), 760.0f, "");
    set.musicBoxes[1] =
        OptionRow(ui, "PauseMusic", card, 850.0f, "MUSIC", static_cast<int>(Option::Music), 760.0f, "");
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

// The yes-or-no question, over every other screen.
void BuildQuestion(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.question = ScreenPanel(ui, "QuestionScreen", root, QuestionOrder, {0.0f, 60.0f});
    GameObject* screen = set.question->gameObject();
    ThemedDim(ui, "QuestionDim", screen);
    GameObject* card = ThemedCard(ui, "QuestionCard", screen, Center, {0.0f, 0.0f}, {820.0f, 560.0f});
    UiText* question = ThemedText(ui, "QuestionText", card, Top, {0.0f, 110.0f}, {760.0f, 100.0f}, "", 68.0f,
                                  TintRole::Title);
    UiText* detail = ThemedText(ui, "QuestionDetail", card, Top, {0.0f, 225.0f}, {760.0f, 60.0f}, "", 40.0f,
                                TintRole::Text);
    set.questionNoButton = ThemedButton(
        ui, "QuestionNo", card, Top, {-190.0f, 420.0f}, {320.0f, 130.0f}, "NO",
        [] { Call(&GuiHandlerQuestion::OnNo); }, "", 60.0f);
    set.questionYesButton = ThemedButton(
        ui, "QuestionYes", card, Top, {190.0f, 420.0f}, {320.0f, 130.0f}, "YES",
        [] { Call(&GuiHandlerQuestion::OnYes); }, "", 60.0f);
    auto* handler = screen->AddComponent<GuiHandlerQuestion>();
    handler->panel = set.question;
    handler->questionText = question;
    handler->detailText = detail;
}

// Game over leaves the city in view: a card over the bottom of the screen, where the production line
// stood, and no dim. The game is paused, so the board takes no presses but the camera still turns.
void BuildFail(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.fail = ScreenPanel(ui, "FailScreen", root, FailOrder, {0.0f, 160.0f});
    GameObject* fail = set.fail->gameObject();
    GameObject* card = ThemedCard(ui, "FailCard", fail, Bottom, {0.0f, -355.0f}, {980.0f, 650.0f});
    UiText* heading = ThemedText(ui, "FailHeading", card, Top, {0.0f, 70.0f}, {900.0f, 100.0f}, "GAME OVER",
                                 84.0f, TintRole::Title);
    GameObject* ribbon =
        ThemedCard(ui, "NewBestRibbon", card, Top, {0.0f, -20.0f}, {520.0f, 90.0f}, TintRole::Accent, false);
    ThemedText(ui, "NewBestText", ribbon, Center, {0.0f, 0.0f}, {500.0f, 80.0f}, "NEW BEST!", 56.0f,
               TintRole::OnAccent);
    ribbon->SetActive(false);
    // Why it ended: a player who has not read the rules sees the game stop by itself.
    ThemedText(ui, "FailReason", card, Top, {0.0f, 140.0f}, {900.0f, 50.0f}, GuiHandlerFail::ReasonText,
               40.0f, TintRole::Text);
    ThemedText(ui, "FailScoreCaption", card, Top, {-230.0f, 210.0f}, {420.0f, 44.0f}, "SCORE", 36.0f,
               TintRole::Muted);
    ThemedText(ui, "FailScore", card, Top, {-230.0f, 285.0f}, {420.0f, 100.0f}, "0", 96.0f, TintRole::Text);
    ThemedText(ui, "FailBestCaption", card, Top, {230.0f, 210.0f}, {420.0f, 44.0f}, "BEST", 36.0f,
               TintRole::Muted);
    ThemedText(ui, "FailHighScore", card, Top, {230.0f, 285.0f}, {420.0f, 100.0f}, "0", 76.0f,
               TintRole::Text);
    set.failReplayButton = ThemedButton(
        ui, "FailReplayButton", card, Top, {0.0f, 415.0f}, {560.0f, 120.0f}, "PLAY AGAIN",
        [] { Call(&GuiHandlerFail::OnReplay); }, "", 56.0f);
    set.failQuitButton = ThemedButton(
        ui, "FailQuitButton", card, Top, {-310.0f, 535.0f}, {270.0f, 90.0f}, "QUIT",
        [] { Call(&GuiHandlerFail::OnQuit); }, "", 40.0f);
    ThemedButton(
        ui, "ShareButton", card, Top, {310.0f, 535.0f}, {270.0f, 90.0f}, "SHARE",
        [] { Call(&GuiHandlerFail::OnShare); }, "share", 40.0f);
    ThemedButton(
        ui, "WatchButton", card, Top, {0.0f, 535.0f}, {290.0f, 90.0f}, "WATCH",
        [] { Call(&GuiHandlerFail::OnWatch); }, "watch", 40.0f);
    // Where the score card went.
    UiText* status = ThemedText(ui, "FailShareStatus", card, Top, {0.0f, 612.0f}, {940.0f, 44.0f}, "", 26.0f,
                                TintRole::Muted);
    status->checkBoxGlyphs = false;  // paths have slashes
    // In landscape the card stands in the corner right of and below the board, so the whole city shows.
    PlaceInLandscape(fail->AddComponent<LandscapeLayout>(), fail, "FailCard", {1.0f, 1.0f},
                     {-500.0f, -340.0f});
    auto* handler = fail->AddComponent<GuiHandlerFail>();
    handler->headingText = heading;
    handler->newBestRibbon = ribbon;
    handler->shareStatusText = status;
}

// The frame the tutorial fills: a title, a text and a row for its buttons ("TutorialButtons").
void BuildTutorialOverlay(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.tutorial = ScreenPanel(ui, "TutorialOverlay", root, TutorialOrder, {-140.0f, 0.0f});
    GameObject* card =
        ThemedCard(ui, "TutorialCard", set.tutorial->gameObject(), Top, {0.0f, 420.0f}, {980.0f, 330.0f});
    ThemedText(ui, "TutorialTitle", card, Top, {0.0f, 55.0f}, {920.0f, 70.0f}, "", 54.0f, TintRole::Title);
    ThemedText(ui, "TutorialText", card, Top, {0.0f, 150.0f}, {920.0f, 120.0f}, "", 40.0f, TintRole::Text);
    ui.Stretch("TutorialButtons", card, {0.0f, 1.0f}, {1.0f, 1.0f}, {30.0f, -100.0f}, {-30.0f, -10.0f});
    // In landscape a tall card in the band left of the board: over the board its text was too small
    // to read and it hid the top rows. The slides add their texts to this layout.
    PlaceInLandscape(set.tutorial->gameObject()->AddComponent<LandscapeLayout>(), set.tutorial->gameObject(),
                     "TutorialCard", {0.0f, 0.5f}, {410.0f, -120.0f}, {760.0f, 1040.0f});
}

}  // namespace

void BuildPlayScreens(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    BuildPause(ui, root, set);
    BuildHud(ui, root, set);
    BuildFail(ui, root, set);
    BuildScoreCardLayout(ui, root, set);
    BuildTutorialOverlay(ui, root, set);
    BuildQuestion(ui, root, set);
}

}  // namespace hr
