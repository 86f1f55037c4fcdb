// The title screen with its theme chooser, the start button, the options pane and the credits.
#include "content/screens/Screens.h"

#include "content/screens/StatisticsScreen.h"
#include "gui/GUIBackbone.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/GuiHandlerStart.h"
#include "gui/OptionsCheckBox.h"
#include "gui/ThemeSwapper.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"
#include "records/LeaderBoards.h"
#include "records/PlayStatistics.h"

namespace hr {
namespace {

// Builds the title side of the game: the title panel, the options pane, the credits and a separate
// panel for the start button. The panels and the buttons needed elsewhere are stored in the
// ScreenSet, and presses go to the start handler, the theme swapper or the statistics screen if
// these exist at that moment. Everything is first laid out for portrait. The landscape placements
// come last because they look the finished parts up by name.
const glm::vec2 Top{0.5f, 0.0f};
const glm::vec2 Bottom{0.5f, 1.0f};
const glm::vec2 Left{0.0f, 0.5f};
const glm::vec2 Right{1.0f, 0.5f};

void OnStartHandler(void (GuiHandlerStart::*op)()) {
    (GuiHandlerStart::Instance->*op)();
}

void OpenStatistics() {
    StatisticsScreen::Open(*Scene::Current(), PlayStatistics::Instance->Lines());
}

void BuildThemeChooser(UiBuilder& ui, GameObject* title) {
    GameObject* chooser = ThemedCard(ui, "ThemeChooser", title, Top, {0.0f, 500.0f}, {780.0f, 120.0f});
    // With a shadow in the title's colour: it stands over the pale board in landscape.
    ThemedText(ui, "ThemeCaption", title, Top, {0.0f, 410.0f}, {780.0f, 50.0f}, "THEME", 38.0f,
               TintRole::Title, TextAlign::Center, true);
    ThemedButton(
        ui, "ThemePrevious", chooser, Left, {70.0f, 0.0f}, {110.0f, 96.0f}, "<",
        [] { ThemeSwapper::Instance->OnPrevious(); }, "theme-previous", 60.0f);
    ThemedButton(
        ui, "ThemeNext", chooser, Right, {-70.0f, 0.0f}, {110.0f, 96.0f}, ">",
        [] { ThemeSwapper::Instance->OnNext(); }, "theme-next", 60.0f);
    ThemedText(ui, "ThemeName", chooser, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 96.0f},
               ThemeSwapper::GetThemeNameString(ThemeName::Standard), 52.0f, TintRole::Text);
}

void BuildOptionsPane(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.options = ScreenPanel(ui, "OptionsPane", root, OptionsOrder, {0.0f, 60.0f});
    // The card covers 634 to 1190 from the top of a 1920 high screen. That fits between the daily
    // status card, which ends at 632, and the start button, which begins at 1200.
    GameObject* card =
        ThemedCard(ui, "OptionsCard", set.options->gameObject(), Top, {0.0f, 912.0f}, {900.0f, 556.0f});
    // The name is the stem of the object names, such as SoundOptionLabel and SoundCheckBox, so it
    // must differ between rows. The order of the array is the order on screen.
    struct Row {
        const char* name;
        const char* label;
        Option option;
        const char* script;
    };
    // Sound and music have a second box on the pause screen; the script reaches either (GuiContent).
    const Row rows[] = {{"Sound", "SOUND", Option::Sound, ""},
                        {"Music", "MUSIC", Option::Music, ""},
                        {"DoubleTap", "DOUBLE TAP TO BUILD", Option::DoubleTap, "double-tap"},
                        {"Rumble", "GAMEPAD RUMBLE", Option::Rumble, "rumble"},
                        {"FocusPause", "PAUSE IN BACKGROUND", Option::FocusPause, "focus-pause"},
                        {"Undo", "UNDO: NO HIGH SCORE OR LEADERBOARD", Option::Undo, "undo-option"},
                        {"Preview", "MOVE PREVIEW", Option::Preview, "preview-option"}};
    // Seven rows as tight as a finger allows, over the board between the theme chooser and the start
    // button, so the options button stays free to close the pane.
    const float step = 74.0f;
    // The seventh row is centred at 52 + 6 * 74 = 496 and ends at 531 on a card 556 high. Another
    // row would need a taller card or a smaller step.
    float y = 52.0f;
    for (const Row& row : rows) {
        std::string name = row.name;
        ThemedText(ui, name + "OptionLabel", card, Top, {-90.0f, y}, {620.0f, 70.0f}, row.label, 42.0f,
                   TintRole::Text, TextAlign::Left);
        // The boxes are 70 high, which leaves 4 between rows. OptionRow is no substitute here, as
        // its boxes are 96 high and would overlap at this step.
        UiButton* box = ThemedButton(ui, name + "CheckBox", card, Top, {360.0f, y}, {110.0f, 70.0f},
                                     OptionsCheckBox::OffText, nullptr, row.script, 60.0f);
        auto* check = box->gameObject()->AddComponent<OptionsCheckBox>();
        check->option = row.option;
        // The check box writes its state into the button's label, which is found by the box's name
        // plus "Label".
        if (GameObject* label = box->gameObject()->Find(name + "CheckBoxLabel"))
            check->checkBoxText = label->GetComponent<UiText>();
        // As in OptionRow, the click action is set once the check box exists and goes through a
        // Ref that is tested at each press.
        Ref<OptionsCheckBox> ref(check);
        box->onClick = [ref] {
            if (ref) ref->OnToggleOption();
        };
        // Slot 0 belongs to this pane and slot 1 to the pause screen, which BuildPlayScreens
        // fills.
        if (row.option == Option::Sound) set.soundBoxes[0] = box;
        if (row.option == Option::Music) set.musicBoxes[0] = box;
        y += step;
    }
}

void BuildCredits(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.credits = ScreenPanel(ui, "CreditsScreen", root, CreditsOrder, {0.0f, 90.0f});
    GameObject* screen = set.credits->gameObject();
    ThemedDim(ui, "CreditsDim", screen);
    GameObject* card = ThemedCard(ui, "CreditsCard", screen, Top, {0.0f, 700.0f}, {900.0f, 960.0f});
    ThemedText(ui, "CreditsHeading", card, Top, {0.0f, 90.0f}, {820.0f, 110.0f}, "CREDITS", 84.0f,
               TintRole::Title);
    const char* lines[][2] = {{"GAME DESIGN AND CODE", "THE HIGHRISE TEAM"},
                              {"MUSIC AND SOUND", "SYNTHESIZED IN CODE"},
                              {"FONT", "DEJAVU SANS"},
                              {"BUILT WITH", "SDL2, OPENGL ES, GLM, SQLITE"}};
    // Each credit takes 140: the role at y and the name 52 below it. The fourth starts at 215 + 3
    // * 140 = 635 and its name ends at 717, above the back button, which begins at 800. A fifth
    // would run into the button.
    float y = 215.0f;
    int i = 0;
    for (const auto& line : lines) {
        // The counter makes the object names unique, from CreditsRole0 and CreditsName0 on.
        std::string n = std::to_string(i++);
        ThemedText(ui, "CreditsRole" + n, card, Top, {0.0f, y}, {820.0f, 50.0f}, line[0], 34.0f,
                   TintRole::Muted);
        ThemedText(ui, "CreditsName" + n, card, Top, {0.0f, y + 52.0f}, {820.0f, 60.0f}, line[1], 46.0f,
                   TintRole::Text);
        y += 140.0f;
    }
    // The button is kept in the set as well as wired here, so other code can reach it without a
    // lookup by name.
    set.creditsBackButton = ThemedButton(
        ui, "CreditsBack", card, Bottom, {0.0f, -100.0f}, {420.0f, 120.0f}, "BACK",
        [] { OnStartHandler(&GuiHandlerStart::OnCreditsBack); }, "credits-back");
}

// On wide screens the board, fitted to the height, leaves a band on each side: the name and the
// theme chooser go to the left one, the buttons to the right one, so the board stays in view.
void AddLandscapePlacements(GameObject* root, GameObject* title, GameObject* titleStart) {
    // One layout on the GUI root serves both panels, since the start button lives in a panel apart
    // from the rest of the title.
    auto* layout = root->AddComponent<LandscapeLayout>();
    const glm::vec2 left{0.0f, 0.5f}, right{1.0f, 0.5f};
    // Leaving out the size passes zero, and PlaceInLandscape then passes zero on for the rim and
    // shadow too.
    auto place = [layout](GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 center,
                          glm::vec2 size = {}) {
        PlaceInLandscape(layout, parent, name, anchor, center, size);
    };
    // These are the middle lines of the two bands, each 410 in from its screen edge. The offsets
    // are relative to the anchors, so the right one is negative.
    const float l = 410.0f, r = -410.0f;
    // The name is 1040 wide in portrait and would not fit the band. At 760 it runs from 30 to 790
    // from the left edge.
    place(title, "GameName", left, {l, -560.0f}, {760.0f, 200.0f});
    place(title, "Tagline", left, {l, -440.0f});
    place(title, "ThemeCaption", left, {l, -250.0f});
    place(title, "ThemeChooser", left, {l, -140.0f});
    place(title, "DailyStatusCard", left, {l, -10.0f});
    place(title, "ControlsHintCard", left, {l, 820.0f});
    // START is 396 wide and DAILY 196, so equal shifts would not centre the pair. With -108 and
    // +208 they cover -716 to -320 and -300 to -104, which has its middle at -410.
    place(titleStart, "StartButton", right, {r - 108.0f, -420.0f});
    place(title, "DailyButton", right, {r + 208.0f, -420.0f});
    // The paired buttons are 296 wide, so shifts of 162 leave a gap of 28 between them.
    place(title, "OptionsButton", right, {r - 162.0f, -220.0f});
    place(title, "StatisticsButton", right, {r + 162.0f, -220.0f});
    place(title, "TutorialButton", right, {r - 162.0f, -70.0f});
    place(title, "CreditsButton", right, {r + 162.0f, -70.0f});
    // The quit button is built only on the desktop, so its presence decides whether the
    // leaderboard button shares its row or stands alone on the middle line.
    GameObject* quit = title->Find("QuitGameButton");
    place(title, "LeaderboardButton", right, {quit ? r - 162.0f : r, 80.0f});
    if (quit) place(title, "QuitGameButton", right, {r + 162.0f, 80.0f});
}

}  // namespace

