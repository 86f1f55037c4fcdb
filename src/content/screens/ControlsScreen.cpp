// The controls card's layout: one block per way of playing, over a dim that keeps presses off the
// screens behind it.
#include "content/screens/Screens.h"
#include "platform/GameObject.h"
#include "platform/gui/UiPanel.h"

namespace hr {
namespace {
// Builds the controls card from top to bottom, with a running y that moves down by the height of
// each text block. Offsets are measured from these two anchors: positive y goes down from the top
// edge, negative y goes up from the bottom edge. The caller gets the panel back and supplies what
// the back button does.
const glm::vec2 Top{0.5f, 0.0f};
const glm::vec2 Bottom{0.5f, 1.0f};
}  // namespace

UiPanel* BuildControlsCard(UiBuilder& ui, GameObject* root, std::function<void()> onClose) {
    UiPanel* panel = ScreenPanel(ui, "ControlsCard", root, ControlsOrder, {0.0f, 60.0f});
    GameObject* screen = panel->gameObject();
    ThemedDim(ui, "ControlsDim", screen);
    GameObject* card = ThemedCard(ui, "ControlsCardPanel", screen, Top, {0.0f, 900.0f}, {980.0f, 1560.0f});
    ThemedText(ui, "ControlsHeading", card, Top, {0.0f, 90.0f}, {900.0f, 110.0f}, "CONTROLS", 84.0f,
               TintRole::Title);
    // Short lines: the card's text must stay large on a phone.
    const char* blocks[][2] = {
        {"MOUSE", "CLICK A FIELD TO PLACE A PIECE\nDRAG TO TURN AND TILT THE VIEW"},
        {"TOUCH", "TAP A FIELD TO PLACE A PIECE\nDRAG TO TURN AND TILT THE VIEW"},
        {"KEYBOARD",
         "ARROWS MOVE, ENTER OR SPACE PLACES\nA D Q E TURN, W S TILT\nESC PAUSES, F11 FULL SCREEN\n"
         "TAB AND ARROWS WALK THE BUTTONS"},
        {"GAMEPAD",
         "STICK OR D-PAD MOVES, A PLACES\nRIGHT STICK TURNS AND TILTS\nSTART PAUSES, B GOES BACK\n"
         "D-PAD AND A WALK MENUS, Y IN PLAY"},
    };
    const float lineHeight = 58.0f;
    // With two lines the first block is 116 high, so its text is centred at 210 + 45 + 58 = 313
    // and the next block starts at 210 + 110 + 116 = 436. After all four blocks y is 1346, above
    // the back button, whose top is at 1410 on this 1560 high card.
    float y = 210.0f;
    int i = 0;
    for (const auto& block : blocks) {
        std::string n = std::to_string(i++);
        // Starts at one because the last line has no newline after it; each newline found adds
        // one.
        int lines = 1;
        for (const char* c = block[1]; *c; ++c) lines += *c == '\n';
        ThemedText(ui, "ControlsKind" + n, card, Top, {0.0f, y}, {900.0f, 60.0f}, block[0], 46.0f,
                   TintRole::Muted);
        float height = lineHeight * lines;
        ThemedText(ui, "ControlsText" + n, card, Top, {0.0f, y + 45.0f + height * 0.5f}, {920.0f, height},
                   block[1], lineHeight * 0.8f, TintRole::Text);
        y += 110.0f + height;
    }
    ThemedButton(ui, "ControlsBack", card, Bottom, {0.0f, -90.0f}, {420.0f, 120.0f}, "BACK",
                 std::move(onClose));
    return panel;
}

}  // namespace hr
