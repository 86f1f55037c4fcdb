// The screen flow played through the buttons of the real screens: which presses are taken, the trigger
// fired, the screens shown, and what the game's managers show behind them.
#include <gtest/gtest.h>

#include <functional>

#include "GuiTestScene.h"
#include "content/screens/LeaderboardScreen.h"
#include "content/screens/StatisticsScreen.h"
#include "gui/GuiHandlerHUD.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/GuiHandlerStart.h"
#include "input/ScreenResolution.h"
#include "platform/Log.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiEventSystem.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "tutorial/TutorialSetup.h"

using namespace hr;
using hr::test::GuiTestScene;

namespace {

struct Step {
    const char* button;  // "" for a step that is not a press
    bool taken;
    const char* screen;
    const char* state;
    bool paused;
};

void Play(GuiTestScene& gui, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("button ") + s.button);
        if (*s.button) {
            EXPECT_EQ(gui.Press(s.button), s.taken);
        }
        EXPECT_EQ(gui.Screen(), s.screen);
        EXPECT_EQ(gui.State(), s.state);
        EXPECT_EQ(GameState::Instance->Pause, s.paused);
    }
}

TEST(ScreenFlow, OpensOnTheTitle) {
    GuiTestScene gui;
    EXPECT_EQ(gui.Screen(), "ReturnToTitel");
    EXPECT_TRUE(gui.Shown("TitleScreen"));
    EXPECT_TRUE(gui.Shown("TitleStart"));
    EXPECT_FALSE(gui.Shown("HudScreen"));
    EXPECT_FALSE(gui.Shown("OptionsPane"));
    EXPECT_EQ(ScriptHooks::Line("theme", "?"), "BRIGHT DAY");
    EXPECT_EQ(ScriptHooks::Line("mode", "?"), "Standard");
}

TEST(ScreenFlow, TitleOptionsAndCredits) {
    GuiTestScene gui;
    Play(gui, {
                  {"pause", false, "ReturnToTitel", "Title", true},  // not on this screen
                  {"options", true, "OpenMenue", "Options", true},
                  {"options", true, "OpenMenue", "Title", true},
                  {"options", true, "OpenMenue", "Options", true},
                  {"start", true, "OpenMenue", "Title", true},  // start only closes the options
                  {"credits", true, "OpenCredits", "Credits", true},
                  {"options", false, "OpenCredits", "Credits", true},  // covered by the credits
                  {"start", false, "OpenCredits", "Credits", true},    // and START lies under them
                  {"credits-back", true, "CloseCredits", "Title", true},
              });
    EXPECT_FALSE(GuiHandlerStart::Instance->OptionsShown());
    EXPECT_FALSE(GuiHandlerStart::Instance->CreditsShown());
}

TEST(ScreenFlow, GamePauseReplayQuitAndGameOver) {
    GuiTestScene gui;
    HighScoreManager* score = HighScoreManager::Instance;
    Play(gui, {
                  {"start", true, "StartGame", "Hud", false},
                  {"start", false, "StartGame", "Hud", false},
                  {"pause", true, "PauseGame", "Pause", true},
                  {"pause", true, "StartGame", "Hud", false},  // the pause button toggles
                  {"pause", true, "PauseGame", "Pause", true},
                  {"resume", true, "StartGame", "Hud", false},
                  {"pause", true, "PauseGame", "Pause", true},
              });
    EXPECT_EQ(gui.BoardResets(), 0);
    score->SetYourCurrentPoints(120);
    Play(gui, {{"replay", true, "StartGame", "Hud", false}, {"pause", true, "PauseGame", "Pause", true}});
    EXPECT_EQ(score->GetCurrentPoints(), 0);
    score->SetYourCurrentPoints(80);
    Play(gui, {{"quit", true, "ReturnToTitel", "Title", true}});
    EXPECT_EQ(score->GetCurrentPoints(), 0);
    // The first game kept the board; replay resets it, and so does quitting, so the title shows a
    // fresh board, which the next game opens on as it stands.
    EXPECT_EQ(gui.BoardResets(), 2);
    Play(gui, {{"start", true, "StartGame", "Hud", false}});
    EXPECT_EQ(gui.BoardResets(), 2);
    EXPECT_TRUE(test_support::ProductionLineShown());

    GuiHandlerHUD::Instance->OnGameOver();
    gui.Settle();
    Play(gui, {{"", true, "Fail", "Fail", true},
               {"pause", false, "Fail", "Fail", true},
               {"replay", true, "StartGame", "Hud", false}});
    GuiHandlerHUD::Instance->OnGameOver();
    gui.Settle();
    Play(gui, {{"quit", true, "ReturnToTitel", "Title", true}});
}