void BuildTitleScreens(UiBuilder& ui, GameObject* root, ScreenSet& set) {
    set.title = ScreenPanel(ui, "TitleScreen", root, TitleOrder, {0.0f, -60.0f});
    GameObject* title = set.title->gameObject();

    ThemedText(ui, "GameName", title, Top, {0.0f, 220.0f}, {1040.0f, 200.0f}, "HIGHRISE", 176.0f,
               TintRole::Title, TextAlign::Center, true);
    ThemedText(ui, "Tagline", title, Top, {0.0f, 330.0f}, {1000.0f, 60.0f}, "MERGE BLOCKS. BUILD TALL.",
               40.0f, TintRole::Text, TextAlign::Center, true);
    BuildThemeChooser(ui, title);

    // Whether today's daily city is done, and its score; the daily city fills it in.
    // On a card of its own: the board lies behind it.
    GameObject* daily = ThemedCard(ui, "DailyStatusCard", title, Top, {0.0f, 602.0f}, {720.0f, 60.0f},
                                   TintRole::Panel, false);
    ThemedText(ui, "DailyStatus", daily, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 50.0f}, "", 34.0f,
               TintRole::Text);
    // START shares its row with DAILY and OPTIONS with STATISTICS, so the rows stay as they were.
    set.optionsButton = ThemedButton(
        ui, "OptionsButton", title, Bottom, {-162.0f, -490.0f}, {296.0f, 120.0f}, "OPTIONS",
        [] { OnStartHandler(&GuiHandlerStart::OnOptions); }, "options", 48.0f);
    ThemedButton(
        ui, "StatisticsButton", title, Bottom, {162.0f, -490.0f}, {296.0f, 120.0f}, "STATISTICS",
        [] { OpenStatistics(); }, "", 38.0f);
    ThemedButton(
        ui, "DailyButton", title, Bottom, {212.0f, -645.0f}, {196.0f, 150.0f}, "DAILY",
        [] { OnStartHandler(&GuiHandlerStart::OnDaily); }, "daily", 44.0f);
    ThemedButton(
        ui, "TutorialButton", title, Bottom, {-162.0f, -350.0f}, {296.0f, 110.0f}, "TUTORIAL",
        [] { OnStartHandler(&GuiHandlerStart::OnTutorial); }, "tutorial", 44.0f);
    ThemedButton(
        ui, "CreditsButton", title, Bottom, {162.0f, -350.0f}, {296.0f, 110.0f}, "CREDITS",
        [] { OnStartHandler(&GuiHandlerStart::OnCredits); }, "credits", 44.0f);
    // Phones leave an app through the system and pages through their tab; the desktop gets a quit
    // button beside the leaderboard.
    bool desktop = !Input::IsAndroid() && Application::CanQuit();
    ThemedButton(
        ui, "LeaderboardButton", title, Bottom, {desktop ? -162.0f : 0.0f, -210.0f},
        {desktop ? 296.0f : 620.0f, 110.0f}, "LEADERBOARD",
        [] { LeaderBoards::instance->ShowLeaderBoardUi(); }, "leaderboard", 36.0f);
    if (desktop)
        ThemedButton(
            ui, "QuitGameButton", title, Bottom, {162.0f, -210.0f}, {296.0f, 110.0f}, "QUIT",
            [] { GuiHandlerQuestion::AskToQuitApp(); }, "", 44.0f);

    // On a card of its own: the sky is lightest down here in several themes. A touch screen has no
    // keys to press.
    if (!Input::IsAndroid()) {
        GameObject* hint = ThemedCard(ui, "ControlsHintCard", title, Bottom, {0.0f, -88.0f}, {620.0f, 64.0f},
                                      TintRole::Panel, false);
        ThemedText(ui, "ControlsHint", hint, {0.5f, 0.5f}, {0.0f, 0.0f}, {580.0f, 50.0f},
                   "F1 OR ? SHOWS THE CONTROLS", 32.0f, TintRole::Text);
    }

    BuildOptionsPane(ui, root, set);
    BuildCredits(ui, root, set);

    set.titleStart = ScreenPanel(ui, "TitleStart", root, TitleStartOrder, {0.0f, 80.0f});
    UiButton* start = ThemedButton(
        ui, "StartButton", set.titleStart->gameObject(), Bottom, {-112.0f, -645.0f}, {396.0f, 150.0f},
        GuiHandlerStart::StartText, [] { OnStartHandler(&GuiHandlerStart::OnStart); }, "start", 76.0f);

    auto* handler = title->AddComponent<GuiHandlerStart>();
    handler->optionsPane = set.options->gameObject();
    if (GameObject* label = start->gameObject()->Find("StartButtonLabel"))
        handler->startLabel = label->GetComponent<UiText>();
    AddLandscapePlacements(root, title, set.titleStart->gameObject());
}

}  // namespace hr
