// Where a score card goes. The desktop app renders the next frame into a PNG in the user's pictures
// folder and puts the result line on the clipboard; a run without a renderer has no picture. The
// browser build sets sharePage (app/WebShell.cpp), which hands both to the page instead: the share
// sheet where it takes files, else a download, and the page's clipboard.
#pragma once
#include <functional>
#include <string>

namespace hr {

class ShareTarget {
public:
    // Writes the next rendered frame to a PNG at the path, then calls done(ok). Empty without a renderer.
    static std::function<void(const std::string& path, std::function<void(bool ok)> done)> captureNextFrame;
    // Puts the text on the system clipboard; empty (or false) where there is none.
    static std::function<bool(const std::string& text)> copyText;
    // The page's share sheet or download: gets the line and the picture's path (empty without one)
    // and returns what to tell the player. Replaces the pictures folder and the clipboard when set.
    static std::function<std::string(const std::string& text, const std::string& picturePath)> sharePage;

    // XDG_PICTURES_DIR, else the one in user-dirs.dirs, else ~/Pictures; empty without a home.
    static std::string PicturesFolder();
};

}  // namespace hr