// START says what it will do: carry a saved game on, or open a new one once that game is given up.
TEST(ScreenFlow, StartReadsContinueWhileASavedGameWaits) {
    {
        GuiTestScene gui;
        SettingsStore::Instance()->SetInt(PersistenceManager::ValidKey, 1);
        gui.scene.CreateObject("PersistenceManager")->AddComponent<PersistenceManager>();
        gui.Frames(1);
        GameObject* labelObject = gui.scene.FindObject("StartButtonLabel");
        ASSERT_NE(labelObject, nullptr);
        UiText* label = labelObject->GetComponent<UiText>();
        EXPECT_EQ(label->text, GuiHandlerStart::ContinueText);
        Play(gui, {{"start", true, "StartGame", "Hud", false},
                   {"pause", true, "PauseGame", "Pause", true},
                   {"quit", true, "ReturnToTitel", "Title", true}});
        gui.Frames(1);
        EXPECT_EQ(label->text, GuiHandlerStart::StartText);
        // Quitting put a fresh board behind the title; the next game opens on it without a reset.
        int resets = gui.BoardResets();
        Play(gui, {{"start", true, "StartGame", "Hud", false}});
        EXPECT_EQ(gui.BoardResets(), resets);
    }
    SettingsStore::Instance()->DeleteAll();
}

TEST(ScreenFlow, GameOverClosesTheSessionBeforeTheScoreAndTheScreen) {
    // A daily city keeps its own best per day: it never reaches the high score (or the leaderboard).
    for (const char* button : {"start", "daily"}) {
        SCOPED_TRACE(button);
        bool daily = std::string(button) == "daily";
        GuiTestScene gui;
        gui.Press(button);
        gui.Settle();
        GameState::Instance->OnApplicationPause(true);  // a saved game to give up
        ASSERT_TRUE(PersistenceManager::Instance->HasValidSavedGame());
        ASSERT_TRUE(test_support::ProductionLineShown());
        HighScoreManager::Instance->SetYourCurrentPoints(500);
        gui.audio->heard.clear();
        GuiHandlerHUD::Instance->OnGameOver();
        // The line goes and the session closes (the saved game given up, the music back to its start)
        // before the game-over sound; the screen's transition comes last.
        EXPECT_FALSE(test_support::ProductionLineShown());
        EXPECT_FALSE(PersistenceManager::Instance->HasValidSavedGame());
        EXPECT_EQ(gui.audio->heard, (std::vector<std::string>{"music reset", "fail", "transition"}));
        EXPECT_TRUE(GameState::Instance->Pause);
        EXPECT_FALSE(GameState::Instance->HasGameStateToPersist());
        EXPECT_EQ(GameState::Instance->Daily, daily);
        // The best is judged before it is stored, so the screen still calls it one.
        gui.Settle();
        EXPECT_EQ(gui.scene.FindObject("FailHeading")->GetComponent<UiText>()->text, "WHAT A CITY!");
        EXPECT_EQ(HighScoreManager::Instance->GetHighScore(), daily ? 0 : 500);
        EXPECT_EQ(DailyCity::Instance->BestOf(DailyCity::Instance->Date()), daily ? 500 : 0);
    }
}

TEST(ScreenFlow, TitleButtonsWaitForTheFirstGrowthButCreditsDoNot) {
    GuiTestScene gui(false);
    ASSERT_FALSE(GameState::Instance->hasFinishedInitialSetup) << "the board is still growing";
    // The title fades in while the board grows.
    int frames = 0;
    for (; frames < 120 && !ScriptHooks::PressButton("start"); ++frames) gui.Frames(1);
    ASSERT_FALSE(GameState::Instance->hasFinishedInitialSetup) << frames << " " << gui.State();
    gui.Frames(1);
    for (const char* button : {"options", "tutorial", "daily"}) {
        EXPECT_TRUE(ScriptHooks::PressButton(button)) << button;
        gui.Frames(1);
    }
    EXPECT_FALSE(GameState::Instance->hasFinishedInitialSetup);
    EXPECT_EQ(gui.Screen(), "ReturnToTitel");
    EXPECT_TRUE(GameState::Instance->Pause);
    EXPECT_FALSE(TutorialManager::Instance->IsRunning());
    EXPECT_FALSE(GuiHandlerStart::Instance->OptionsShown());
    EXPECT_TRUE(gui.Press("credits"));
    EXPECT_EQ(gui.Screen(), "OpenCredits");
}

