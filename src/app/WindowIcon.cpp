// Decoding the embedded icon with stb_image.
#include "app/WindowIcon.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

// Turns a PNG held in memory into RGBA pixels and hands them to SDL as a window's icon. Apply gets
// its pixels from Decode and returns false as soon as a step yields nothing. The two symbols sit
// outside the namespace, so their definition must too.
extern const unsigned char kHighriseWindowIcon[];
extern const std::size_t kHighriseWindowIcon_size;

namespace hr {

bool WindowIcon::Decode(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (kHighriseWindowIcon_size == 0) return false;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(
        kHighriseWindowIcon, static_cast<int>(kHighriseWindowIcon_size), &width, &height, &channels, 4);
    if (!pixels) return false;
    // stb_image was asked for 4 channels, so a pixel takes 4 bytes whatever the PNG stores: 64 by
    // 64 gives 16,384.
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool WindowIcon::Apply(SDL_Window* window) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!window || !Decode(rgba, w, h)) return false;
    // The surface borrows rgba's memory, so the vector must outlive it; w * 4 is the row length in
    // bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace hr
