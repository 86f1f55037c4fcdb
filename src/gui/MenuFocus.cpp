// Focus ring and key navigation of the screens' buttons.
#include "gui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiEventSystem.h"

namespace hr {

MenuFocus* MenuFocus::Instance = nullptr;

namespace {
constexpr float kRingGap = 10.0f;    // reference pixels between the button and the ring
constexpr float kRingWidth = 12.0f;  // thickness of the ring
constexpr int kRingOrder = 1000;     // over the button's own label

ScreenRect RectOf(const UiButton* button) {
    auto* rect = button->GetComponent<UiRect>();
    return rect ? rect->Resolve() : ScreenRect{};
}
}  // namespace

void MenuFocus::Awake() {
    Instance = this;
}

void MenuFocus::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool MenuFocus::MenusHaveTheKeys() {
    return !GameState::Instance || GameState::Instance->Pause;
}

std::vector<UiButton*> MenuFocus::Candidates() const {
    std::vector<UiButton*> out;
    for (UiRect* rect : UiEventSystem::DrawOrder(scene())) {
        auto* button = rect->GetComponent<UiButton>();
        // Reachable as a player's press would be: shown, interactable, nothing covering its centre.
        if (button && UiEventSystem::ButtonAt(scene(), rect->Resolve().Center()) == button)
            out.push_back(button);
    }
    std::stable_sort(out.begin(), out.end(), [](UiButton* a, UiButton* b) {
        glm::vec2 ca = RectOf(a).Center(), cb = RectOf(b).Center();
        // Buttons side by side rarely share a centre line exactly.
        if (std::abs(ca.y - cb.y) > 2.0f) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

// The main action of a screen is its biggest button (START, RESUME); the first of equals wins.
UiButton* MenuFocus::DefaultOf(const std::vector<UiButton*>& candidates) const {
    UiButton* best = nullptr;
    float bestArea = 0.0f;
    for (UiButton* b : candidates) {
        glm::vec2 size = RectOf(b).Size();
        float area = size.x * size.y;
        if (!best || area > bestArea * 1.01f) {
            best = b;
            bestArea = area;
        }
    }
    return best;
}

// The nearest button in a direction, favouring ones in line with the focused one.
UiButton* MenuFocus::Neighbour(const std::vector<UiButton*>& candidates, glm::vec2 direction) const {
    glm::vec2 from = RectOf(_focused.Get()).Center();
    UiButton* best = nullptr;
    float bestScore = 0.0f;
    for (UiButton* b : candidates) {
        if (b == _focused.Get()) continue;
        glm::vec2 d = RectOf(b).Center() - from;
        float along = glm::dot(d, direction);
        if (along < 1.0f) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void MenuFocus::Focus(UiButton* button) {
    _focused = button;
    _ringShown = button != nullptr;
    if (!button) {
        Hide();
        return;
    }
    if (!_ring) {
        GameObject* ring = scene().CreateObject("FocusRing", button->gameObject());
        auto* rect = ring->AddComponent<UiRect>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->offsetMin = glm::vec2(-kRingGap - kRingWidth);
        rect->offsetMax = glm::vec2(kRingGap + kRingWidth);
        rect->order = kRingOrder;
        // Four bars around the button, an outline that leaves the button itself untouched: dark with a
        // light core, so it shows on a pale sky as on a night one.
        auto addBars = [&](float inset, float width, glm::vec4 color) {
            struct Bar {
                glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
            };
            const float a = inset, b = inset + width;
            const Bar bars[] = {{{0, 0}, {1, 0}, {a, a}, {-a, b}},
                                {{0, 1}, {1, 1}, {a, -b}, {-a, -a}},
                                {{0, 0}, {0, 1}, {a, a}, {b, -a}},
                                {{1, 0}, {1, 1}, {-b, a}, {-a, -a}}};
            for (const Bar& bar : bars) {
                GameObject* o = scene().CreateObject("FocusRingBar", ring);
                auto* r = o->AddComponent<UiRect>();
                r->anchorMin = bar.anchorMin;
                r->anchorMax = bar.anchorMax;
                r->offsetMin = bar.offsetMin;
                r->offsetMax = bar.offsetMax;
                auto* image = o->AddComponent<UiImage>();
                image->color = color;
                image->cornerRadius = width * 0.5f;
            }
        };
        addBars(0.0f, kRingWidth, {0.05f, 0.08f, 0.2f, 0.9f});
        addBars(kRingWidth * 0.3f, kRingWidth * 0.4f, {1.0f, 1.0f, 1.0f, 1.0f});
        _ring = ring;
    } else if (_ring->GetParent() != button->gameObject()) {
        _ring->SetParent(button->gameObject());
    }
    _ring->SetActive(true);
}

void MenuFocus::Hide() {
    _ringShown = false;
    if (GameObject* ring = _ring.Get()) ring->SetActive(false);
}

void MenuFocus::Update(float) {
    glm::vec2 mouse = Input::MousePosition();
    bool pointerUsed = mouse != _lastMouse || Input::GetMouseButtonDown(0) || Input::TouchCount() > 0;
    _lastMouse = mouse;
    // In play the board has the arrows and Enter; Tab (or the pad's Y) lends them to the buttons on
    // screen, the tutorial's NEXT and SKIP among them, until the ring leaves them again.
    bool inPlay = !MenusHaveTheKeys();
    if (inPlay != _wasInPlay && _ringShown) Hide();
    _wasInPlay = inPlay;
    bool tab = Input::GetKeyDown(Key::Tab) || (inPlay && Input::GetPadButtonDown(PadButton::Y));
    if (inPlay && !_ringShown && !tab) return;
    if (pointerUsed && _ringShown) Hide();

    glm::vec2 direction(0.0f);
    if (Input::GetKeyDown(Key::Left) || Input::GetPadButtonDown(PadButton::DpadLeft))
        direction = {-1.0f, 0.0f};
    if (Input::GetKeyDown(Key::Right) || Input::GetPadButtonDown(PadButton::DpadRight))
        direction = {1.0f, 0.0f};
    if (Input::GetKeyDown(Key::Up) || Input::GetPadButtonDown(PadButton::DpadUp)) direction = {0.0f, -1.0f};
    if (Input::GetKeyDown(Key::Down) || Input::GetPadButtonDown(PadButton::DpadDown))
        direction = {0.0f, 1.0f};
    bool confirm = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                   Input::GetPadButtonDown(PadButton::A);
    if (direction == glm::vec2(0.0f) && !tab && !confirm) {
        // A screen change can take the focused button away; the ring goes with it.
        if (_ringShown && !_focused) Hide();
        return;
    }
    std::vector<UiButton*> candidates = Candidates();
    UiButton* focused = _ringShown ? _focused.Get() : nullptr;
    bool focusReachable =
        focused && std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
    // In play a ring whose button went away (the overlay's page turn) gives the key back to the board.
    if (candidates.empty() || (inPlay && !focusReachable && !tab)) {
        Hide();
        return;
    }
    UiButton* next = nullptr;
    if (focusReachable && !confirm && !tab) {
        next = Neighbour(candidates, direction);
        // Off the buttons' edge in play: back to the board, which takes this key as its own.
        if (!next && inPlay) {
            Hide();
            return;
        }
    }
    // The keys are the menus' now: the board behind a closing menu must not act on them as well.
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::Enter, Key::Space})
        Input::ConsumeKeyDown(k);
    for (PadButton b : {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp, PadButton::DpadDown,
                        PadButton::A, PadButton::Y})
        Input::ConsumePadButtonDown(b);

    if (!focusReachable) {
        // The first key only shows where the focus is.
        Focus(DefaultOf(candidates));
        return;
    }
    if (confirm) {
        UiEventSystem::PressFromScript(focused);
        return;
    }
    if (tab) {
        // Shift+Tab walks backwards; both come round at the ends, in play through the board.
        auto it = std::find(candidates.begin(), candidates.end(), focused);
        bool back = Input::GetKey(Key::Shift);
        bool atEnd = back ? it == candidates.begin() : std::next(it) == candidates.end();
        if (atEnd && inPlay)
            Hide();
        else if (back)
            Focus(it == candidates.begin() ? candidates.back() : *std::prev(it));
        else
            Focus(std::next(it) == candidates.end() ? candidates.front() : *std::next(it));
        return;
    }
    if (next) Focus(next);
}

}  // namespace hr
