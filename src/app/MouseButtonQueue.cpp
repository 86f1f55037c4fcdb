// One mouse button change per button and frame, in the order the events came.
#include "app/MouseButtonQueue.h"

#include "platform/Input.h"

namespace hr {

// Passes a button change to Input at once, unless that button already changed this frame or has
// one waiting; such changes are held and tested again next frame.
void MouseButtonQueue::BeginFrame() {
    _changed.fill(false);
    std::vector<Change> carried;
    // The swap empties _waiting first, so Apply can refill it safely: down, up, down takes three
    // frames.
    carried.swap(_waiting);
    for (const Change& c : carried) Apply(c);
}

void MouseButtonQueue::Add(int button, bool down, glm::vec2 position) {
    if (button < 0 || button >= static_cast<int>(_changed.size())) return;
    Apply({button, down, position});
}

void MouseButtonQueue::Apply(const Change& change) {
    bool waiting = false;
    for (const Change& c : _waiting) waiting = waiting || c.button == change.button;
    if (_changed[change.button] || waiting) {
        _waiting.push_back(change);
        return;
    }
    _changed[change.button] = true;
    Input::SetMousePosition(change.position);
    Input::SetMouseButton(change.button, change.down);
}

}  // namespace hr
