// The window back-end of the app: an SDL window with a GLES 3 context, or none for headless runs.
// The app loop talks only to this interface, so headless is a back-end swap.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace hr {

enum class AppEvent { Quit, Pause, Resume, FocusGained, FocusLost };

class AppWindow {
public:
    virtual ~AppWindow() = default;
    // Whether a GL context is current, so a renderer can be made.
    virtual bool HasGraphics() const = 0;
    // Drains the platform's events into Input (pointer events only when feedPointer) and returns
    // the app notifications in the order they came.
    virtual std::vector<AppEvent> Poll(bool feedPointer) = 0;
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void Present() = 0;
    // Frames per second the display shows; 0 when unknown.
    virtual int RefreshRate() const { return 0; }
};

}  // namespace hr
