// Layout and filling of the local leaderboard screen.
#include "content/screens/LeaderboardScreen.h"

#include "content/screens/Screens.h"
#include "gui/GuiEscapeHandler.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"

namespace hr {
namespace {
// Builds the leaderboard screen on first use and refills it on later ones. Opening looks for an
// existing screen, builds one if there is none, writes the entries into its fixed rows and then
// shows the panel. The component sits on the panel's own object and keeps references to the rows,
// the empty message and the back button. Each of the methods that use the panel checks that it
// still exists.
const glm::vec2 Top{0.5f, 0.0f};
const glm::vec2 Bottom{0.5f, 1.0f};
// Over every screen of the GUI, under the debug text.
constexpr int LeaderboardOrder = 100;
}  // namespace

LeaderboardScreen* LeaderboardScreen::Find(Scene& scene) {
    return scene.FindComponent<LeaderboardScreen>();
}

LeaderboardScreen* LeaderboardScreen::Build(Scene& scene) {
    UiBuilder ui(scene);
    // Awakened together once built, as a template's objects are.
    scene.BeginBuild();
    GameObject* guiRoot = scene.FindObject("GUIBackbone");
    UiPanel* panel = ScreenPanel(ui, "LeaderboardScreen", guiRoot, LeaderboardOrder, {0.0f, 90.0f});
    GameObject* screen = panel->gameObject();
    ThemedDim(ui, "LeaderboardDim", screen);
    GameObject* card = ThemedCard(ui, "LeaderboardCard", screen, Top, {0.0f, 900.0f}, {900.0f, 1300.0f});
    ThemedText(ui, "LeaderboardHeading", card, Top, {0.0f, 90.0f}, {820.0f, 110.0f}, "LEADERBOARD", 84.0f,
               TintRole::Title);
    ThemedText(ui, "LeaderboardCaption", card, Top, {0.0f, 170.0f}, {820.0f, 50.0f}, "YOUR BEST SCORES",
               34.0f, TintRole::Muted);

    auto* self = screen->AddComponent<LeaderboardScreen>();
    self->panel = panel;
    // Every place of the table has its band, filled or not, so a short list still reads as a table.
    float y = 260.0f;
    // Rows are 82 apart and 70 high, which leaves a gap of 12: the first three sit at 260, 342 and
    // 424.
    for (int i = 0; i < RowCount; ++i) {
        const std::string n = std::to_string(i);
        ThemedCard(ui, "LeaderboardBand" + n, card, Top, {0.0f, y}, {820.0f, 70.0f}, TintRole::Well, false);
        self->rows.emplace_back(ThemedText(ui, "LeaderboardRow" + n, card, Top, {10.0f, y}, {760.0f, 66.0f},
                                           "", 44.0f, TintRole::Text, TextAlign::Left));
        y += 82.0f;
    }
    // Shares the first row's position, which works because it is visible only when there are no
    // entries and that row is blank.
    self->emptyText = ThemedText(ui, "LeaderboardEmpty", card, Top, {0.0f, 260.0f}, {800.0f, 66.0f},
                                 "NO SCORES YET: PLAY A GAME!", 40.0f, TintRole::Muted);
    // The button's handler outlives this function, so it holds a checked reference and does
    // nothing once the screen is gone.
    Ref<LeaderboardScreen> ref(self);
    self->backButton =
        ThemedButton(ui, "LeaderboardBack", card, Bottom, {0.0f, -90.0f}, {420.0f, 120.0f}, "BACK", [ref] {
            if (ref) ref->Close();
        });
    // Lets the escape handler know this screen's back button. It is added once per build, and
    // reopening reuses the built screen.
    if (auto* escape = scene.FindComponent<GuiEscapeHandler>())
        escape->panelBackButtons.emplace_back(self->backButton.Get());
    scene.EndBuild();
    return self;
}

LeaderboardScreen* LeaderboardScreen::Open(Scene& scene,
                                           const std::vector<LocalGameServices::Entry>& entries) {
    LeaderboardScreen* screen = Find(scene);
    if (!screen) screen = Build(scene);
    // Filled before showing, so the player does not see the scores of an earlier opening.
    screen->SetEntries(entries);
    screen->Show();
    return screen;
}

std::string LeaderboardScreen::RowText(int rank, const LocalGameServices::Entry& entry) {
    // Rank 1 with value 1200 gives "1.  1200   " followed by the date.
    return std::to_string(rank) + ".  " + std::to_string(entry.value) + "   " + entry.date;
}

void LeaderboardScreen::SetEntries(const std::vector<LocalGameServices::Entry>& entries) {
    // Runs over the rows, not the entries: surplus entries are ignored, and rows past the end are
    // cleared of older text. With three entries, the fourth row onwards is blank.
    for (size_t i = 0; i < rows.size(); ++i) {
        UiText* row = rows[i].Get();
        if (!row) continue;
        row->text = i < entries.size() ? RowText(static_cast<int>(i) + 1, entries[i]) : std::string();
    }
    if (UiText* empty = emptyText.Get()) empty->visible = entries.empty();
}

void LeaderboardScreen::Show() {
    if (UiPanel* p = panel.Get()) p->Show();
}

void LeaderboardScreen::Close() {
    if (UiPanel* p = panel.Get()) p->Hide();
}

bool LeaderboardScreen::IsShown() const {
    UiPanel* p = panel.Get();
    // Both must hold: the object is active and the panel itself reports being shown. A missing
    // panel counts as not shown.
    return p && p->gameObject()->ActiveSelf() && p->IsShown();
}

// The script runner's settle check waits on this, so it must turn false once the panel has
// finished opening or closing.
bool LeaderboardScreen::IsTransitioning() const {
    UiPanel* p = panel.Get();
    return p && p->IsTransitioning();
}

}  // namespace hr