TEST(ScreenFlow, OnlyTheLastOfTwoQuickTriggersTakesEffect) {
    GuiTestScene gui;
    gui.Press("start");
    GUIBackbone::Instance->ShowPause();
    GUIBackbone::Instance->ShowFail();
    gui.Settle();
    EXPECT_EQ(gui.State(), "Fail");
    EXPECT_TRUE(gui.Shown("FailScreen"));
    EXPECT_FALSE(gui.Shown("PauseScreen"));
}

// NEXT in a tutorial turns the overlay's page; the level's end of transition comes once the page has
// turned and the board stands.
TEST(ScreenFlow, TutorialPageTurnShowsTheNextSlideAtItsEnd) {
    GuiTestScene gui(true, false);
    TutorialManager* tutorial = TutorialManager::Instance;
    ASSERT_TRUE(gui.Press("tutorial"));
    ASSERT_TRUE(tutorial->IsRunning());
    EXPECT_TRUE(gui.Shown("TutorialOverlay"));
    EXPECT_TRUE(gui.Shown("HudScreen"));
    auto slideShown = [tutorial](int level) {
        return tutorial->tutorialSetups[level]->guiSlide->ActiveSelf();
    };
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        tutorial->OnNext();
        gui.Frames(4);
        EXPECT_EQ(tutorial->current, level);
        EXPECT_TRUE(gui.scene.FindObject("TutorialOverlay")->GetComponent<UiPanel>()->IsTransitioning());
        EXPECT_TRUE(TutorialManager::IsTransitioning);
        // The level's slide waits for the end of the page turn.
        EXPECT_FALSE(slideShown(level));
        EXPECT_TRUE(slideShown(level - 1));
        gui.Settle();
        EXPECT_TRUE(slideShown(level));
        EXPECT_FALSE(slideShown(level - 1));
        EXPECT_FALSE(TutorialManager::IsTransitioning);
        EXPECT_TRUE(gui.Shown("TutorialOverlay"));
        // The overlay came back with the next slide once the board stood.
        EXPECT_EQ(gui.Screen(), "TutOpen");
    }
}

