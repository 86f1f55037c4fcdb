// Layout and filling of the statistics screen.
#include "content/screens/StatisticsScreen.h"

#include "content/screens/Screens.h"
#include "gui/GuiEscapeHandler.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"

namespace hr {
namespace {
// Shows label and value pairs in a fixed grid of rows on a card. Open looks for the screen in the
// scene, builds it if there is none, fills the rows and then shows the panel. Closing only hides
// the panel, so later calls reuse the same objects and replace their texts. The screen component
// sits on the panel's own object and reaches its parts through Refs, which are tested before use.
const glm::vec2 Top{0.5f, 0.0f};
const glm::vec2 Bottom{0.5f, 1.0f};
// With the leaderboard screen, over every screen of the GUI.
constexpr int StatisticsOrder = 100;
}  // namespace

StatisticsScreen* StatisticsScreen::Find(Scene& scene) {
    return scene.FindComponent<StatisticsScreen>();
}

// Open calls this only when Find has no result, so the object names stay unique and the back
// button is registered once. The scene needs an object named GUIBackbone to hold the panel.
StatisticsScreen* StatisticsScreen::Build(Scene& scene) {
    UiBuilder ui(scene);
    scene.BeginBuild();
    GameObject* guiRoot = scene.FindObject("GUIBackbone");
    UiPanel* panel = ScreenPanel(ui, "StatisticsScreen", guiRoot, StatisticsOrder, {0.0f, 90.0f});
    GameObject* screen = panel->gameObject();
    ThemedDim(ui, "StatisticsDim", screen);
    GameObject* card = ThemedCard(ui, "StatisticsCard", screen, Top, {0.0f, 900.0f}, {900.0f, 1200.0f});
    ThemedText(ui, "StatisticsHeading", card, Top, {0.0f, 90.0f}, {820.0f, 110.0f}, "STATISTICS", 84.0f,
               TintRole::Title);
    auto* self = screen->AddComponent<StatisticsScreen>();
    self->panel = panel;
    // Rows are 95 apart, so the eighth is centred at 230 + 7 * 95 = 895 and ends at 930, above the
    // back button, which begins at 1050.
    float y = 230.0f;
    for (int i = 0; i < RowCount; ++i) {
        std::string n = std::to_string(i);
        // Label and value share one push per row, which keeps both vectors the same length, as
        // SetLines relies on. Their boxes overlap between -30 and 210; the opposite alignments
        // keep short texts apart.
        self->labels.emplace_back(ThemedText(ui, "StatisticsLabel" + n, card, Top, {-90.0f, y},
                                             {600.0f, 70.0f}, "", 40.0f, TintRole::Muted, TextAlign::Left));
        self->values.emplace_back(ThemedText(ui, "StatisticsValue" + n, card, Top, {180.0f, y},
                                             {420.0f, 70.0f}, "", 46.0f, TintRole::Text, TextAlign::Right));
        y += 95.0f;
    }
    Ref<StatisticsScreen> ref(self);
    self->backButton =
        ThemedButton(ui, "StatisticsBack", card, Bottom, {0.0f, -90.0f}, {420.0f, 120.0f}, "BACK", [ref] {
            if (ref) ref->Close();
        });
    // Lets the escape handler reach this back button too; a scene without that handler still gets
    // the screen.
    if (auto* escape = scene.FindComponent<GuiEscapeHandler>())
        escape->panelBackButtons.emplace_back(self->backButton.Get());
    scene.EndBuild();
    return self;
}

StatisticsScreen* StatisticsScreen::Open(Scene& scene,
                                         const std::vector<std::pair<std::string, std::string>>& lines) {
    StatisticsScreen* screen = Find(scene);
    if (!screen) screen = Build(scene);
    // The rows are filled before the panel shows, so the texts of the last opening do not appear
    // first.
    screen->SetLines(lines);
    if (UiPanel* p = screen->panel.Get()) p->Show();
    return screen;
}

void StatisticsScreen::SetLines(const std::vector<std::pair<std::string, std::string>>& lines) {
    // Runs over the rows, not the lines: five lines blank the last three rows, and lines past the
    // eighth are dropped.
    for (size_t i = 0; i < labels.size(); ++i) {
        bool has = i < lines.size();
        if (UiText* t = labels[i].Get()) t->text = has ? lines[i].first : "";
        if (UiText* t = values[i].Get()) t->text = has ? lines[i].second : "";
    }
}

void StatisticsScreen::Close() {
    if (UiPanel* p = panel.Get()) p->Hide();
}

bool StatisticsScreen::IsShown() const {
    UiPanel* p = panel.Get();
    return p && p->gameObject()->ActiveSelf() && p->IsShown();
}

bool StatisticsScreen::IsTransitioning() const {
    UiPanel* p = panel.Get();
    return p && p->IsTransitioning();
}

}  // namespace hr
