// A hidden SDL window with a GLES 3 context for the render tests (SDL_VIDEODRIVER=offscreen in CI).
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Input.h"
#include "platform/render/Renderer.h"

namespace hr::test {

// Brings up SDL video, a hidden window and a GLES 3.0 context in that order, stopping at the first
// failure with the reason kept in Error() and Ok() left false. The fixture sets the input's screen
// size, builds the context, and creates the renderer only once Ok() holds. Teardown runs the other
// way.
class GlContext {
public:
    GlContext(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            _error = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) {
            _error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) _error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    }
    // Also runs after a constructor that returned early, so each handle is tested for null. The
    // context goes before its window, and SDL_Quit comes last.
    ~GlContext() {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool Ok() const { return _context != nullptr; }
    const std::string& Error() const { return _error; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _error;
};

// A context and a renderer for a screen of one size, made fresh for each test.
class RendererTest : public ::testing::Test {
protected:
    RendererTest(int width, int height) : _width(width), _height(height) {}
    void SetUp() override {
        Input::SetScreenSize(_width, _height);
        _gl = std::make_unique<GlContext>(_width, _height);
        ASSERT_TRUE(_gl->Ok()) << _gl->Error();
        _renderer = Renderer::Create();
        ASSERT_NE(_renderer, nullptr);
    }
    void TearDown() override {
        // The renderer goes first, while the context that holds its GL objects still exists.
        _renderer.reset();
        _gl.reset();
    }

    std::unique_ptr<GlContext> _gl;
    std::unique_ptr<Renderer> _renderer;

private:
    int _width, _height;
};

}  // namespace hr::test