TEST(ScreenFlow, OptionBoxesShowAndStoreTheirOptions) {
    struct Case {
        const char* button;
        const char* label;
        const char* key;
        bool initially;
        const char* optionsOn;  // the state block's options line once toggled
    };
    const Case cases[] = {
        {"double-tap", "DoubleTapCheckBoxLabel", GameState::DoubleTapKey, false,
         "sound 1 music 1 doubletap 1 undo 0 preview 1 rumble 1 focuspause 1"},
        {"undo-option", "UndoCheckBoxLabel", GameState::UndoKey, false,
         "sound 1 music 1 doubletap 0 undo 1 preview 1 rumble 1 focuspause 1"},
        {"preview-option", "PreviewCheckBoxLabel", GameState::PreviewKey, true,
         "sound 1 music 1 doubletap 0 undo 0 preview 0 rumble 1 focuspause 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GuiTestScene gui;
        gui.Press("options");
        UiText* label = gui.scene.FindObject(c.label)->GetComponent<UiText>();
        EXPECT_EQ(label->text, c.initially ? ";" : "/");
        EXPECT_EQ(ScriptHooks::Line("options", "?"),
                  "sound 1 music 1 doubletap 0 undo 0 preview 1 rumble 1 focuspause 1");
        EXPECT_TRUE(gui.Press(c.button));
        EXPECT_EQ(label->text, c.initially ? "/" : ";");
        EXPECT_EQ(SettingsStore::Instance()->GetInt(c.key), c.initially ? 0 : 1);
        EXPECT_EQ(ScriptHooks::Line("options", "?"), c.optionsOn);
        // Closed again, the pane's boxes take no presses.
        gui.Press("options");
        EXPECT_FALSE(gui.Press(c.button));
        EXPECT_EQ(ScriptHooks::Line("options", "?"), c.optionsOn);
    }
}

// One press of Esc, held for a frame, then the screens settle.
void PressEscape(GuiTestScene& gui) {
    Input::SetKey(Key::Escape, true);
    gui.Frames(1);
    Input::SetKey(Key::Escape, false);
    gui.Settle();
}

TEST(ScreenFlow, EscapePausesResumesAndClosesTitlePanes) {
    GuiTestScene gui;
    auto esc = [&] { PressEscape(gui); };
    gui.Press("options");
    esc();
    EXPECT_EQ(gui.State(), "Title");
    gui.Press("credits");
    esc();
    EXPECT_EQ(gui.State(), "Title");
    gui.Press("start");
    esc();
    EXPECT_EQ(gui.State(), "Pause");
    esc();
    EXPECT_EQ(gui.State(), "Hud");
    EXPECT_FALSE(GameState::Instance->Pause);
    GuiHandlerHUD::Instance->OnGameOver();
    gui.Settle();
    esc();
    EXPECT_EQ(gui.State(), "Title");
    // On the bare title Esc asks first; Esc again answers no, and only a yes quits.
    LogCapture log;
    esc();
    ASSERT_NE(GuiHandlerQuestion::Instance, nullptr);
    EXPECT_EQ(GuiHandlerQuestion::Instance->QuestionName(), GuiHandlerQuestion::QuitAppQuestion);
    EXPECT_EQ(ScriptHooks::Line("screen", ""), GuiHandlerQuestion::QuitAppQuestion);
    esc();
    EXPECT_FALSE(GuiHandlerQuestion::Instance->IsAsking());
    EXPECT_FALSE(log.Contains("Quit"));
    esc();
    GuiHandlerQuestion::Instance->OnYes();
    EXPECT_TRUE(log.Contains("Quit"));
}

// The leaderboard and statistics panels lie over the title: Esc closes them, as BACK does, and must not
// ask to quit behind them.
TEST(ScreenFlow, EscapeClosesLeaderboardAndStatisticsWithoutAskingToQuit) {
    GuiTestScene gui;
    auto esc = [&] { PressEscape(gui); };
    // Each opens its panel and hands back whether it is shown.
    const std::vector<std::function<std::function<bool()>()>> panels = {
        [&] {
            LeaderboardScreen* screen = LeaderboardScreen::Open(gui.scene, {});
            return std::function<bool()>([screen] { return screen->IsShown(); });
        },
        [&] {
            StatisticsScreen* screen = StatisticsScreen::Open(gui.scene, {});
            return std::function<bool()>([screen] { return screen->IsShown(); });
        },
    };
    // Twice: the second opening reuses the panel built the first time.
    for (int round = 0; round < 2; ++round) {
        for (const auto& open : panels) {
            std::function<bool()> shown = open();
            gui.Frames(60);  // its fade in; this scene has no settle check for it
            ASSERT_TRUE(shown());
            esc();
            EXPECT_FALSE(shown());
            ASSERT_NE(GuiHandlerQuestion::Instance, nullptr);
            EXPECT_FALSE(GuiHandlerQuestion::Instance->IsAsking());
            EXPECT_EQ(gui.State(), "Title");
        }
    }
    // With the panels closed, Esc on the bare title asks again.
    esc();
    EXPECT_EQ(GuiHandlerQuestion::Instance->QuestionName(), GuiHandlerQuestion::QuitAppQuestion);
}

// QUIT on the title asks as Esc there does; only a yes quits.
TEST(ScreenFlow, TitleQuitAsksBeforeQuitting) {
    GuiTestScene gui;
    LogCapture log;
    UiButton* quit = gui.scene.FindObject("QuitGameButton")->GetComponent<UiButton>();
    ASSERT_TRUE(UiEventSystem::PressFromScript(quit));
    gui.Settle();
    ASSERT_TRUE(GuiHandlerQuestion::Instance->IsAsking());
    EXPECT_EQ(ScriptHooks::Line("screen", ""), GuiHandlerQuestion::QuitAppQuestion);
    GuiHandlerQuestion::Instance->OnNo();
    gui.Settle();
    EXPECT_EQ(gui.State(), "Title");
    EXPECT_FALSE(log.Contains("Quit"));
    ASSERT_TRUE(UiEventSystem::PressFromScript(quit));
    GuiHandlerQuestion::Instance->OnYes();
    EXPECT_TRUE(log.Contains("Quit"));
}

// QUIT on the pause screen asks before the running game is thrown away: no keeps it paused, yes
// closes it and shows the title. The script's `quit-no` and `quit` answer for the player.
TEST(ScreenFlow, PauseQuitAsksBeforeThrowingTheGameAway) {
    GuiTestScene gui;
    gui.Press("start");
    gui.Press("pause");
    gui.Press("quit-no");
    EXPECT_EQ(gui.State(), "Pause");
    EXPECT_TRUE(GameState::Instance->Pause);
    EXPECT_FALSE(GuiHandlerQuestion::Instance->IsAsking());

    UiEventSystem::PressFromScript(gui.scene.FindObject("PauseQuitButton")->GetComponent<UiButton>());
    gui.Settle();
    EXPECT_EQ(gui.State(), "Pause");
    EXPECT_EQ(ScriptHooks::Line("screen", ""), GuiHandlerQuestion::QuitGameQuestion);

    gui.Press("quit");
    EXPECT_EQ(gui.State(), "Title");
    EXPECT_FALSE(GuiHandlerQuestion::Instance->IsAsking());
}

// NEW GAME (`replay`) asks the same: no keeps the running game (its board is not reset), yes starts a new
// one.
TEST(ScreenFlow, PauseReplayAsksBeforeThrowingTheGameAway) {
    GuiTestScene gui;
    gui.Press("start");
    gui.Press("pause");
    UiButton* replay = gui.scene.FindObject("PauseReplayButton")->GetComponent<UiButton>();
    UiEventSystem::PressFromScript(replay);
    gui.Settle();
    EXPECT_EQ(gui.State(), "Pause");
    EXPECT_EQ(ScriptHooks::Line("screen", ""), GuiHandlerQuestion::ReplayGameQuestion);
    GuiHandlerQuestion::Instance->OnNo();
    gui.Settle();
    EXPECT_EQ(gui.State(), "Pause");
    EXPECT_EQ(gui.BoardResets(), 0);

    UiEventSystem::PressFromScript(replay);
    GuiHandlerQuestion::Instance->OnYes();
    gui.Settle();
    EXPECT_EQ(gui.State(), "Hud");
    EXPECT_EQ(gui.BoardResets(), 1);
    EXPECT_FALSE(GuiHandlerQuestion::Instance->IsAsking());
}

TEST(ScreenFlow, HudAndPauseMoveDownBelowACutOutOnce) {
    Input::SetScreenSize(1080, 2340);
    GuiTestScene gui;
    Input::SetScreenSize(1080, 2340);
    GameObject* cam = gui.scene.CreateObject("Screen");
    gui.scene.BeginBuild();
    auto* screen = cam->AddComponent<ScreenResolution>();
    screen->simulateCutouts = true;
    gui.scene.EndBuild();
    ASSERT_FLOAT_EQ(screen->GetHudDownShift(), 78.0f);
    UiRect* hud = gui.scene.FindObject("HudScreen")->GetComponent<UiRect>();
    UiRect* pause = gui.scene.FindObject("PauseScreen")->GetComponent<UiRect>();
    gui.Press("start");
    gui.Press("pause");
    gui.Press("resume");
    gui.Press("pause");
    EXPECT_FLOAT_EQ(hud->offsetMin.y, 78.0f);
    EXPECT_FLOAT_EQ(hud->offsetMax.y, 78.0f);
    EXPECT_FLOAT_EQ(pause->offsetMin.y, 78.0f);
    EXPECT_FLOAT_EQ(hud->offsetMin.x, 0.0f);
}

}  // namespace

