// The floor of the browser build's start-up figure: SDL2 with a WebGL 2 context that clears the
// screen and presents, built with the same toolchain and flags as the game.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>

static SDL_Window* window;

static void Frame(void) {
    glClearColor(0.33f, 0.6f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
