// Routes the pointer (mouse or first touch) to the screen GUI: finds the topmost rectangle that takes
// the pointer, runs button presses, and tells the game's input whether the pointer belongs to the GUI
// so a press on a button never also reaches the board behind it.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class Scene;
class UiButton;
class UiRect;

class UiEventSystem : public Component {
public:
    static UiEventSystem* Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // True while the pointer is over a GUI element that takes it, and from a press that began on one
    // until the frame after its release. The board's input skips hover and release while it holds.
    static bool IsPointerOverGui();

    // Topmost rectangle at a screen point that takes the pointer (a button or a blocker), or none.
    static UiRect* TopmostAt(Scene& scene, glm::vec2 screenPoint);
    // The interactable button that a press at the point would reach, or none.
    static UiButton* ButtonAt(Scene& scene, glm::vec2 screenPoint);
    // Presses a button as a player would: only when it is interactable and nothing covers its centre.
    static bool PressFromScript(UiButton* button);
    // Every rectangle of the scene in draw order (back to front), active ones only. Kept until the
    // tree changes (objects, parents, activity, components or an `order`), so the hover test of every
    // frame neither sorts nor allocates.
    static const std::vector<UiRect*>& DrawOrder(Scene& scene);

private:
    struct OrderCache {
        const Scene* scene = nullptr;
        unsigned long long hierarchy = 0, components = 0;
        std::vector<UiRect*> rects;
        std::vector<int> orders;  // each rect's `order` when sorted
    };
    static OrderCache& Cache();
    bool PointerState(glm::vec2& position, bool& down, bool& up) const;
    Ref<UiButton> _pressed;
    bool _captured = false;      // the current press began on the GUI
    bool _releaseFrame = false;  // the captured press was released this frame
};

}  // namespace hr