namespace {

// Both title panes pressed before either has appeared: the flags follow what the screens show.
TEST(ScreenFlow, OptionsAndCreditsPressedTogetherStayInStep) {
    struct Case {
        const char* first;
        const char* second;
        const char* state;
        const char* close;  // START lies under the credits, which have their own button
    };
    const Case cases[] = {{"options", "credits", "Credits", "credits-back"},
                          {"credits", "options", "Options", "start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        GuiTestScene gui;
        EXPECT_TRUE(ScriptHooks::PressButton(c.first));
        EXPECT_TRUE(ScriptHooks::PressButton(c.second));
        gui.Settle();
        EXPECT_EQ(gui.State(), c.state);
        // Closing what is open leads back to the title, and the next start opens a game.
        gui.Press(c.close);
        EXPECT_EQ(gui.State(), "Title");
        gui.Press("start");
        EXPECT_EQ(gui.State(), "Hud");
    }
}

}  // namespace

namespace {

TEST(ScreenFlow, ResumingATutorialLevelBringsItsOverlayBack) {
    GuiTestScene gui;
    GameState::Instance->StartNextTutorialLevel();
    GUIBackbone::Instance->ShowTutorial();
    gui.Settle();
    ASSERT_TRUE(gui.Shown("TutorialOverlay"));
    gui.Press("pause");
    EXPECT_EQ(gui.State(), "Pause");
    gui.Press("resume");
    EXPECT_EQ(gui.State(), "Hud");
    EXPECT_TRUE(gui.Shown("TutorialOverlay"));
    // A standard game's HUD has no overlay.
    GameState::Instance->CloseTutorialSession();
    GameState::Instance->StartNewGame();
    gui.Settle();
    EXPECT_EQ(gui.State(), "Hud");
    EXPECT_FALSE(gui.Shown("TutorialOverlay"));
}

}  // namespace

namespace {

// On a wide landscape screen the title's buttons and theme chooser leave the middle, where the
// board stands; turned back to portrait they return to their places.
TEST(ScreenFlow, WideTitleKeepsItsButtonsBesideTheBoard) {
    GuiTestScene gui;
    const char* parts[] = {"StartButton",    "DailyButton",    "OptionsButton",     "StatisticsButton",
                           "TutorialButton", "CreditsButton",  "LeaderboardButton", "ThemeChooser",
                           "ThemeCaption",   "DailyStatusCard"};
    auto rect = [&gui](const char* name) {
        GameObject* o = gui.scene.FindObject(name);
        return o ? o->GetComponent<UiRect>()->Resolve() : ScreenRect{};
    };
    std::vector<glm::vec2> portrait;
    for (const char* name : parts) portrait.push_back(rect(name).Center());

    Input::SetScreenSize(1920, 1080);
    gui.Frames(1);
    // The board, fitted to the height, takes about the middle 52 % of the width.
    const float boardLeft = 1920.0f * 0.24f, boardRight = 1920.0f * 0.76f;
    for (const char* name : parts) {
        ScreenRect r = rect(name);
        ASSERT_GT(r.Size().x, 0.0f) << name;
        EXPECT_TRUE(r.max.x <= boardLeft || r.min.x >= boardRight) << name;
        EXPECT_TRUE(r.min.y >= 0.0f && r.max.y <= 1080.0f) << name;
    }
    Input::SetScreenSize(1080, 1920);
    gui.Frames(1);
    for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_NEAR(rect(parts[i]).Center().x, portrait[i].x, 0.5f) << parts[i];
        EXPECT_NEAR(rect(parts[i]).Center().y, portrait[i].y, 0.5f) << parts[i];
    }
}

}  // namespace

