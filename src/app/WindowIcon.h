// The game's icon for the window's title bar and the task switcher: the PNG the build renders from
// data/highrise.svg, compiled into the binary so that every copy of it shows the icon.
#pragma once
#include <vector>

struct SDL_Window;

namespace hr {

class WindowIcon {
public:
    // RGBA pixels of the icon; false when the build had no icon to embed or it does not decode.
    static bool Decode(std::vector<unsigned char>& rgba, int& width, int& height);
    // Sets the icon on a window; false (and nothing changes) without one.
    static bool Apply(SDL_Window* window);
};

}  // namespace hr
