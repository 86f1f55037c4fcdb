// The SDL window with its GLES 3.0 context: portrait by default, resizable, HighDPI aware. It turns
// SDL's mouse, touch, keyboard, window and app lifecycle events into Input state and app events.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "app/AppWindow.h"
#include "app/MouseButtonQueue.h"

struct SDL_Window;
union SDL_Event;

namespace hr {

class SdlWindow : public AppWindow {
public:
    // None, with the reason in error, when SDL cannot make the window or the context.
    static std::unique_ptr<SdlWindow> Create(int width, int height, std::string& error);
    ~SdlWindow() override;

    bool HasGraphics() const override { return true; }
    std::vector<AppEvent> Poll(bool feedPointer) override;
    glm::ivec2 DrawableSize() const override { return _drawable; }
    void Present() override;
    int RefreshRate() const override;
    void WaitEvent(double seconds) override;
    bool EventPending() override;
    bool VsyncOn() const { return _vsync; }
    void ToggleFullscreen();

private:
    SdlWindow() = default;
    void UpdateSize();
    void HandlePointer(const SDL_Event& e);
    void HandleKey(const SDL_Event& e, bool down);
    glm::vec2 ToDrawable(float x, float y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::ivec2 _drawable{1, 1};
    glm::ivec2 _windowSize{1, 1};
    bool _vsync = false;
    MouseButtonQueue _buttons;
    // Touch: the first finger down is touch 0; the others only count.
    std::set<long long> _fingers;
    long long _primaryFinger = -1;
};

}  // namespace hr
