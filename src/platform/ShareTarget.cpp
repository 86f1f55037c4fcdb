// The share seams and the pictures folder as XDG names it.
#include "platform/ShareTarget.h"

#include <cstdlib>
#include <fstream>

namespace hr {

// Holds three replaceable callbacks and looks for the pictures folder in the environment, then in
// user-dirs.dirs, then under the home folder.
std::function<void(const std::string&, std::function<void(bool)>)> ShareTarget::captureNextFrame;
std::function<bool(const std::string&)> ShareTarget::copyText;
std::function<std::string(const std::string&, const std::string&)> ShareTarget::sharePage;

std::string ShareTarget::PicturesFolder() {
    const char* direct = std::getenv("XDG_PICTURES_DIR");
    if (direct && *direct) return direct;
    const char* homeEnv = std::getenv("HOME");
    std::string home = homeEnv ? homeEnv : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Empty when neither variable helps, and the file is then skipped.
    std::string configDir = config && *config ? config : home.empty() ? "" : home + "/.config";
    // user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Pictures".
    if (!configDir.empty()) {
        std::ifstream in(configDir + "/user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            const std::string key = "XDG_PICTURES_DIR=\"";
            // The length test keeps the opening quote from passing as the closing one.
            if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.rfind("$HOME", 0) == 0) {
                if (home.empty()) break;
                // Drops the five characters of $HOME: with /home/me, "$HOME/Photos" becomes
                // /home/me/Photos.
                value = home + value.substr(5);
            }
            // An empty or relative value is passed over, and the search goes on.
            if (!value.empty() && value[0] == '/') return value;
        }
    }
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace hr
