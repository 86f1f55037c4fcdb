// The headless window: nothing on screen, a fixed screen size, and only the quit request of a signal.
#pragma once
#include "app/AppWindow.h"

namespace hr {

class NullWindow : public AppWindow {
public:
    NullWindow(int width, int height);
    bool HasGraphics() const override { return false; }
    std::vector<AppEvent> Poll(bool feedPointer) override;
    glm::ivec2 DrawableSize() const override { return _size; }
    void Present() override {}

private:
    glm::ivec2 _size;
};

}  // namespace hr
