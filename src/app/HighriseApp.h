// The highrise program: reads the command line, picks the back-ends (an SDL window with renderer and
// audio device, or none of them for headless runs), runs the frame loop or a script, and shuts down
// with the quit notifications and a final flush of the settings store.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWindow.h"
#include "app/FocusRule.h"
#include "app/FramePacer.h"
#include "app/ScriptRunner.h"

namespace hr {

class FramePacer;
class Renderer;
class Scene;

class HighriseApp : public ScriptHost {
public:
    HighriseApp();
    ~HighriseApp() override;

    // The whole program; returns the exit code.
    int Run(int argc, char** argv);
    // Parses the command line and opens the game (store, window, first scene) without running it:
    // kOpen when it is open, else the exit code to end with (help, bad input, no window).
    static constexpr int kOpen = -1;
    int Open(int argc, char** argv);

    // One frame: input phase (events, then inject), the scene's phases with rendering, present.
    void StepFrame(const std::function<void()>& inject) override;
    double FrameTime() const override;
    void AppPause(bool paused) override;
    void AppQuit() override;
    bool QuitRequested() const override { return _quitRequested; }
    LiveFigures RunLive(double seconds) override;

    // One pass of the windowed loop that draws on demand (a browser's main loop calls it with
    // wait = false); false when no frame was due.
    bool LiveStep(bool wait = true, double until = std::numeric_limits<double>::infinity());

    // The browser build's seams (app/WebShell.cpp): the page drives the frames and the script lines.
    void BrowserFrame();
    // One script line at the fixed frame time; what the runner would print goes to out, its stderr
    // line to error. Returns the runner's exit code.
    int RunCommand(const std::string& line, std::string& out, std::string& error);
    bool Running() const { return !_quitDone; }
    // The page was hidden or shown again.
    void BrowserVisibility(bool hidden);
    // Something the scene cannot see changed (the page's size or pixel ratio, its return): draw.
    void BrowserRedraw();
    // Frames presented so far.
    long long FramesDrawn() const { return _framesDrawn; }
    // Ends the process with `code` once the objects are gone and the store is closed, leaving the
    // sound device, GL context and memory to the system.
    [[noreturn]] void ExitWithoutTeardown(int code);

private:
    int Start();
    int Loop();
    int Finish(int code);
    int LoadReplay(const std::string& path);
    int PlayReplay();
    void Frame(double dt, const std::function<void()>& inject);
    FrameReport LiveFrame(double dt);
    void Draw();
    void PresentLaunchFrame();
    void HandleEvents(const std::vector<AppEvent>& events);
    std::string DataFolder(std::string& error) const;

    std::unique_ptr<AppWindow> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Scene> _scene;
    ScriptRunner _script;
    bool _scripted = false;
    FocusRule _focus{false};
    bool _fixedTime = false;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _paused = false;
    bool _rendered = false;
    bool _presented = false;    // a frame of the scene
    bool _launchShown = false;  // the plain sky before it
    // Drawing on demand (the loop without a script, or `live`); otherwise every frame is drawn.
    bool _live = false;
    bool _drew = false;
    bool _sawInput = false;
    bool _forceDraw = true;
    bool _hidden = false;
    std::unique_ptr<FramePacer> _pacer;
    bool _sdlStarted = false;
    bool _audioPending = false;  // the sound device opens after the first frame
    bool _replaying = false;
    long long _frames = 0;
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
        long long frame = 0;
    };
    std::vector<Capture> _captures;
    long long _framesDrawn = 0;
    bool _focusLostPending = false;  // a hidden page pauses the game in its next frame
};

int RunHighrise(int argc, char** argv);
// Hands the started app to the browser's animation frames; returns at once.
void StartBrowserLoop(HighriseApp& app);

}  // namespace hr
