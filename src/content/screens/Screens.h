// Layouts of the game's screens, built under the GUI root of the start scene. Each screen is a panel
// that the screen animator shows and hides; the builders wire the buttons to the screen handlers.
// Positions are reference pixels of a 1080 x 1920 portrait screen.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "content/screens/ScreenThemeTint.h"
#include "gui/LandscapeLayout.h"
#include "platform/Renderers.h"
#include "platform/gui/UiBuilder.h"

namespace hr {

class GameObject;
class UiButton;
class UiPanel;
class UiText;

struct ScreenSet {
    UiPanel* title = nullptr;       // game name, theme chooser and the lower buttons
    UiPanel* titleStart = nullptr;  // the start button, under the panes that open over the title
    UiPanel* options = nullptr;
    UiPanel* credits = nullptr;
    UiPanel* hud = nullptr;
    UiPanel* pause = nullptr;
    UiPanel* fail = nullptr;
    UiPanel* tutorial = nullptr;
    UiPanel* question = nullptr;  // outside the screen states: it shows over whatever is up

    UiButton* optionsButton = nullptr;
    UiButton* creditsBackButton = nullptr;
    UiButton* pauseButton = nullptr;
    UiButton* pauseReplayButton = nullptr;
    UiButton* pauseQuitButton = nullptr;
    UiButton* failReplayButton = nullptr;
    UiButton* failQuitButton = nullptr;
    UiButton* questionYesButton = nullptr;
    UiButton* questionNoButton = nullptr;
    // The sound and music boxes of the options pane and of the pause screen, in that order.
    UiButton* soundBoxes[2] = {nullptr, nullptr};
    UiButton* musicBoxes[2] = {nullptr, nullptr};
};

// Draw order of the screens, back to front. The HUD lies over the pause screen so that its pause
// button, which also resumes, stays in reach.
enum ScreenOrder {
    TitleOrder,
    TitleStartOrder,
    OptionsOrder,
    CreditsOrder,
    PauseOrder,
    HudOrder,
    FailOrder,
    TutorialOrder,
    QuestionOrder,
    ScoreCardOrder,
    ControlsOrder = 200  // over every screen, the leaderboard's too
};

void BuildTitleScreens(UiBuilder& ui, GameObject* root, ScreenSet& set);
void BuildPlayScreens(UiBuilder& ui, GameObject* root, ScreenSet& set);
// The controls card, over every screen; hidden until shown.
UiPanel* BuildControlsCard(UiBuilder& ui, GameObject* root, std::function<void()> onClose);

// Shared pieces, all coloured by the theme.
UiPanel* ScreenPanel(UiBuilder& ui, const std::string& name, GameObject* root, int order, glm::vec2 slide);
UiText* ThemedText(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                   glm::vec2 center, glm::vec2 size, const std::string& text, float fontSize, TintRole role,
                   TextAlign align = TextAlign::Center, bool shadow = false);
GameObject* ThemedCard(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, glm::vec2 size, TintRole role = TintRole::Panel, bool blocks = true);
// Gives the part `name` under `parent` (with its rim, which keeps its offset from it) a landscape
// placement in `layout`.
void PlaceInLandscape(LandscapeLayout* layout, GameObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 center, glm::vec2 size = {}, float fontSize = 0.0f, int lineLength = 0);
// A full-screen dim that keeps presses from the board behind.
GameObject* ThemedDim(UiBuilder& ui, const std::string& name, GameObject* parent);
// A row with an option's name and its check box; the box keeps the option's state and toggles it.
// `script` names the box for scripts when not empty.
UiButton* OptionRow(UiBuilder& ui, const std::string& name, GameObject* card, float y, const char* label,
                    int option, float width, const std::string& script);
UiButton* ThemedButton(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, glm::vec2 size, const std::string& label,
                       std::function<void()> onClick, const std::string& scriptName = "",
                       float fontSize = 56.0f);

}  // namespace hr
