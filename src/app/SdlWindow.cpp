// SDL window, GLES context and event translation.
#include "app/SdlWindow.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#endif

#include <algorithm>
#include <cmath>

#include "app/WindowIcon.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace hr {
namespace {
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
            key = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_a:
            key = Key::A;
            return true;
        case SDLK_d:
            key = Key::D;
            return true;
        case SDLK_w:
            key = Key::W;
            return true;
        case SDLK_s:
            key = Key::S;
            return true;
        case SDLK_q:
            key = Key::Q;
            return true;
        case SDLK_e:
            key = Key::E;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            key = Key::Shift;
            return true;
        case SDLK_F1:
        case SDLK_QUESTION:
            key = Key::Help;
            return true;
        default:
            return false;
    }
}

SDL_Window* MakeWindow(int width, int height) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into targets of its own: the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // RGBA8 like the renderer's multisampled target, so the window takes its resolve directly.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // No multisampled window: the renderer anti-aliases in its own target and blits the resolved
    // frame here, and GLES refuses a blit into a multisampled framebuffer (the window stays black).
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
#ifdef __EMSCRIPTEN__
    // The page picks the canvas's pixel ratio itself (UpdateSize), with its own cap.
    Uint32 highDpi = 0;
#else
    Uint32 highDpi = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    return SDL_CreateWindow("Highrise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | highDpi);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touch and mouse stay apart: the game reads each from its own events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->_window = MakeWindow(width, height);
#ifdef __EMSCRIPTEN__
    // The canvas takes its drawing size before the context exists: sized after, its drawing buffer
    // would be made twice.
    if (w->_window) w->UpdateSize();
#endif
    if (w->_window) w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_window || !w->_context) {
        error = std::string("cannot create a window with an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    WindowIcon::Apply(w->_window);
    SDL_GL_MakeCurrent(w->_window, w->_context);
    w->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    w->UpdateSize();
    return w;
}

SdlWindow::~SdlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::UpdateSize() {
#ifdef __EMSCRIPTEN__
    // The page lays the canvas out in CSS pixels (SDL's window units); it draws at the device's pixel
    // ratio up to the cap, so rotation, resizing and zoom all land here.
    double cssW = 1.0, cssH = 1.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), static_cast<double>(Input::MaxPixelRatio()));
    int pw = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    int ph = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    if (cw != pw || ch != ph) emscripten_set_canvas_element_size("#canvas", pw, ph);
    _drawable = {pw, ph};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    _windowSize = {ww > 0 ? ww : 1, wh > 0 ? wh : 1};
    Input::SetScreenSize(pw, ph);
    _input.SetSizes(_drawable, _windowSize);
    double safeTop = EM_ASM_DOUBLE({ return Module.highriseSafeTop ? Module.highriseSafeTop() : 0; });
    Input::SetSafeAreaTop(static_cast<int>(std::lround(safeTop * ratio)));
    return;
#endif
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _drawable = {w > 0 ? w : 1, h > 0 ? h : 1};
    SDL_GetWindowSize(_window, &w, &h);
    _windowSize = {w > 0 ? w : 1, h > 0 ? h : 1};
    Input::SetScreenSize(_drawable.x, _drawable.y);
    _input.SetSizes(_drawable, _windowSize);
}

void SdlWindow::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSize();
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
    return 0;
}

void SdlWindow::WaitEvent(double seconds) {
    if (!(seconds > 0.0)) return;
    // Whole milliseconds, rounded up: waking early would only mean a second wait.
    double ms = std::ceil(std::min(seconds, 60.0) * 1000.0);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

bool SdlWindow::EventPending() {
    return SDL_PollEvent(nullptr) == 1;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(_window);
}

void SdlWindow::HandleKey(const SDL_Event& e, bool down) {
    SDL_Keycode code = e.key.keysym.sym;
    bool altEnter = code == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
    if (down && !e.key.repeat && (code == SDLK_F11 || altEnter)) ToggleFullscreen();
    // Alt+Enter belongs to the window: as an Enter it would also place on the highlighted field.
    if (down && altEnter) return;
    // '?' is Shift and the slash key on most layouts.
    if (code == SDLK_SLASH && (e.key.keysym.mod & KMOD_SHIFT)) code = SDLK_QUESTION;
    Key key;
    if (MapKey(code, key)) Input::SetKey(key, down);
}

std::vector<AppEvent> SdlWindow::Poll(bool feedPointer) {
    std::vector<AppEvent> events;
    if (feedPointer) {
        // Scripts drive the game alone: no controller is opened for them.
        _input.StartControllers();
        _input.BeginFrame();
    }
#ifdef __EMSCRIPTEN__
    UpdateSize();
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back(AppEvent::Quit);
                break;
            // Minimising is not an app pause: only the lifecycle events are. Focus is the game's.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                if (events.empty() || events.back() != AppEvent::Pause) events.push_back(AppEvent::Pause);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.push_back(AppEvent::Resume);
                break;
            case SDL_APP_TERMINATING:
                events.push_back(AppEvent::Quit);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        events.push_back(AppEvent::Redraw);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        events.push_back(AppEvent::Redraw);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        events.push_back(AppEvent::Hidden);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        events.push_back(AppEvent::Shown);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        events.push_back(AppEvent::Quit);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        events.push_back(AppEvent::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        events.push_back(AppEvent::FocusLost);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(e, e.type == SDL_KEYDOWN);
                events.push_back(AppEvent::Input);
                break;
            default:
                // Pointer and controller events draw the next frame.
                if (feedPointer && _input.Handle(e)) events.push_back(AppEvent::Input);
                break;
        }
    }
    return events;
}

}  // namespace hr
