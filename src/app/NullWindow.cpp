// Headless window back-end.
#include "app/NullWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Input.h"

namespace hr {

NullWindow::NullWindow(int width, int height) : _size(width, height) {
    Input::SetScreenSize(width, height);
}

std::vector<AppEvent> NullWindow::Poll(bool) {
    std::vector<AppEvent> events;
    // With SDL's event loop up (a headless game without a script), Ctrl+C arrives as SDL_QUIT.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) events.push_back(AppEvent::Quit);
    }
    return events;
}

void AppWindow::WaitEvent(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 60.0)));
}

}  // namespace hr
