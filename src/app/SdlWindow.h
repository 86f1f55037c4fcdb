// The SDL window with its GLES 3.0 context: portrait by default, resizable, HighDPI aware. It turns
// SDL's keyboard, window and app lifecycle events into Input state and app events, and hands the
// pointer and controller events to SdlInput.
#pragma once
#include <memory>
#include <string>

#include "app/AppWindow.h"
#include "app/SdlInput.h"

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
    void HandleKey(const SDL_Event& e, bool down);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::ivec2 _drawable{1, 1};
    glm::ivec2 _windowSize{1, 1};
    bool _vsync = false;
    SdlInput _input;
};

}  // namespace hr
