// Pointer routing and hit testing in draw order.
#include "platform/gui/UiEventSystem.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiBlocker.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiPanel.h"

namespace hr {

// Decides which rectangle owns the pointer and turns presses into clicks. Update samples the
// pointer, remembers on a press whether the GUI took it and which button it hit, follows that
// button while held, and clicks or drops it on release. Player and script presses share one hit
// test, which walks the cached draw order from front to back. The cache is one static shared by
// every instance and scene, so it is keyed by scene address and change counters.
UiEventSystem* UiEventSystem::Instance = nullptr;

namespace {

// Pushes a parent before its children, so children draw over it and are hit first. An inactive
// object cuts off its whole subtree.
void Collect(GameObject* object, std::vector<UiRect*>& out) {
    if (!object->ActiveSelf() || object->IsDestroyRequested()) return;
    if (auto* rect = object->GetComponent<UiRect>()) out.push_back(rect);
    std::vector<GameObject*> children = object->GetChildren();
    // An order ranks siblings only. With A (order 2) holding a child of order 0, next to B (order
    // 1), the result is B, A, A's child. Ties keep the child order, and an object without a
    // rectangle counts as 0.
    std::stable_sort(children.begin(), children.end(), [](GameObject* a, GameObject* b) {
        auto* ra = a->GetComponent<UiRect>();
        auto* rb = b->GetComponent<UiRect>();
        return (ra ? ra->order : 0) < (rb ? rb->order : 0);
    });
    for (GameObject* child : children) Collect(child, out);
}

// Rectangles with neither a button nor a blocker let the press through, so a plain label on a
// button does not steal its hit.
bool TakesPointer(const UiRect* rect) {
    GameObject* o = rect->gameObject();
    if (!o->GetComponent<UiButton>() && !o->GetComponent<UiBlocker>()) return false;
    // A screen on its way out, or one that has almost faded, no longer catches presses.
    for (GameObject* p = o; p; p = p->GetParent())
        if (auto* panel = p->GetComponent<UiPanel>(); panel && panel->IsHiding()) return false;
    return rect->EffectiveAlpha() > 0.05f;
}

// Climbs from the hit rectangle, so a blocker nested inside a button still counts as that button.
UiButton* ButtonOf(UiRect* rect) {
    for (GameObject* o = rect ? rect->gameObject() : nullptr; o; o = o->GetParent())
        if (auto* b = o->GetComponent<UiButton>()) return b;
    return nullptr;
}

}  // namespace

void UiEventSystem::Awake() {
    Instance = this;
}

void UiEventSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    Cache() = {};  // its rects go with the scene
}

UiEventSystem::OrderCache& UiEventSystem::Cache() {
    static OrderCache cache;
    return cache;
}

const std::vector<UiRect*>& UiEventSystem::DrawOrder(Scene& scene) {
    OrderCache& cache = Cache();
    // The scene and both counters are compared before any cached pointer is followed, since a
    // changed tree may have destroyed those rectangles.
    bool fresh = cache.scene == &scene && cache.hierarchy == GameObject::HierarchyGeneration() &&
                 cache.components == scene.ComponentGeneration();
    for (size_t i = 0; fresh && i < cache.rects.size(); ++i) fresh = cache.rects[i]->order == cache.orders[i];
    if (fresh) return cache.rects;
    std::vector<UiRect*>& out = cache.rects;
    out.clear();
    // Only the roots that hold a rect somewhere below: the world's thousands of objects hold none.
    std::unordered_set<GameObject*> holding;
    for (UiRect* rect : scene.FindComponents<UiRect>()) {
        GameObject* root = rect->gameObject();
        while (root->GetParent()) root = root->GetParent();
        holding.insert(root);
    }
    // In the order of the scene's roots, as the stable sort below expects.
    std::vector<GameObject*> roots;
    for (GameObject* root : scene.Roots())
        if (holding.count(root)) roots.push_back(root);
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        auto* ra = a->GetComponent<UiRect>();
        auto* rb = b->GetComponent<UiRect>();
        return (ra ? ra->order : 0) < (rb ? rb->order : 0);
    });
    for (GameObject* root : roots) Collect(root, out);
    cache.orders.clear();
    for (const UiRect* r : out) cache.orders.push_back(r->order);
    cache.scene = &scene;
    cache.hierarchy = GameObject::HierarchyGeneration();
    cache.components = scene.ComponentGeneration();
    return out;
}

UiRect* UiEventSystem::TopmostAt(Scene& scene, glm::vec2 p) {
    const std::vector<UiRect*>& rects = DrawOrder(scene);
    for (auto it = rects.rbegin(); it != rects.rend(); ++it)
        if (TakesPointer(*it) && (*it)->Resolve().Contains(p)) return *it;
    return nullptr;
}

UiButton* UiEventSystem::ButtonAt(Scene& scene, glm::vec2 p) {
    // A disabled button still takes the pointer in TopmostAt, so the result is none rather than
    // the button underneath.
    UiButton* button = ButtonOf(TopmostAt(scene, p));
    return button && button->IsInteractable() ? button : nullptr;
}

bool UiEventSystem::PressFromScript(UiButton* button) {
    if (!button || !button->IsInteractable()) return false;
    auto* rect = button->GetComponent<UiRect>();
    if (!rect) return false;
    // Aims at the centre, as a finger would. A blocker or another button over that point makes the
    // script's press fail, even if the edges are free.
    if (ButtonAt(button->scene(), rect->Resolve().Center()) != button) return false;
    button->Click();
    return true;
}

bool UiEventSystem::IsPointerOverGui() {
    if (!Instance) return false;
    // A captured press belongs to the GUI wherever the pointer has moved since, so this comes
    // before the hit test.
    if (Instance->_captured || Instance->_releaseFrame) return true;
    glm::vec2 p;
    bool down = false, up = false;
    if (!Instance->PointerState(p, down, up)) return false;
    return TopmostAt(Instance->scene(), p) != nullptr;
}

bool UiEventSystem::PointerState(glm::vec2& position, bool& down, bool& up) const {
    if (Input::TouchCount() > 0) {
        TouchPoint t = Input::GetTouch(0);
        position = t.position;
        down = t.began;
        up = t.ended;
        return true;
    }
    position = Input::MousePosition();
    down = Input::GetMouseButtonDown(0);
    up = Input::GetMouseButtonUp(0);
    return true;
}

void UiEventSystem::Update(float) {
    // Cleared at the start of the next Update, so the flag set on release lasts for one update.
    _releaseFrame = false;
    glm::vec2 p;
    bool down = false, up = false;
    PointerState(p, down, up);
    // Press, hold and release are handled in sequence within one call, so a tap whose down and up
    // arrive together still clicks.
    if (down) {
        _captured = TopmostAt(scene(), p) != nullptr;
        _pressed = ButtonAt(scene(), p);
        if (UiButton* b = _pressed.Get()) b->SetPressed(true);
    }
    // ButtonAt demands an interactable button. The second test lets a button that is already down
    // stay down if it is disabled while held, but the release then checks IsInteractable again and
    // does not click.
    if (UiButton* b = _pressed.Get()) {
        // Sliding off a held button lifts it; coming back presses it again.
        bool over = ButtonAt(scene(), p) == b || (b->IsPressed() && ButtonOf(TopmostAt(scene(), p)) == b);
        if (!up) b->SetPressed(over);
        if (up) {
            if (over && b->IsInteractable())
                b->Click();
            else
                b->SetPressed(false);
        }
    }
    if (up) {
        _releaseFrame = _captured;
        _captured = false;
        _pressed.Reset();
    }
}

}  // namespace hr
