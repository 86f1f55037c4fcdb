// Feeds mouse button changes from the window's events into Input, at most one change per button and
// frame, so every press is seen held for at least one frame before its release.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace hr {

class MouseButtonQueue {
public:
    // Starts a frame: the changes held back from earlier frames apply now, again one per button.
    void BeginFrame();
    // A button went down or up at a point (drawable pixels). A second change of the same button in
    // one frame waits for the next: a quick click would otherwise read as pressed and released at once,
    // and the board's drag tracking, which sees the press but not the release, would stay latched.
    void Add(int button, bool down, glm::vec2 position);
    bool HasWaiting() const { return !_waiting.empty(); }

private:
    struct Change {
        int button;
        bool down;
        glm::vec2 position;
    };
    void Apply(const Change& change);
    std::vector<Change> _waiting;
    std::array<bool, 3> _changed{};
};

}  // namespace hr
