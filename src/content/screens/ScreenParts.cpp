// Themed building blocks shared by the screen layouts.
#include "content/screens/Screens.h"

#include "gui/OptionsCheckBox.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/gui/UiBlocker.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"

namespace hr {

// Builds the common pieces of a screen: hidden full-size panels, texts, cards, dims, buttons and
// option rows. The coloured pieces get a ScreenThemeTint with a role, so the colours passed to the
// builder are placeholders until the tint applies the theme. A part and its companions are tied
// together by name: the part's name plus "Shadow", "Rim" or "Label" is looked up again here, so a
// changed suffix must change in both places. A panel leaves here inactive and appears when its
// UiPanel is shown.
UiPanel* ScreenPanel(UiBuilder& ui, const std::string& name, GameObject* root, int order, glm::vec2 slide) {
    GameObject* o = ui.Fill(name, root, order);
    auto* panel = o->AddComponent<UiPanel>();
    panel->slide = slide;
    panel->duration = 0.28f;
    o->SetActive(false);
    return panel;
}

UiText* ThemedText(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                   glm::vec2 center, glm::vec2 size, const std::string& text, float fontSize, TintRole role,
                   TextAlign align, bool shadow) {
    // The offset follows the font size: 176 moves the shadow 3.52 to the right and 6.16 down.
    if (shadow) {
        // A soft drop shadow keeps light text readable over a bright sky.
        GameObject* s = ui.Place(name + "Shadow", parent, anchor,
                                 center + glm::vec2(fontSize * 0.02f, fontSize * 0.035f), size);
        ui.Text(s, text, fontSize, glm::vec4(0.0f), align);
        s->AddComponent<ScreenThemeTint>()->role = TintRole::Shadow;
    }
    GameObject* o = ui.Place(name, parent, anchor, center, size);
    UiText* t = ui.Text(o, text, fontSize, glm::vec4(1.0f), align);
    o->AddComponent<ScreenThemeTint>()->role = role;
    return t;
}

GameObject* ThemedCard(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, glm::vec2 size, TintRole role, bool blocks) {
    // The rim is a sibling of the card, not its parent or child, so moving the card alone leaves
    // the rim behind. It is 10 larger each way, which shows 5 on every side.
    if (role == TintRole::Panel) {
        GameObject* rim = ui.Place(name + "Rim", parent, anchor, center, size + glm::vec2(10.0f));
        ui.Image(rim, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 41.0f);
        rim->AddComponent<ScreenThemeTint>()->role = TintRole::Rim;
    }
    GameObject* o = ui.Place(name, parent, anchor, center, size);
    ui.Image(o, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f), 36.0f);
    o->AddComponent<ScreenThemeTint>()->role = role;
    if (blocks) o->AddComponent<UiBlocker>();
    return o;
}

void PlaceInLandscape(LandscapeLayout* layout, GameObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 center, glm::vec2 size, float fontSize, int lineLength) {
    GameObject* main = parent->Find(name);
    // An unknown name is skipped quietly, so the part must be built before it is placed.
    if (!main || !layout) return;
    auto* rect = main->GetComponent<UiRect>();
    // The offsets are measured from the anchor, so their midpoint is the portrait centre that was
    // given to Place.
    glm::vec2 mainCenter = (rect->offsetMin + rect->offsetMax) * 0.5f;
    glm::vec2 mainSize = rect->offsetMax - rect->offsetMin;
    layout->Add(rect, {anchor, center, size, fontSize, lineLength});
    for (const char* suffix : {"Rim", "Shadow"})
        if (GameObject* companion = parent->Find(name + suffix)) {
            auto* r = companion->GetComponent<UiRect>();
            // The shift from the part is kept: a shadow 3.52 right of its text in portrait stays
            // 3.52 right of it in landscape.
            glm::vec2 delta = (r->offsetMin + r->offsetMax) * 0.5f - mainCenter;
            // A rim grown with its part stays the same margin larger.
            glm::vec2 grown =
                size == glm::vec2(0.0f) ? glm::vec2(0.0f) : size + (r->offsetMax - r->offsetMin) - mainSize;
            // For the tutorial card, 980 x 330 becoming 760 x 1040, the 990 x 340 rim becomes 770
            // x 1050. A zero size is passed on as zero.
            layout->Add(r, {anchor, center + delta, grown});
        }
}

GameObject* ThemedDim(UiBuilder& ui, const std::string& name, GameObject* parent) {
    GameObject* o = ui.Fill(name, parent);
    ui.Image(o, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f));
    o->AddComponent<ScreenThemeTint>()->role = TintRole::Dim;
    o->AddComponent<UiBlocker>();
    return o;
}

UiButton* ThemedButton(UiBuilder& ui, const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, glm::vec2 size, const std::string& label,
                       std::function<void()> onClick, const std::string& scriptName, float fontSize) {
    UiButton* b =
        ui.Button(name, parent, anchor, center, size, label, std::move(onClick), scriptName, fontSize);
    b->gameObject()->AddComponent<ScreenThemeTint>()->role = TintRole::Accent;
    // The label is an object of its own under the button and needs its own role to contrast with
    // the accent.
    if (GameObject* labelObject = b->gameObject()->Find(name + "Label"))
        labelObject->AddComponent<ScreenThemeTint>()->role = TintRole::OnAccent;
    return b;
}

// With a width of 760 the label runs from -344 to 136 about the card's middle and the box from 230
// to 350, inside the card's edges at ±380. The option must be a value of Option, as the cast below
// does not check it.
UiButton* OptionRow(UiBuilder& ui, const std::string& name, GameObject* card, float y, const char* label,
                    int option, float width, const std::string& script) {
    // Label on the left, box on the right, both inside the card's margins.
    ThemedText(ui, name + "OptionLabel", card, {0.5f, 0.0f}, {-90.0f - (900.0f - width) * 0.1f, y},
               {width - 280.0f, 90.0f}, label, 48.0f, TintRole::Text, TextAlign::Left);
    // The button starts without a click action because the action needs the check box component,
    // which is added to the button afterwards.
    UiButton* box = ThemedButton(ui, name + "CheckBox", card, {0.5f, 0.0f}, {width * 0.5f - 90.0f, y},
                                 {120.0f, 96.0f}, OptionsCheckBox::OffText, nullptr, script, 72.0f);
    auto* check = box->gameObject()->AddComponent<OptionsCheckBox>();
    check->option = static_cast<Option>(option);
    if (GameObject* text = box->gameObject()->Find(name + "CheckBoxLabel"))
        check->checkBoxText = text->GetComponent<UiText>();
    // The action holds a Ref and tests it on each press, rather than keeping a bare pointer.
    Ref<OptionsCheckBox> ref(check);
    box->onClick = [ref] {
        if (ref) ref->OnToggleOption();
    };
    return box;
}

}  // namespace hr
