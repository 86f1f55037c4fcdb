// Ending the application from game code (the title screen's quit). The request takes effect after the
// current frame: the app then runs the quit notifications, flushes the settings store and exits.
#pragma once

namespace hr {

class Application {
public:
    static void Quit();
    static bool IsQuitRequested();
    // Clears the request (a new run in the same process, tests).
    static void ResetQuit();
    // False in a browser page: the tab closes it, and a quit would only stop the game in it.
    static bool CanQuit();
};

}  // namespace hr
