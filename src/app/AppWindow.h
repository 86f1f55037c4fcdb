// The window back-end of the app: an SDL window with a GLES 3 context, or none for headless runs.
// The app loop talks only to this interface, so headless is a back-end swap.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace hr {

// Input: a key, pointer or touch event came in. Redraw: the window was exposed or resized. Hidden and
// Shown: the window was minimised or hidden, or came back.
enum class AppEvent { Quit, Pause, Resume, FocusGained, FocusLost, Input, Redraw, Hidden, Shown };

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
    // Sleeps until an event is pending or the seconds have passed.
    virtual void WaitEvent(double seconds);
    virtual bool EventPending() { return false; }
};

}  // namespace hr