namespace {

// An earned bomb is announced once, in play, and the ribbon goes again by itself.
TEST(ScreenFlow, AnEarnedBombIsAnnouncedInPlay) {
    GuiTestScene gui;
    BuildingGenerator* generator = BuildingGenerator::Instance;
    Play(gui, {{"start", true, "StartGame", "Hud", false}});
    GameObject* banner = gui.scene.FindObject("BombBanner");
    ASSERT_NE(banner, nullptr);
    gui.Frames(2);
    EXPECT_FALSE(banner->ActiveSelf());
    generator->DoCreateBomb = true;
    gui.Frames(1);
    EXPECT_TRUE(banner->ActiveSelf());
    gui.Frames(60);
    EXPECT_TRUE(banner->ActiveSelf()) << "long enough to read";
    gui.Frames(120);
    EXPECT_FALSE(banner->ActiveSelf());
    // The bomb stays owed until it is made: no second ribbon for the same one.
    gui.Frames(30);
    EXPECT_FALSE(banner->ActiveSelf());
    generator->DoCreateBomb = false;
    gui.Frames(1);
    generator->DoCreateBomb = true;
    gui.Frames(1);
    EXPECT_TRUE(banner->ActiveSelf()) << "the next bomb earned";
}

// A touch screen's title offers no key hint and no QUIT (a phone leaves an app through the system);
// the desktop's offers both.
TEST(ScreenFlow, TheTitleOffersKeysAndQuitOnlyWithoutATouchScreen) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch screen" : "desktop");
        GuiTestScene gui(true, true, touch);
        EXPECT_EQ(gui.scene.FindObject("ControlsHintCard") != nullptr, !touch);
        EXPECT_EQ(gui.scene.FindObject("QuitGameButton") != nullptr, !touch);
    }
}

}  // namespace
